#include "tools/generator/golded_quoting.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

TEST(GoldedQuoted, MarksEveryQuoteAndKeepsTheClosingOne) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"", "\"\""},
        {"Local chat", "\"Local chat\""},
        {"Say \"hi there\"", "\"Say \\\"hi there\\\"\""},
        {"c:\\files\\", "\"c:\\files\\ \""},
        // A backslash before a quote stays itself; only the quote is marked.
        {"a\\\"b", "\"a\\\\\"b\""},
        {"back\\slash", "\"back\\slash\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(goldedQuoted(c.text), c.field) << c.text;
    }
}

}  // namespace
}  // namespace lantern
