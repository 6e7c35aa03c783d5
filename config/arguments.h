#pragma once

// The readers of statement arguments. Each takes the argument (nothing when the line ended
// before it) and the field to fill, writes its own message on failure and returns 0, or the
// statement's error code.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "common/text.h"
#include "config/config.h"
#include "config/reader.h"

namespace lantern {

using Argument = std::optional<std::string_view>;

int parseString(Statement& statement, Argument argument, Text& field);
int parseGroupString(Statement& statement, Argument argument, Text& field);
int parsePath(Statement& statement, Argument argument, Text& field);
int parseNumber(Statement& statement, Argument argument, std::uint32_t& field, int base);
int parseFileName(Statement& statement, Argument argument, Text& field);
int parseOnOffFlag(Statement& statement, Argument argument, TriState& field);
int parseDigits(Statement& statement, Argument argument, std::int32_t& field);
int parseScanUnsigned(Statement& statement, Argument argument, std::uint32_t& field);
int parseScanOctal(Statement& statement, Argument argument, std::uint32_t& field);
int parsePassword(TextStore& texts, Argument argument, Text& field);

// The quoted description that follows on the line (blank-delimited words up to one that ends
// with a double quote), without its quotes; nothing, after a message, when it is too long or
// never closed. Mostly its words stand one blank apart, and the description is a view of the
// line; else it is joined in joined, which the view shows.
std::optional<std::string_view> readDescription(Statement& statement, std::string& joined);

// "Line %d: Parameter missing after %s!" to the reader's messages (or to stream); returns 1.
int parameterMissing(Statement& statement);
int parameterMissing(Statement& statement, std::FILE* stream);

// "Line %d: There are parameters missing after %s!" to the reader's messages; returns 1.
int reportParametersMissing(Statement& statement);

// The two reports of a path statement: "Line %d: There is a path missing after %s!" and
// "Line %d: Path %s not found!" with path; each returns 1.
int pathMissing(Statement& statement);
int pathNotFound(Statement& statement, std::string_view path);

int noLinkError(Statement& statement);
int noNodelistError(Statement& statement);

// The value of a text made only of the digits 0-9 (an empty text gives 0; large values are
// clamped); nothing when another character occurs.
std::optional<std::int32_t> decimalDigitsValue(std::string_view text);

// A signed 32-bit number whose base follows from its prefix (0x hexadecimal, 0 octal, else
// decimal), with one sign, clamped to the 32-bit range; nothing unless the whole text is used.
std::optional<std::int32_t> prefixedNumberValue(std::string_view text);

// Text with a backslash appended unless it already ends with one.
std::string withFinalBackslash(std::string_view text);

}  // namespace lantern
