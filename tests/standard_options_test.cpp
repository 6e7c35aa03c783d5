#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

const std::vector<std::string> tools = {"lanterncheck",   "histsweep",     "lantern2squish",
                                        "lantern2golded", "lantern2binkd", "lantern2crashmail",
                                        "fe2lantern",     "scribble"};

TEST(StandardOptions, HelpIsPrintedAndNothingElseHappens) {
    for (const std::string& tool : tools) {
        Sandbox sandbox;
        const ToolRun run = sandbox.run(tool, {"--help"});
        EXPECT_EQ(run.status, 0) << tool;
        EXPECT_EQ(run.err, "") << tool;
        EXPECT_EQ(run.out.rfind("Usage: " + tool, 0), 0U) << run.out;
        EXPECT_NE(run.out.find("  --version  "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Exit status: 0 "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("See " + tool + "(1)"), std::string::npos) << run.out;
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
        EXPECT_EQ(run.out, tool + " (lantern) " LANTERN_VERSION "\n");
    }
}

// Beside other arguments the two words are the tools' ordinary arguments.
TEST(StandardOptions, AreOnlyRecognisedAsTheSoleArgument) {
    Sandbox sandbox;
    const ToolRun converted = sandbox.run("fe2lantern", {"--help", "x"});
    EXPECT_EQ(converted.status, 2);
    EXPECT_EQ(converted.err, "\nCan't open --help file.\n");

    const ToolRun checked = sandbox.run("lanterncheck", {"--json", "--help"});
    EXPECT_EQ(checked.status, 2);
    EXPECT_EQ(checked.err,
              "lanterncheck: unrecognized option '--help'\n"
              "usage: lanterncheck [--json] [--show-secrets] [FILE]\n");
}

}  // namespace
}  // namespace lantern::testing
