#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lantern::platform {

// Turns a path as the configuration writes it (drive letter, backslashes) into a host path:
// a leading "X:" becomes the value of LANTERN_DRIVE_X when that is set and is dropped when it
// is not, then every backslash becomes '/'.
std::string hostPath(std::string_view path);

// The variable that maps the drive of path ("LANTERN_DRIVE_C" for "c:\\in\\"); nothing when
// path names no drive.
std::optional<std::string> driveVariable(std::string_view path);

}  // namespace lantern::platform
