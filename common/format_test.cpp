/*
 * Compares formatted text with literal results, covering widths, an empty result and text of 5002
 * characters that would show a fixed-size buffer cutting it.
 */
#include "common/format.h"

#include <gtest/gtest.h>

#include <string>

namespace lantern {
namespace {

TEST(Formatted, PrintsAsPrintfWould) {
    EXPECT_EQ(formatted("%d:%d/%d.%d", 2, 5020, 1, 0), "2:5020/1.0");
    EXPECT_EQ(formatted("%-6s|%3u|%c", "ab", 7u, 'x'), "ab    |  7|x");
    EXPECT_EQ(formatted("%s", ""), "");
}

TEST(Formatted, KeepsALongTextWhole) {
    const std::string longText(5000, 'x');
    EXPECT_EQ(formatted("<%s>", longText.c_str()), "<" + longText + ">");
}

}  // namespace
}  // namespace lantern
