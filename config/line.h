#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/file_system.h"

namespace lantern {

// The longest line a configuration file may hold, its line feed not counted: far above any
// statement, and a bound on what one line can cost.
inline constexpr std::size_t maxLineLength = 16 << 20;

struct ConfigLine {
    std::string_view text;
    // How many bytes of the file the line took, its line end included.
    std::size_t bytes = 0;
    // The line is longer than maxLineLength; text holds its beginning and the rest is unread.
    bool tooLong = false;
};

// The next whole line of a configuration file without its line end (a line feed, or a carriage
// return and a line feed); nothing at the end of the file or after a read failure. The text
// stays valid until the next read from the file. Inline: it runs once a line, and its result
// then stays out of memory.
inline std::optional<ConfigLine> readConfigLine(platform::File& file) {
    std::optional<std::string_view> line = file.readLine(maxLineLength + 1);
    if (!line) {
        return std::nullopt;
    }
    if (line->size() > maxLineLength && line->back() != '\n') {
        return ConfigLine{.text = *line, .bytes = line->size(), .tooLong = true};
    }
    const std::size_t bytes = line->size();
    if (!line->empty() && line->back() == '\n') {
        line->remove_suffix(1);
        // Files carried over from DOS end their lines with CR LF.
        if (!line->empty() && line->back() == '\r') {
            line->remove_suffix(1);
        }
    }
    return ConfigLine{.text = *line, .bytes = bytes};
}

// Reads and drops what is left of a line that was too long, its line end included; returns how
// many bytes that was.
std::size_t skipRestOfLine(platform::File& file);

// The line without its leading blanks, tabs and 0xFE bytes and its trailing white space; the
// first remaining character always stays.
std::string_view trimConfigLine(std::string_view line);

// Nothing of a line that begins with '#'; otherwise the line up to its first '#' when a blank
// stands right before it (the blank stays), else the whole line.
std::string_view stripComment(std::string_view line);

}  // namespace lantern
