#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace lantern {

// The next whole line of a configuration file, of any length, without its line end (a line
// feed, or a carriage return and a line feed); nothing at the end of the file.
std::optional<std::string> readConfigLine(platform::File& file);

// Leading blanks, tabs and 0xFE bytes and trailing white space go; the first remaining
// character always stays.
void trimConfigLine(std::string& line);

// A line that begins with '#' becomes empty; otherwise the line is cut at its first '#' when a
// blank stands right before it (the blank stays).
void stripComment(std::string& line);

}  // namespace lantern
