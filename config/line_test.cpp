/*
 * Checks how configuration lines are split, held to the length limit and cleaned. The reading
 * tests run on a file held in memory. The cleaning test sends literal lines through both text
 * functions in a row.
 */
#include "config/line.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/memory_file_system.h"

namespace lantern {
namespace {

std::vector<std::string> linesOf(const std::string& contents) {
    platform::MemoryFileSystem fs;
    fs.files["f"] = contents;
    auto file = fs.open("f", platform::OpenMode::read);
    std::vector<std::string> lines;
    while (const auto line = readConfigLine(*file)) {
        EXPECT_FALSE(line->tooLong);
        lines.emplace_back(line->text);
    }
    return lines;
}

TEST(ReadConfigLine, ReadsWholeLinesOfAnyLength) {
    using Lines = std::vector<std::string>;
    const std::string eighty(80, 'x');
    const std::string long200(200, 'y');
    EXPECT_EQ(linesOf(eighty + "\nnext\n"), (Lines{eighty, "next"}));
    EXPECT_EQ(linesOf(long200), (Lines{long200}));
    // A CR goes only when a line feed follows it directly; the next case has none, so both of its
    // CRs stay.
    EXPECT_EQ(linesOf("a\r\n\r\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(linesOf("a\rb\r"), (Lines{"a\rb\r"}));
    // The explicit length 4 carries the NUL byte into the string; a plain literal would end there.
    EXPECT_EQ(linesOf(std::string("n\0l\n", 4)), (Lines{std::string("n\0l", 3)}));
    EXPECT_EQ(linesOf(""), Lines{});
    EXPECT_EQ(linesOf("\n"), (Lines{""}));
}

TEST(ReadConfigLine, ALineAboveTheLimitIsTooLongAndItsRestIsSkipped) {
    platform::MemoryFileSystem fs;
    const std::string longest(maxLineLength, 'x');
    // The first line is exactly at the limit and passes. The second is two bytes longer, so its
    // read stops after y and leaves z and the line feed.
    fs.files["f"] = longest + "\n" + longest + "yz\nnext";
    auto file = fs.open("f", platform::OpenMode::read);
    EXPECT_EQ(readConfigLine(*file)->text, longest);
    const std::optional<ConfigLine> tooLong = readConfigLine(*file);
    ASSERT_TRUE(tooLong && tooLong->tooLong);
    EXPECT_EQ(tooLong->text, longest + "y");
    skipRestOfLine(*file);
    EXPECT_EQ(readConfigLine(*file)->text, "next");
    EXPECT_EQ(readConfigLine(*file), std::nullopt);
}

TEST(CleanLine, TrimsAndStripsComments) {
    struct Case {
        const char* line;
        const char* cleaned;
    };
    const Case cases[] = {
        {"  \t\xFEname Foo \t", "name Foo"},
        {"name Foo # comment", "name Foo "},
        {"name Foo#bar", "name Foo#bar"},
        {"name a#b # x", "name a#b # x"},
        {"# comment", ""},
        {"   # indented comment", ""},
        {"name\t# tab is no blank", "name\t# tab is no blank"},
        {"\r", "\r"},
        {"   ", ""},
        {"name  # comment", "name  "},
    };
    for (const Case& c : cases) {
        // Trimming first brings an indented # to position 0, where it empties the line.
        EXPECT_EQ(stripComment(trimConfigLine(c.line)), c.cleaned) << c.line;
    }
}

}  // namespace
}  // namespace lantern
