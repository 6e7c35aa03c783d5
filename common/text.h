#pragma once

#include <string>
#include <string_view>

#include "lantern/export.h"

namespace lantern {

namespace platform {
class FileSystem;
}

// Removes the leading characters that occur in set.
LANTERN_EXPORT void trimLeading(std::string& text, std::string_view set);

// Turns A-Z into a-z; every other byte stays as it is.
LANTERN_EXPORT void lowerCaseInPlace(std::string& text);

// A text whose first component is exactly "~" gets the value of HOME in its place; any other
// text, or any text while HOME is not set, stays as it is.
LANTERN_EXPORT void expandHomeDir(std::string& text);

// True when text matches pattern: '?' stands for one character, '*' for any run of characters;
// the character right after a '*' always stands for itself (or, when it is '?', for any one).
LANTERN_EXPORT bool matchPattern(std::string_view text, std::string_view pattern);

// True when path (with or without a final backslash) names an existing directory.
LANTERN_EXPORT bool directoryExists(std::string_view path);
// The same on the given file system.
LANTERN_EXPORT bool directoryExists(std::string_view path, platform::FileSystem& fileSystem);

}  // namespace lantern
