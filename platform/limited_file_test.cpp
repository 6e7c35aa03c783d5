/*
 * Runs LimitedFile over an in-memory file and checks where its output stops and whether exceeded()
 * reports the limit as the cause. readLines() drains a file line by line for the table of cases;
 * the second test reads blocks directly.
 */
#include "platform/limited_file.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/memory_file_system.h"

namespace lantern::platform {
namespace {

// The lines read through a limit, and whether the limit ended them.
struct Lines {
    std::vector<std::string> lines;
    bool exceeded = false;
    bool operator==(const Lines&) const = default;
};

Lines readLines(const std::string& contents, std::uint64_t limit, std::size_t lineLimit) {
    MemoryFileSystem fs;
    fs.files["in"] = contents;
    std::unique_ptr<File> file = fs.open("in", OpenMode::read);
    LimitedFile limited(*file, limit);
    Lines read;
    while (const std::optional<std::string_view> line = limited.readLine(lineLimit)) {
        // The view points into the string held by fs, which is gone when this function returns, so
        // the text is copied.
        read.lines.emplace_back(*line);
    }
    read.exceeded = limited.exceeded();
    return read;
}

TEST(LimitedFile, EndsBeforeTheFirstLineThatReachesPastTheLimit) {
    // With limit 8, both lines are counted and the next one-byte request meets the file's own end,
    // so nothing is exceeded. With limit 7 and line limit 2, 6 bytes are consumed after "tw"; the
    // next piece, "o\n", brings the count to 8 and is withheld.
    const struct {
        std::uint64_t limit;
        std::size_t lineLimit;
        Lines expected;
    } cases[] = {
        {8, 100, {{"one\n", "two\n"}, false}},
        {7, 100, {{"one\n"}, true}},
        {4, 100, {{"one\n"}, true}},
        {3, 100, {{}, true}},
        {0, 100, {{}, true}},
        {7, 2, {{"on", "e\n", "tw"}, true}},
        {std::numeric_limits<std::uint64_t>::max(), 100, {{"one\n", "two\n"}, false}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(readLines("one\ntwo\n", test.limit, test.lineLimit), test.expected)
            << test.limit << " " << test.lineLimit;
    }
}

TEST(LimitedFile, ReadsNoMoreThanTheLimit) {
    MemoryFileSystem fs;
    fs.files["in"] = "0123456789";
    std::unique_ptr<File> file = fs.open("in", OpenMode::read);
    LimitedFile limited(*file, 6);
    char buffer[4];
    EXPECT_EQ(limited.read(buffer, sizeof buffer), 4u);
    // Two bytes are left, so three are asked for; the count becomes 7, and the two that would
    // still fit are withheld too.
    EXPECT_EQ(limited.read(buffer, sizeof buffer), 0u);
    EXPECT_TRUE(limited.exceeded());
    EXPECT_FALSE(limited.readFailed());
}

}  // namespace
}  // namespace lantern::platform
