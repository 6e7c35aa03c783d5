/*
 * Converts the arguments of configuration statements into field values and prints the shared
 * messages for missing or bad ones. A reader gets an optional view of the line, converts it,
 * stores the result through a reference and returns 0 or an error code. Two styles of number
 * reading stand side by side: parseNumber, decimalDigitsValue and prefixedNumberValue insist on
 * the whole text, while parseScanned takes the leading number and lets the rest go. Texts pass
 * through a TextStore before a field refers to them.
 */
#include "config/arguments.h"

#include <limits>

#include "common/text.h"

namespace lantern {

namespace {

// Limits the sum of the word lengths in readDescription, with the quotes counted and the blanks
// between words left out: one word of 78 characters in quotes makes 80 and just passes.
constexpr std::size_t maxDescriptionLength = 80;
// Both the largest 32-bit value and the mark of an overflow; parseNumber cannot tell the two apart
// and refuses either.
constexpr std::uint32_t allBitsSet = 0xFFFFFFFFu;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Letters go on from 10 to 35 in either case. Other characters give the largest int, which is
// below no base, so the digit loops stop there without a separate check.
int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return std::numeric_limits<int>::max();
}

// An unsigned conversion in the manner of the standard one on a 32-bit system: white space and
// one sign first; an overflow gives all bits set; used is 0 when no digit was read.
struct UnsignedConversion {
    std::uint32_t value = 0;
    // Counted from the start of the text, white space and sign included, so it can be compared
    // with the text's size: " 12x" gives 3.
    std::size_t used = 0;
};

// Skips leading white space and one sign, as the standard conversions do; true for a minus.
bool skipSpaceAndSign(std::string_view text, std::size_t& i) {
    while (i < text.size() && isSpace(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        return text[i++] == '-';
    }
    return false;
}

// Knows no prefixes: "0x1F" in base 16 yields 0 with used at 1, because x is not a digit of that
// base.
UnsignedConversion convertUnsigned(std::string_view text, int base) {
    std::size_t i = 0;
    const bool negative = skipSpaceAndSign(text, i);
    const std::size_t digitsStart = i;
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && digitValue(text[i]) < base; ++i) {
        // The value is at most 0xFFFFFFFF before this step, so the result fits in 64 bits. After
        // an overflow the loop goes on, which lets used cover the remaining digits too.
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digitValue(text[i]));
        if (value > allBitsSet) {
            overflow = true;
            value = allBitsSet;
        }
    }
    if (i == digitsStart) {
        return {};
    }
    std::uint32_t result = static_cast<std::uint32_t>(value);
    // Overflow is tested before the sign, so it gives all bits set for negative numbers as well.
    // Otherwise a minus wraps modulo 2^32: "-2" becomes 4294967294.
    if (overflow) {
        result = allBitsSet;
    } else if (negative) {
        result = static_cast<std::uint32_t>(0u - result);
    }
    return {result, i};
}

// Trailing text is ignored, and a text without digits leaves field as it was and still returns 0.
// In base 10 "12abc" stores 12, while "abc" stores nothing.
int parseScanned(Statement& statement, Argument argument, std::uint32_t& field, int base) {
    if (!argument) {
        return parameterMissing(statement);
    }
    const UnsignedConversion conversion = convertUnsigned(*argument, base);
    if (conversion.used != 0) {
        field = conversion.value;
    }
    return 0;
}

}  // namespace

int parameterMissing(Statement& statement) {
    return parameterMissing(statement, statement.messages());
}

int parameterMissing(Statement& statement, std::FILE* stream) {
    std::fprintf(stream, "Line %d: Parameter missing after %s!\n", statement.lineNumber(),
                 statement.keyword());
    return 1;
}

int reportParametersMissing(Statement& statement) {
    std::fprintf(statement.messages(), "Line %d: There are parameters missing after %s!\n",
                 statement.lineNumber(), statement.keyword());
    return 1;
}

