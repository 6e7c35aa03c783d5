/*
 * Checks the argument readers by handing them a real Statement over an in-memory file system and
 * comparing results, fields and captured messages. withStatement builds the chain of reader,
 * scanner and statement for one line and runs a callback on it. The description tests read from
 * that line, while the other tests pass their arguments directly and use the line only as a
 * carrier.
 */
#include "config/arguments.h"

#include <gtest/gtest.h>

#include "config/testing.h"

namespace lantern {
namespace {

// Runs read on a statement made of line, and returns what it wrote.
template <class Read>
std::string withStatement(const std::string& line, Read read) {
    platform::MemoryFileSystem fs;
    Config config;
    return testing::captured([&](std::FILE* messages) {
        ConfigReader reader(messages, fs);
        Scanner scanner(line);
        scanner.nextWord();
        Statement statement(reader, config, scanner);
        read(statement);
    });
}

TEST(ReadDescription, JoinsQuotedWords) {
    struct Case {
        const char* line;
        const char* description;  // nullptr: none
        const char* messages;
    };
    const std::string eighty(80, 'x');
    const std::string seventyEight(78, 'x');
    // With its quotes this word has 82 characters, over the limit of 80, while justRight has
    // exactly 80.
    const std::string tooLong = "d \"" + eighty + "\"";
    const std::string justRight = "d \"" + seventyEight + "\"";
    const Case cases[] = {
        {"d \"Fido  German\tarea\" -p 1", "Fido German\tarea", ""},
        {"d \"Fido German area\" -p 1", "Fido German area", ""},
        {"d  \"one two  three four\"", "one two three four", ""},
        {"d \"\"", "", ""},
        {"d \"", "", ""},
        {"d \"never closed", nullptr, "Line 0: Error in area description!\n"},
        {tooLong.c_str(), nullptr, "Line 0: Area description too large!\n"},
        {justRight.c_str(), seventyEight.c_str(), ""},
    };
    for (const Case& c : cases) {
        std::optional<std::string> description;
        std::string rest;
        const std::string messages = withStatement(c.line, [&](Statement& statement) {
            std::string joined;
            const std::optional<std::string_view> read = readDescription(statement, joined);
            // The view may show joined, which ends with this callback, so the text is copied out
            // before the checks.
            description = read ? std::optional<std::string>(*read) : std::nullopt;
            rest = std::string(statement.restOfLine().value_or(""));
        });
        EXPECT_EQ(messages, c.messages) << c.line;
        EXPECT_EQ(description.has_value(), c.description != nullptr) << c.line;
        if (description && c.description) {
            EXPECT_EQ(*description, c.description) << c.line;
        }
        // Shows that reading stops right after the closing quote and its blank, leaving the
        // options for the next reader.
        if (std::string(c.line) == "d \"Fido  German\tarea\" -p 1") {
            EXPECT_EQ(rest, "-p 1");
        }
    }
}

TEST(ArgumentReaders, OnOffDigitsAndPasswords) {
    TriState flag = TriState::unset;
    std::int32_t digits = 5;
    withStatement("x", [&](Statement& s) {
        EXPECT_EQ(parseOnOffFlag(s, std::nullopt, flag), 1);
        EXPECT_EQ(parseDigits(s, "7d", digits), 1);
    });
    // The failed calls above must leave both fields at their earlier values.
    EXPECT_EQ(flag, TriState::unset);
    EXPECT_EQ(digits, 5);
    withStatement("x", [&](Statement& s) {
        EXPECT_EQ(parseOnOffFlag(s, "ON", flag), 0);
        EXPECT_EQ(flag, TriState::on);
        EXPECT_EQ(parseOnOffFlag(s, "yes", flag), 0);
        EXPECT_EQ(flag, TriState::off);
        EXPECT_EQ(parseDigits(s, "", digits), 0);
        EXPECT_EQ(digits, 0);
        EXPECT_EQ(parseDigits(s, "42", digits), 0);
        EXPECT_EQ(digits, 42);
    });
    TextStore texts;
    Text password;
    // A missing password succeeds and gives an empty one; nine characters give an error code but
    // still store the first eight.
    EXPECT_EQ(parsePassword(texts, std::nullopt, password), 0);
    EXPECT_EQ(password, "");
    EXPECT_EQ(parsePassword(texts, "12345678", password), 0);
    EXPECT_EQ(password, "12345678");
    EXPECT_EQ(parsePassword(texts, "123456789", password), 1);
    EXPECT_EQ(password, "12345678");
}

TEST(ArgumentReaders, NumberValues) {
    // Empty braces stand for no value. "08" fails because the leading 0 selects octal, where 8 is
    // no digit, and the last two rows show clamping at both ends of the range.
    const std::pair<const char*, std::optional<std::int32_t>> prefixed[] = {
        {"0x1F", 31},
        {"010", 8},
        {"+5", 5},
        {"-7", -7},
        {"0", 0},
        {"0x0", 0},
        {"12a", {}},
        {"0x", {}},
        {"08", {}},
        {"", {}},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, value] : prefixed) {
        EXPECT_EQ(prefixedNumberValue(text), value) << text;
    }
    // Unlike prefixedNumberValue, this one accepts no sign.
    EXPECT_EQ(decimalDigitsValue("+5"), std::nullopt);
    EXPECT_EQ(decimalDigitsValue("12"), 12);
}

}  // namespace
}  // namespace lantern
