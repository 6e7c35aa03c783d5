/*
 * Checks readCommandLine() against one small option table: which words become options, values and
 * operands, and which status a run gets when it ends at its command line. read() builds an argv
 * for each case and returns the arguments together with the status.
 */
#include "tools/cli/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lantern::cli {
namespace {

constexpr Option options[] = {
    {.name = "-a", .alias = "-A"},
    {.name = "-o", .takesValue = true},
    {.name = "--json"},
    {.name = "--name", .takesValue = true},
};
constexpr ToolCommandLine tool{{"tool", "Usage: tool\n"}, "usage: tool", options};

struct Read {
    std::optional<Arguments> arguments;
    int status = -1;
};

Read read(std::vector<const char*> words) {
    // Stands where main has the program's name, which the reader skips.
    words.insert(words.begin(), "/usr/bin/tool");
    Read result;
    result.arguments =
        readCommandLine(static_cast<int>(words.size()), words.data(), tool, result.status);
    return result;
}

TEST(CommandLine, OptionsStandAnywhereAndTakeTheirValues) {
    // "-o" is given twice, as "-o out" and "-ofinal"; the later value replaces the earlier one.
    const Read done = read({"in", "-A", "-o", "out", "--json", "-", "--name=x", "-ofinal"});
    ASSERT_TRUE(done.arguments);
    EXPECT_TRUE(done.arguments->given("-a"));
    EXPECT_TRUE(done.arguments->given("--json"));
    EXPECT_EQ(done.arguments->value("-o"), "final");
    EXPECT_EQ(done.arguments->value("--name"), "x");
    EXPECT_EQ(done.arguments->operands(), (std::vector<std::string>{"in", "-"}));
    EXPECT_FALSE(read({"in"}).arguments->given("-a"));
}

TEST(CommandLine, TwoDashesMakeEveryFurtherWordAnOperand) {
    const Read done = read({"-a", "--", "-o", "--help", "--"});
    ASSERT_TRUE(done.arguments);
    EXPECT_FALSE(done.arguments->given("-o"));
    EXPECT_EQ(done.arguments->operands(), (std::vector<std::string>{"-o", "--help", "--"}));
}

TEST(CommandLine, EndsTheRunWithItsStatus) {
    // "--json=1" fails because --json takes no value, and "-ab" because short options are not
    // split into "-a" and "-b". In the cases with status 0 the unknown option stands before or
    // after the winning word.
    const struct {
        std::vector<const char*> words;
        int status;
    } cases[] = {
        {{"-x"}, 2},
        {{"--json=1"}, 2},
        {{"-ab"}, 2},
        {{"in", "-o"}, 2},
        {{"-x", "--help"}, 0},
        {{"--version", "-x"}, 0},
        {{"in", "--version", "--help"}, 0},
    };
    for (const auto& c : cases) {
        const Read done = read(c.words);
        EXPECT_FALSE(done.arguments) << c.words[0];
        EXPECT_EQ(done.status, c.status) << c.words[0];
    }
}

}  // namespace
}  // namespace lantern::cli
