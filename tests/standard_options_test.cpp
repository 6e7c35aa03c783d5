/*
 * Checks the command line conventions that the tools share, by running the real programs in
 * sandboxes and comparing status, output and the files that appear. The first tests go through the
 * build's whole tool list, so a new tool is covered without a change here. The later ones use
 * tables of chosen tools for refused options, the two dashes and a full standard output. Many
 * checks look for files that must not exist, which shows that a tool stopped before doing its job.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

// The words of a list of the build, one tool each.
std::vector<std::string> wordsOf(const std::string& list) {
    // Any run of white space separates two words, and an empty list gives no words, in which case
    // the loops over tools check nothing.
    std::vector<std::string> words;
    std::istringstream stream(list);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// Every tool of the build's list.
const std::vector<std::string> tools = wordsOf(LANTERN_TOOL_NAMES);

TEST(StandardOptions, HelpIsPrintedAndNothingElseHappens) {
    for (const std::string& tool : tools) {
        Sandbox sandbox;
        const ToolRun run = sandbox.run(tool, {"--help"});
        EXPECT_EQ(run.status, 0) << tool;
        EXPECT_EQ(run.err, "") << tool;
        // rfind with position 0 can match at the very start only, so this tests for a prefix.
        EXPECT_EQ(run.out.rfind("Usage: " + tool, 0), 0U) << run.out;
        EXPECT_NE(run.out.find("  --version  "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Exit status: 0 "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("See " + tool + "(1)"), std::string::npos) << run.out;
        // A file of this name would mean that the option was taken for an output name; the next
        // two names are files that scribble and fe2lantern write when they do their job.
        EXPECT_FALSE(sandbox.exists("--help")) << tool;
        EXPECT_FALSE(sandbox.exists("scribble.log")) << tool;
        EXPECT_FALSE(sandbox.exists("vrk_temp.cfg")) << tool;
    }
}

TEST(StandardOptions, VersionNamesTheToolAndTheProjectVersion) {
    for (const std::string& tool : tools) {
        Sandbox sandbox;
        const ToolRun run = sandbox.run(tool, {"--version"});
        EXPECT_EQ(run.status, 0) << tool;
        EXPECT_EQ(run.err, "") << tool;
        // LANTERN_VERSION must be a string literal, as it is joined to its neighbours before the
        // tool's name is put in front.
        EXPECT_EQ(run.out, tool + " (lantern) " LANTERN_VERSION "\n");
    }
}

// --help wins over every other word, --version over every word but --help; neither runs the
// tool's job.
TEST(StandardOptions, WinBesideOtherWords) {
    // The rows put --help after an operand, between --version and an unknown option, and before an
    // operand. The middle one shows that help also comes before the complaint about --bogus.
    const std::vector<std::vector<std::string>> commandLines = {
        {"x", "--help"}, {"--version", "--help", "--bogus"}, {"--help", "now"}};
    for (const std::string& tool : tools) {
        for (const std::vector<std::string>& arguments : commandLines) {
            Sandbox sandbox;
            const ToolRun run = sandbox.run(tool, arguments);
            EXPECT_EQ(run.status, 0) << tool << " " << arguments[0];
            EXPECT_EQ(run.err, "") << tool;
            EXPECT_EQ(run.out.rfind("Usage: " + tool, 0), 0U) << run.out;
            // A generator that took the first row as a job would have written its output to x.
            EXPECT_FALSE(sandbox.exists("x")) << tool;
            EXPECT_FALSE(sandbox.exists("scribble.log")) << tool;
            EXPECT_FALSE(sandbox.exists("vrk_temp.cfg")) << tool;
        }
        Sandbox sandbox;
        // The rows above have --version losing to --help; here it must win over an operand.
        const ToolRun version = sandbox.run(tool, {"--version", "/dev/null"});
        EXPECT_EQ(version.status, 0) << tool;
        EXPECT_EQ(version.out, tool + " (lantern) " LANTERN_VERSION "\n");
        EXPECT_FALSE(sandbox.exists("--version")) << tool;
    }
}

struct Misuse {
    std::string tool;
    std::vector<std::string> arguments;
    // The middle part of the expected message, which stands between the tool's name and its usage
    // line.
    std::string fault;
};

// Looked up with at(), which throws for an unknown key, so each tool used in a Misuse row needs
// its line here, word for word as the tool prints it.
const std::map<std::string, std::string> usageLines = {
    {"lanterncheck", "usage: lanterncheck [--json] [--show-secrets] [--strict] [FILE]\n"},
    {"histsweep", "usage: histsweep\n"},
    {"lantern2squish", "usage: lantern2squish [-t] OUTPUT [DEFAULTS]\n"},
    {"lantern2binkd", "usage: lantern2binkd [-H] OUTPUT [DEFAULTS]\n"},
    {"lantern2crashmail", "usage: lantern2crashmail OUTPUT [DEFAULTS]\n"},
    {"lantern2golded", "usage: lantern2golded [-a] OUTPUT [DEFAULTS]\n"},
    {"fe2lantern", "usage: fe2lantern [-o OUTPUT|-] FILE\n"},
    {"scribble", "usage: scribble\n"},
    {"lanternedit", "usage: lanternedit [--config FILE] [--dry-run] OPERATION ARGS...\n"},
};

// A dash word that is no option of the tool is refused before anything is written or purged.
TEST(CommandLine, UnknownOptionsAreUsageErrors) {
    // The rows place the bad word first, after a valid option and after an operand, so reading
    // must not stop at the first operand. Case counts: lantern2binkd has -H, yet -h is refused.
    // One row has a known option whose value is missing.
    const Misuse cases[] = {
        {"lantern2squish", {"-h"}, "unknown option -h"},
        {"lantern2squish", {"out.cfg", "-x"}, "unknown option -x"},
        {"lantern2golded", {"--bogus"}, "unknown option --bogus"},
        {"lantern2golded", {"-a", "-b", "out.cfg"}, "unknown option -b"},
        {"lantern2squish", {"-t", "-h", "out.cfg"}, "unknown option -h"},
        {"lantern2binkd", {"-h", "out.cfg"}, "unknown option -h"},
        {"lantern2crashmail", {"out.cfg", "--bogus"}, "unknown option --bogus"},
        {"histsweep", {"now", "-n"}, "unknown option -n"},
        {"fe2lantern", {"-x", "fastecho.cfg"}, "unknown option -x"},
        {"fe2lantern", {"fastecho.cfg", "-o"}, "option -o needs a value"},
        {"scribble", {"--verbose"}, "unknown option --verbose"},
        {"lanterncheck", {"-j"}, "unknown option -j"},
        {"lanternedit", {"--frob", "unset", "sysop"}, "unknown option --frob"},
    };
    for (const Misuse& c : cases) {
        Sandbox sandbox;
        sandbox.write("fastecho.cfg", "");
        // LANTERN names a file that does not exist, so getting the option error and no other shows
        // that options are checked before the configuration is needed.
        const ToolRun run = sandbox.run(c.tool, c.arguments, {{"LANTERN", sandbox.path("none")}});
        EXPECT_EQ(run.status, 2) << c.tool << " " << c.fault;
        EXPECT_EQ(run.out, "") << c.tool;
        EXPECT_EQ(run.err, c.tool + ": " + c.fault + "\n" + usageLines.at(c.tool));
        // These are the names that would appear if a dash word were used as an output, or if the
        // tool went on to its job.
        for (const char* word :
             {"-h", "-x", "--bogus", "out.cfg", "scribble.log", "vrk_temp.cfg"}) {
            EXPECT_FALSE(sandbox.exists(word)) << c.tool << " wrote " << word;
        }
    }
}

// After "--" every word is an operand, and "-" alone always is one.
TEST(CommandLine, TwoDashesEndTheOptions) {
    Sandbox sandbox;
    sandbox.write("config", "sysop Jane Doe\naddress 2:5020/1\nmsgbasedir passthrough\n");
    // Without the two dashes the same -h is an unknown option for this tool, as the table above
    // has it; here it must become the output's name.
    const ToolRun run =
        sandbox.run("lantern2squish", {"--", "-h"}, {{"LANTERN", sandbox.path("config")}});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(sandbox.exists("-h"));

    // The word before the two dashes is still read as an option, while the -a after them is the
    // file to write, which is then read back under that name.
    const ToolRun golded =
        sandbox.run("lantern2golded", {"-A", "--", "-a"}, {{"LANTERN", sandbox.path("config")}});
    EXPECT_EQ(golded.status, 0) << golded.out << golded.err;
    EXPECT_EQ(sandbox.read("-a").find("username"), std::string::npos);
}

// What the tools write to a full standard output is not taken for written.
TEST(CommandLine, AFailedWriteToStandardOutputFails) {
    Sandbox sandbox;
    sandbox.write("config",
                  "sysop Jane Doe\naddress 2:5020/1\nmsgbasedir passthrough\n"
                  "echoarea fido.test passthrough\n");
    // /dev/full fails each write with "No space left on device". The status tells what was lost:
    // lantern2squish ends with 1 when only its messages fail and out.cfg is a normal file, but
    // with 2 when /dev/stdout makes the generated file itself the failed write.
    const struct {
        std::string tool;
        std::string arguments;
        int status;
    } cases[] = {
        {"lanterncheck", "", 1},
        {"lanterncheck", "--json", 1},
        {"lanterncheck", "--help", 1},
        {"histsweep", "", 1},
        {"histsweep", "--version", 1},
        {"lantern2squish", "out.cfg", 1},
        {"lantern2squish", "/dev/stdout", 2},
        {"lantern2golded", "--help", 1},
        {"fe2lantern", "", 1},
        {"fe2lantern", "--version", 1},
        {"scribble", "", 1},
    };
    for (const auto& c : cases) {
        const ToolRun run = sandbox.runShell(toolPath(c.tool) + " " + c.arguments + " >/dev/full",
                                             {{"LANTERN", sandbox.path("config")}});
        EXPECT_EQ(run.status, c.status) << c.tool << " " << c.arguments;
        // Standard error must hold this one line and nothing more, so the failure may not be
        // reported twice.
        EXPECT_EQ(run.err, c.tool + ": write error: No space left on device\n")
            << c.tool << " " << c.arguments;
    }
    // Standard error goes to the full device too, so no message can get out and the exit status
    // alone has to tell of the failure.
    const ToolRun silent = sandbox.runShell(toolPath("lanterncheck") + " >/dev/full 2>&1",
                                            {{"LANTERN", sandbox.path("config")}});
    EXPECT_EQ(silent.status, 1);

    // A faulty configuration ends the tools inside the loader, which flushes the messages
    // itself: the failure is still reported, if without its reason.
    sandbox.write("faulty", "name\n");
    // lanterncheck is given the faulty file as an argument, while lantern2squish reaches it
    // through LANTERN, so both ways into the loader are tried.
    const struct {
        std::string tool;
        std::string arguments;
    } faultyCases[] = {{"lanterncheck", "faulty"}, {"lantern2squish", "out.cfg"}};
    for (const auto& c : faultyCases) {
        const ToolRun faulty =
            sandbox.runShell(toolPath(c.tool) + " " + c.arguments + " >/dev/full",
                             {{"LANTERN", sandbox.path("faulty")}});
        EXPECT_EQ(faulty.status, 1) << c.tool;
        EXPECT_EQ(faulty.err, c.tool + ": write error: an earlier write failed\n");
    }
}

}  // namespace
}  // namespace lantern::testing
