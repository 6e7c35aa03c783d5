// The bash and zsh completions, run by the shells themselves on command lines of every tool, in
// a directory that holds a file name with a blank.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

// As the build fills them in with the names of the commands.
const std::string completionDir = std::string(LANTERN_BUILD_DIR) + "/completion";

struct Completion {
    std::vector<std::string> words;  // the last one is being completed
    std::vector<std::string> bash;   // what bash offers, each a whole word
    std::vector<std::string> zsh;    // what zsh offers, as it inserts them
};

// Both shells run every row. The order of the expected words is free, because both sides are
// sorted before they are compared. An empty list means that the shell must offer nothing, as for
// the - that follows -- in the lantern2squish row.
const Completion completions[] = {
    {{"lanterncheck", "--s"}, {"--show-secrets", "--strict"}, {"--show-secrets", "--strict"}},
    {{"lanterncheck", "my"}, {"my file.cfg"}, {"my\\ file.cfg"}},
    {{"lanterncheck", "--json", "o"}, {"other.cfg"}, {"other.cfg"}},
    {{"lanternedit", "rem"}, {"remove-area", "remove-link"}, {"remove-area", "remove-link"}},
    {{"lanternedit", "--config", "my"}, {"my file.cfg"}, {"my\\ file.cfg"}},
    {{"lanternedit", "unlink", "-"}, {}, {}},
    {{"histsweep", "--"}, {"--", "--help", "--version"}, {"--help", "--version"}},
    {{"histsweep", ""}, {}, {"--help", "--version"}},
    {{"lantern2squish", "out.cfg", "my"}, {"my file.cfg"}, {"my\\ file.cfg"}},
    {{"lantern2squish", "--", "-"}, {}, {}},
    {{"lantern2golded", "-"},
     {"--", "--help", "--version", "-A", "-a"},
     {"--help", "--version", "-A", "-a"}},
    {{"lantern2squish", "-"},
     {"--", "--help", "--version", "-T", "-t"},
     {"--help", "--version", "-T", "-t"}},
    {{"lantern2binkd", "-"}, {"--", "--help", "--version", "-H"}, {"--help", "--version", "-H"}},
    {{"lantern2crashmail", "-H", "o"}, {"other.cfg"}, {"other.cfg"}},
    {{"fe2lantern", "-o", ""}, {"my file.cfg", "other.cfg"}, {"my\\ file.cfg", "other.cfg"}},
    {{"fe2lantern", "-o", "x.cfg", "my"}, {"my file.cfg"}, {"my\\ file.cfg"}},
};

// Inside single quotes the shell takes every character as it stands except the quote itself. That
// one closes the string, adds an escaped quote and opens the string again, so it's becomes
// 'it'\''s'.
std::string quotedForShell(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Empty text gives no lines at all, which equals an empty expected list. A newline at the end adds
// no further line.
std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Takes its words by value, so the constant table keeps its own order.
std::vector<std::string> sorted(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    return words;
}

class CompletionTest : public ::testing::Test {
  protected:
    // Rows that complete an empty word after -o expect exactly these two names, so another file
    // put here changes their lists.
    void SetUp() override {
        sandbox_.write("my file.cfg", "");
        sandbox_.write("other.cfg", "");
    }

    // Skips unless the shell runs; the name of the tool is given by the caller.
    void requireProgram(const std::string& program) {
        // The builtin command -v looks the name up without starting the program and returns
        // non-zero when there is none.
        if (sandbox_.runShell("command -v " + program).status != 0) {
            GTEST_SKIP() << program << " is not installed";
        }
    }

    Sandbox sandbox_;
};

// Does by hand what bash does on a Tab: fills the COMP_ variables, calls the function registered
// for the tool and prints COMPREPLY.
TEST_F(CompletionTest, BashKeepsNamesWithBlanksWhole) {
    requireProgram("bash");
    for (const Completion& c : completions) {
        std::string words;
        for (const std::string& word : c.words) {
            // Quoting also keeps an empty word in the array as ''. Unquoted, the row of histsweep
            // and an empty word would leave one element, and COMP_CWORD would be 0, the tool
            // itself, instead of 1.
            words += " " + quotedForShell(word);
        }
        // complete -p prints the registration of the tool, and sed takes from it the function name
        // after -F. Each reply is printed on a line of its own, so a name with a blank still
        // counts as one.
        const std::string script =
            "source " + completionDir +
            "/lantern.bash\n"
            "COMP_WORDS=(" +
            words +
            ")\n"
            "COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
            "function=$(complete -p \"${COMP_WORDS[0]}\" | sed 's/.*-F \\([^ ]*\\) .*/\\1/')\n"
            "\"$function\"\n"
            "for word in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$word\"; done\n";
        // The script passes through the outer shell before bash -c reads it, so it is quoted once
        // more as a whole, with the quotes around its words escaped.
        const ToolRun run = sandbox_.runShell("bash -c " + quotedForShell(script));
        EXPECT_EQ(run.status, 0) << run.err;
        // A completion that complains but still returns 0 fails here.
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(sortedLines(run.out), sorted(c.bash)) << words;
    }
}

TEST_F(CompletionTest, BashCompletionIsShellcheckClean) {
    requireProgram("shellcheck");
    // The findings go to standard output, hence run.out as the message.
    const ToolRun run = sandbox_.runShell("shellcheck -s bash " + completionDir + "/lantern.bash");
    EXPECT_EQ(run.status, 0) << run.out;
}

TEST_F(CompletionTest, ZshOffersTheOptionsAndFilesOfEveryTool) {
    requireProgram("zsh");
    for (const Completion& c : completions) {
        std::string line;
        for (const std::string& word : c.words) {
            // An empty last word leaves a blank at the end of the line, as in "histsweep ", so
            // that completion starts on a new word.
            line += (line.empty() ? "" : " ") +
                    (word.find(' ') == std::string::npos ? word : quotedForShell(word));
        }
        // With -f zsh skips the user's startup files, whose settings could change what is offered.
        const ToolRun run = sandbox_.runShell("zsh -f " + std::string(LANTERN_SOURCE_DIR) +
                                              "/tests/zsh_complete.zsh " + completionDir + " " +
                                              quotedForShell(line));
        EXPECT_EQ(run.status, 0) << line << "\n" << run.err;
        EXPECT_EQ(sortedLines(run.out), sorted(c.zsh)) << line;
    }
}

}  // namespace
}  // namespace lantern::testing
