#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace lantern {

// Removes the leading characters that occur in set.
void trimLeading(std::string& text, std::string_view set);

// c with A-Z turned into a-z; every other byte stays as it is. The configuration's names are
// compared this way, whatever the locale says.
constexpr char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Turns A-Z into a-z; every other byte stays as it is.
void lowerCaseInPlace(std::string& text);
std::string lowerCased(std::string text);

// True when a equals b without regard to the case of A-Z. Option and keyword names are
// compared this way for almost every word of a line, mostly with a name of another length, so
// that test is made where it is called.
inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// A text whose first component is exactly "~" gets the value of HOME in its place; any other
// text, or any text while HOME is not set, stays as it is.
void expandHomeDir(std::string& text);

// True when text matches pattern: '?' stands for one character, '*' for any run of characters;
// the character right after a '*' always stands for itself (or, when it is '?', for any one).
bool matchPattern(std::string_view text, std::string_view pattern);

// True when path (with or without a final backslash) names an existing directory.
bool directoryExists(std::string_view path,
                     platform::FileSystem& fileSystem = platform::hostFileSystem());

}  // namespace lantern