int parseString(Statement& statement, Argument argument, Text& field) {
    if (!argument) {
        std::fprintf(statement.messages(), "Line %d: There is a parameter missing after %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    field = statement.config.texts.keep(*argument);
    return 0;
}

int parseGroupString(Statement& statement, Argument argument, Text& field) {
    if (!argument) {
        return parameterMissing(statement);
    }
    field = statement.config.texts.keep(*argument);
    return 0;
}

int pathMissing(Statement& statement) {
    std::fprintf(statement.messages(), "Line %d: There is a path missing after %s!\n",
                 statement.lineNumber(), statement.keyword());
    return 1;
}

int pathNotFound(Statement& statement, std::string_view path) {
    std::fprintf(statement.messages(), "Line %d: Path %s not found!\n", statement.lineNumber(),
                 std::string(path).c_str());
    return 1;
}

int parsePath(Statement& statement, Argument argument, Text& field) {
    if (!argument) {
        return pathMissing(statement);
    }
    // The field is set before the check, so it holds the new path even when the directory is not
    // found, and the message shows the path with its final backslash.
    field = statement.config.texts.keep(withFinalBackslash(*argument));
    if (!directoryExists(*field, statement.reader().fileSystem())) {
        return pathNotFound(statement, *field);
    }
    return 0;
}

int parseNumber(Statement& statement, Argument argument, std::uint32_t& field, int base) {
    if (!argument) {
        return parameterMissing(statement);
    }
    const UnsignedConversion conversion = convertUnsigned(*argument, base);
    // Besides a partly used text, this refuses "4294967295" and "-1" in base 10, since both
    // convert to the overflow mark. For "12x" the message ends in "12x . x!".
    if (conversion.used == 0 || conversion.used != argument->size() ||
        conversion.value == allBitsSet) {
        std::fprintf(statement.messages(), "Line %d: Error in number representation : %s . %s!\n",
                     statement.lineNumber(), std::string(*argument).c_str(),
                     std::string(argument->substr(conversion.used)).c_str());
        return 1;
    }
    field = conversion.value;
    return 0;
}

int parseFileName(Statement& statement, Argument argument, Text& field) {
    if (!argument) {
        return parameterMissing(statement);
    }
    std::string_view name;
    if (!argument->empty() && argument->front() == '"') {
        name = argument->substr(1);
        // Without a closing quote find gives npos, and the name runs to the end of the argument.
        name = name.substr(0, name.find('"'));
    } else {
        Scanner words(*argument);
        name = words.nextWord().value_or(std::string_view{});
    }
    // The file is opened only to test that it can be read; the handle is dropped at once. Code 2
    // sets this failure apart from a missing parameter.
    if (!statement.reader().fileSystem().open(name, platform::OpenMode::read)) {
        std::fprintf(statement.messages(), "Line %d: File not found or no permission: %s!\n",
                     statement.lineNumber(), std::string(name).c_str());
        return 2;
    }
    field = statement.config.texts.keep(name);
    return 0;
}

std::optional<std::string_view> readDescription(Statement& statement, std::string& joined) {
    std::string_view inLine;  // the words so far, while they stand one blank apart in the line
    bool joining = false;
    std::size_t wordLength = 0;
    for (;;) {
        // Only a blank separates words here, so a tab stays inside its word.
        const std::optional<std::string_view> word = statement.nextWord(" ");
        if (!word) {
            std::fprintf(statement.messages(), "Line %d: Error in area description!\n",
                         statement.lineNumber());
            return std::nullopt;
        }
        wordLength += word->size();
        if (wordLength > maxDescriptionLength) {
            std::fprintf(statement.messages(), "Line %d: Area description too large!\n",
                         statement.lineNumber());
            return std::nullopt;
        }
        if (inLine.empty()) {
            inLine = *word;
        } else if (!joining && word->data() == inLine.data() + inLine.size() + 1) {
            // The word begins one character past the end of the view, in the same line, so a wider
            // view takes in the blank and the word without copying. A larger gap leads to joined,
            // which must then outlive the returned view.
            inLine = std::string_view(inLine.data(), inLine.size() + 1 + word->size());
        } else {
            if (!joining) {
                joined.assign(inLine);
                joining = true;
            }
            joined.push_back(' ');
            joined.append(*word);
        }
        if (word->back() == '"') {
            break;
        }
    }
    const std::string_view description = joining ? std::string_view(joined) : inLine;
    // The opening and the closing quote go; a lone quote leaves nothing.
    if (description.size() < 2) {
        return std::string_view();
    }
    return description.substr(1, description.size() - 2);
}

int parseOnOffFlag(Statement& statement, Argument argument, TriState& field) {
    if (!argument) {
        return parameterMissing(statement);
    }
    // Every argument other than "on" means off, even "yes"; there is no error for an unknown word.
    field = equalsIgnoringCase(*argument, "on") ? TriState::on : TriState::off;
    return 0;
}

int parseDigits(Statement& statement, Argument argument, std::int32_t& field) {
    const std::optional<std::int32_t> value =
        argument ? decimalDigitsValue(*argument) : std::nullopt;
    if (!value) {
        return parameterMissing(statement);
    }
    field = *value;
    return 0;
}

int parseScanUnsigned(Statement& statement, Argument argument, std::uint32_t& field) {
    return parseScanned(statement, argument, field, 10);
}

int parseScanOctal(Statement& statement, Argument argument, std::uint32_t& field) {
    return parseScanned(statement, argument, field, 8);
}

// Writes no message. A password that is too long is still stored, cut to its first 8 characters,
// and the 1 returned tells the caller so; a missing argument clears the field and succeeds.
int parsePassword(TextStore& texts, Argument argument, Text& field) {
    constexpr std::size_t maxPasswordLength = 8;
    if (!argument) {
        field = "";
        return 0;
    }
    field = texts.keep(argument->substr(0, maxPasswordLength));
    return argument->size() > maxPasswordLength ? 1 : 0;
}

int noLinkError(Statement& statement) {
    std::fprintf(statement.messages(), "Line %d: You must define a link first before you use %s!\n",
                 statement.lineNumber(), statement.keyword());
    return 1;
}

int noNodelistError(Statement& statement) {
    std::fprintf(statement.messages(),
                 "Line %d: You must define a nodelist first before you use %s!\n",
                 statement.lineNumber(), statement.keyword());
    return 1;
}

std::optional<std::int32_t> decimalDigitsValue(std::string_view text) {
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Clamping at each step keeps the 64-bit value from overflowing however long the text is,
        // and the loop still sees a later character that is not a digit.
        value = std::min<std::int64_t>(value * 10 + (c - '0'),
                                       std::numeric_limits<std::int32_t>::max());
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> prefixedNumberValue(std::string_view text) {
    std::size_t i = 0;
    const bool negative = skipSpaceAndSign(text, i);
    int base = 10;
    // The prefix counts only when a hexadecimal digit follows. "0x" therefore goes to the octal
    // branch, which reads the 0, stops at the x and is refused below.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        digitValue(text[i + 2]) < 16) {
        base = 16;
        i += 2;
    } else if (i < text.size() && text[i] == '0') {
        base = 8;
    }
    const std::size_t digitsStart = i;
    // 2147483648 is the magnitude of the smallest 32-bit number; a positive result is cut to one
    // less at the end.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && digitValue(text[i]) < base; ++i) {
        value = std::min(value * base + digitValue(text[i]), limit);
    }
    if (i == digitsStart || i != text.size()) {
        return std::nullopt;
    }
    value = negative ? -value : std::min(value, limit - 1);
    return static_cast<std::int32_t>(value);
}

std::string withFinalBackslash(std::string_view text) {
    std::string result(text);
    // An empty text becomes a single backslash.
    if (result.empty() || result.back() != '\\') {
        result.push_back('\\');
    }
    return result;
}

}  // namespace lantern
