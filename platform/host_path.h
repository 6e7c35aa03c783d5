#pragma once

#include <string>
#include <string_view>

namespace lantern::platform {

// Turns a path as the configuration writes it (drive letter, backslashes) into a host path:
// a leading "X:" becomes the value of LANTERN_DRIVE_X when that is set and is dropped when it
// is not, then every backslash becomes '/'.
std::string hostPath(std::string_view path);

}  // namespace lantern::platform
