#pragma once

#include <string>

#include "platform/file_system.h"

namespace lantern {

// Reads the next whole line of a configuration file, of any length, into line, without its
// line end (a line feed, or a carriage return and a line feed); false at the end of the file.
// The line's storage is reused from call to call.
bool readConfigLine(platform::File& file, std::string& line);

// Leading blanks, tabs and 0xFE bytes and trailing white space go; the first remaining
// character always stays.
void trimConfigLine(std::string& line);

// A line that begins with '#' becomes empty; otherwise the line is cut at its first '#' when a
// blank stands right before it (the blank stays).
void stripComment(std::string& line);

}  // namespace lantern
