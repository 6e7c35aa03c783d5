/*
 * Runs scribble in a fresh sandbox and checks what it adds to scribble.log and copies to standard
 * output. The log text is compared with a fixed shape in isBlock(), and entryLine() then cuts out
 * the line that standard output must repeat. Taking the expected line from the log itself keeps
 * the tests independent of the clock. The other cases cover a second run, a filtered entry and a
 * log that cannot be opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

// One run's block. The real clock is used, so the date and the time are only matched by shape:
// '#' stands for a digit, and the names at '?' are checked on their own.
constexpr std::string_view blockShape =
    "----------  ??? ## ??? ##, scribble v0.0.7\n"
    "1 ##.##.##  this goes into the log\n"
    "\n";
// Ten dashes and two spaces come before the weekday, so it starts at 12; three letters, a space,
// two digits and a space later the month starts at 19.
constexpr std::size_t weekdayAt = 12;
constexpr std::size_t monthAt = 19;
constexpr std::size_t entryAt = blockShape.find('\n') + 1;
// The entry line with its newline but without the empty line after it: 79 characters in all, less
// 43 for the first line, less 1, gives 35.
constexpr std::size_t entryLength = blockShape.size() - entryAt - 1;

bool fitsShape(std::string_view text) {
    // The length is compared first because std::equal reads as many characters from text as the
    // shape has.
    return text.size() == blockShape.size() &&
           std::equal(blockShape.begin(), blockShape.end(), text.begin(), [](char shape, char c) {
               switch (shape) {
                   case '#':
                       return c >= '0' && c <= '9';
                   case '?':
                       return true;
                   default:
                       return shape == c;
               }
           });
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The shape check must come first: it guarantees the length that the substr calls need. Digits are
// not checked for range, so a day of 99 would pass.
bool isBlock(std::string_view text) {
    return fitsShape(text) &&
           isOneOf(text.substr(weekdayAt, 3), {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) &&
           isOneOf(text.substr(monthAt, 3), {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug",
                                             "Sep", "Oct", "Nov", "Dec"});
}

// Call this only on text that isBlock() has accepted, as substr throws when the text ends before
// the entry.
std::string entryLine(std::string_view block) {
    return std::string(block.substr(entryAt, entryLength));
}

TEST(Scribble, FirstRunWritesOneBlockAndCopiesTheEntryToStdout) {
    Sandbox sandbox;
    const ToolRun run = sandbox.run("scribble", {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string log = sandbox.read("scribble.log");
    ASSERT_TRUE(isBlock(log)) << log;
    EXPECT_EQ(run.out, entryLine(log));
}

TEST(Scribble, SecondRunAppendsASecondBlock) {
    Sandbox sandbox;
    ASSERT_EQ(sandbox.run("scribble", {}).status, 0);
    const std::string first = sandbox.read("scribble.log");
    const ToolRun second = sandbox.run("scribble", {});
    EXPECT_EQ(second.status, 0);
    const std::string log = sandbox.read("scribble.log");
    // This stops the test when the first block was rewritten or cut, before the substr below could
    // throw on a shorter log.
    ASSERT_EQ(log.substr(0, first.size()), first);
    const std::string added = log.substr(first.size());
    ASSERT_TRUE(isBlock(added)) << log;
    EXPECT_EQ(second.out, entryLine(added));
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
    // A directory in the log's place makes the open fail even for root, whom permission bits would
    // not stop.
    sandbox.makeDirectory("scribble.log");
    const ToolRun run = sandbox.run("scribble", {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "asdf\n");
    EXPECT_EQ(run.err, "scribble: cannot open scribble.log for appending: Is a directory\n");
}

}  // namespace
}  // namespace lantern::testing
