/*
 * Tests the text helpers mostly through tables of inputs and expected results. The cases sit at
 * the edges of each rule: bytes next to the letter ranges, empty texts, and stars in a row. The
 * home directory test changes the environment of the process, and the directory test uses a file
 * system held in memory.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/memory_file_system.h"

namespace lantern {
namespace {

TEST(TrimLeading, RemovesSetCharactersOnly) {
    // The newline is not in the set passed below, so "\nx" stays whole; a text made only of set
    // characters becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"   x y", "x y"}, {" \t \t", ""}, {"", ""}, {"\tx\t", "x\t"}, {"\nx", "\nx"}};
    for (const auto& [input, expected] : cases) {
        std::string text = input;
        trimLeading(text, " \t");
        EXPECT_EQ(text, expected) << input;
    }
}

TEST(LowerCaseInPlace, LowersAsciiLettersOnly) {
    // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, so they show a range that is one too
    // wide.
    std::string text = "Fido.GER\xC4Z@[";
    lowerCaseInPlace(text);
    EXPECT_EQ(text, "fido.ger\xC4z@[");
}

TEST(EqualsIgnoringCase, FoldsAsciiLettersOnly) {
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    // '[' and '{' differ by 32, just as 'A' and 'a' do, so a comparison that merely ignored that
    // bit would wrongly find them equal.
    const Case cases[] = {
        {"EchoArea", "echoarea", true},
        {"", "", true},
        {"a", "", false},
        {"\xC4", "\xE4", false},
        {"[", "{", false},
        {"Z9@", "z9@", true},
        {"abc", "abd", false},
        {"netMailarea", "NETMAILAREA", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equalsIgnoringCase(c.a, c.b), c.equal) << c.a << " " << c.b;
    }
    EXPECT_EQ(lowerCased("PassWord \xC4"), "password \xC4");
}

TEST(ExpandHomeDir, ExpandsOnlyALoneTilde) {
    // HOME has to be set for the table and removed only afterwards, since the last check needs it
    // absent.
    setenv("HOME", "c:\\home", 1);
    const std::pair<const char*, const char*> cases[] = {
        {"~", "c:\\home"},        {"~\\mail\\areas", "c:\\home\\mail\\areas"},
        {"~/x", "c:\\home/x"},    {"x~", "x~"},
        {"~fred\\x", "~fred\\x"}, {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        std::string text = input;
        expandHomeDir(text);
        EXPECT_EQ(text, expected) << input;
    }
    unsetenv("HOME");
    std::string text = "~\\x";
    expandHomeDir(text);
    EXPECT_EQ(text, "~\\x");
}

TEST(MatchPattern, FollowsTheWildcardRules) {
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    // In "a**c" the second star is literal, so "a*c" matches and "abc" does not. In "a***c" the
    // third is a wildcard again and takes the "b" of "a*bc". "abab" with "*ab" needs a second try:
    // the first "ab" fits but leaves text over, so the star must take more.
    const Case cases[] = {
        {"2:5000/1", "*:*/*", true},
        {"2:5000", "*:*/*", false},
        {"5000/1:2", "*:*/*", false},
        {"2:5000/1.3", "*:*/*.*", true},
        {"2:5000/1", "*:*/*.*", false},
        {"", "*", true},
        {"anything", "*", true},
        {"", "", true},
        {"x", "", false},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"", "*?", false},
        {"abc", "*c", true},
        {"abd", "*c", false},
        {"a*c", "a**c", true},
        {"abc", "a**c", false},
        {"a*bc", "a***c", true},
        {"Ab", "ab", false},
        {"aXbXc", "*X*c", true},
        {"abab", "*ab", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchPattern(c.text, c.pattern), c.matches) << c.text << " / " << c.pattern;
    }
}

TEST(MatchPattern, TakesLinearTimeOnLongWords) {
    // With about a million colons, trying each of them for the ':' and rescanning the rest for a
    // '/' would take some 2^39 steps. No time is asserted; a slow matcher shows as a test that
    // hardly ends.
    const std::string colons(1 << 20, ':');
    EXPECT_FALSE(matchPattern(colons, "*:*/*"));
    EXPECT_TRUE(matchPattern(colons + "/", "*:*/*"));
}

TEST(DirectoryExists, AsksTheFileSystem) {
    platform::MemoryFileSystem fs;
    fs.directories.insert("c:\\fido\\in\\");
    EXPECT_TRUE(directoryExists("c:\\fido\\in\\", fs));
    EXPECT_FALSE(directoryExists("c:\\fido\\out\\", fs));
}

}  // namespace
}  // namespace lantern
