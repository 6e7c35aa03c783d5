#include "tools/lanterncheck/suggestion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace lantern {
namespace {

TEST(ClosestKeyword, TakesTheFirstInTableOrderOnATie) {
    // One edit from both "export" and "import"; "export" comes first in the table.
    EXPECT_EQ(closestKeyword("ixport"), std::optional<std::string_view>("export"));
    // Two edits from both "aka" and "pack"; "aka" comes first.
    EXPECT_EQ(closestKeyword("pakc"), std::optional<std::string_view>("aka"));
}

TEST(ClosestKeyword, PrefersTheNearerKeywordWhereverItStands) {
    // "import" is one edit away and "export" two, though "export" comes first.
    EXPECT_EQ(closestKeyword("mport"), std::optional<std::string_view>("import"));
}

TEST(ClosestKeyword, IgnoresTheCaseOfLetters) {
    EXPECT_EQ(closestKeyword("SYSOPP"), std::optional<std::string_view>("sysop"));
    EXPECT_EQ(closestKeyword("netmailarae"), std::optional<std::string_view>("netMailarea"));
}

TEST(ClosestKeyword, NothingBeyondTwoEdits) {
    EXPECT_EQ(closestKeyword("frobnicate"), std::nullopt);
    EXPECT_EQ(closestKeyword("sysopxyz"), std::nullopt);
}

}  // namespace
}  // namespace lantern
