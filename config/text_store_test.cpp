/*
 * Tests for texts that are views into a store: absence against emptiness, comparison by content,
 * and characters that stay put, each text ended by a NUL, while the store grows and is moved.
 */
#include "config/text_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lantern {
namespace {

TEST(Text, NoValueIsNotTheEmptyText) {
    TextStore texts;
    const Text none;
    const Text empty = texts.keep("");
    EXPECT_FALSE(none);
    EXPECT_EQ(none, std::nullopt);
    EXPECT_EQ(none.c_str(), nullptr);
    EXPECT_TRUE(empty);
    EXPECT_EQ(empty, "");
    EXPECT_STREQ(empty.c_str(), "");
    // Both views have size 0, so their contents compare equal; the null pointer behind none is
    // what tells them apart.
    EXPECT_FALSE(none == "");
    EXPECT_FALSE(none == empty);
    EXPECT_EQ(none, Text());
    EXPECT_EQ(none.value_or("fallback"), "fallback");
    EXPECT_EQ(empty.value_or("fallback"), "");
    EXPECT_THROW(none.value(), std::bad_optional_access);
}

TEST(Text, ComparesByContent) {
    TextStore texts;
    const Text a = texts.keep("fido.ger");
    const Text b = texts.keep("fido.ger");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, "fido.ger");
    EXPECT_EQ("fido.ger", a);
    EXPECT_EQ(a, std::string("fido.ger"));
    EXPECT_FALSE(a == "fido.ge");
    EXPECT_FALSE(a == texts.keep("fido.gen"));
    EXPECT_EQ(a->size(), 8u);
    EXPECT_EQ(*a, "fido.ger");
}

TEST(TextStore, KeepsEveryTextInPlaceWithItsNul) {
    TextStore texts;
    std::vector<std::string> originals;
    std::vector<Text> kept;
    // Enough texts to fill several blocks, and long ones that get blocks of their own.
    for (int i = 0; i < 20000; ++i) {
        originals.push_back(std::string(static_cast<std::size_t>(i % 50), 'a' + i % 26) +
                            std::to_string(i));
        // A text over a quarter of the 64 KiB block gets its own; the short ones come to about
        // 600,000 bytes, more than nine shared blocks.
        if (i % 1000 == 0) {
            originals.back() += std::string(40000, 'x');
        }
        kept.push_back(texts.keep(originals.back()));
    }
    // The views in kept were taken before the move and are read after it, so the loop would fail
    // if moving the store moved the characters.
    TextStore moved = std::move(texts);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i], originals[i]) << i;
        ASSERT_EQ(std::strlen(kept[i].c_str()), originals[i].size()) << i;
    }
}

TEST(TextStore, KeepsALowerCaseCopy) {
    TextStore texts;
    // The byte C4 is outside A-Z and must come back unchanged.
    const std::string name = "Fido.GER_\xC4z";
    EXPECT_EQ(texts.keepLowerCase(name), "fido.ger_\xC4z");
    EXPECT_EQ(name, "Fido.GER_\xC4z");
}

}  // namespace
}  // namespace lantern
