#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

// The block of one run. The real clock is used, so the date and time are matched by shape;
// group 1 is the entry line.
const std::regex oneBlock(
    "----------  (?:Sun|Mon|Tue|Wed|Thu|Fri|Sat) [0-3][0-9] "
    "(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{2}, scribble v0\\.0\\.7\n"
    "(1 [0-2][0-9]\\.[0-5][0-9]\\.[0-6][0-9]  this goes into the log\n)"
    "\n");

TEST(Scribble, FirstRunWritesOneBlockAndCopiesTheEntryToStdout) {
    Sandbox sandbox;
    const ToolRun run = sandbox.run("scribble", {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string log = sandbox.read("scribble.log");
    std::smatch block;
    ASSERT_TRUE(std::regex_match(log, block, oneBlock)) << log;
    EXPECT_EQ(run.out, block[1].str());
}

TEST(Scribble, SecondRunAppendsASecondBlock) {
    Sandbox sandbox;
    ASSERT_EQ(sandbox.run("scribble", {}).status, 0);
    const std::string first = sandbox.read("scribble.log");
    const ToolRun second = sandbox.run("scribble", {});
    EXPECT_EQ(second.status, 0);
    const std::string log = sandbox.read("scribble.log");
    ASSERT_EQ(log.substr(0, first.size()), first);
    const std::string added = log.substr(first.size());
    std::smatch block;
    ASSERT_TRUE(std::regex_match(added, block, oneBlock)) << log;
    EXPECT_EQ(second.out, block[1].str());
}

TEST(Scribble, FilteredEntryIsWrittenNowhere) {
    Sandbox sandbox;
    const ToolRun run = sandbox.run("scribble", {});
    EXPECT_EQ(run.out.find("and this not"), std::string::npos);
    EXPECT_EQ(run.err.find("and this not"), std::string::npos);
    EXPECT_EQ(sandbox.read("scribble.log").find("and this not"), std::string::npos);
}

TEST(Scribble, LogThatCannotBeOpenedGivesAsdfAndStatusOne) {
    Sandbox sandbox;
    sandbox.makeDirectory("scribble.log");
    const ToolRun run = sandbox.run("scribble", {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "asdf\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace lantern::testing
