#pragma once

#include <optional>
#include <string_view>

#include "platform/file_system.h"

namespace lantern {

// The next whole line of a configuration file, of any length, without its line end (a line
// feed, or a carriage return and a line feed); nothing at the end of the file. The text stays
// valid until the next read from the file.
std::optional<std::string_view> readConfigLine(platform::File& file);

// The line without its leading blanks, tabs and 0xFE bytes and its trailing white space; the
// first remaining character always stays.
std::string_view trimConfigLine(std::string_view line);

// Nothing of a line that begins with '#'; otherwise the line up to its first '#' when a blank
// stands right before it (the blank stays), else the whole line.
std::string_view stripComment(std::string_view line);

}  // namespace lantern
