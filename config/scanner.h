#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lantern {

inline constexpr std::string_view blankAndTab = " \t";

// Reads the words of one line from left to right. The pieces it returns stay valid as long as
// the line they were taken from.
class Scanner {
public:
    explicit Scanner(std::string_view line) : line_(line) {}

    // Skips delimiters and returns the word up to the next delimiter, which is consumed;
    // nothing when the line has no more words.
    std::optional<std::string_view> nextWord(std::string_view delimiters = blankAndTab);

    // Everything after the scan position without its leading blanks and tabs: nothing when
    // nothing at all is left, an empty text when only blanks and tabs are. Nothing is left to
    // scan afterwards.
    std::optional<std::string_view> restOfLine();

private:
    std::string_view line_;
    std::size_t position_ = 0;
};

}  // namespace lantern
