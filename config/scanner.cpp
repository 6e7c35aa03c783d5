/*
 * Holds the one Scanner operation defined outside the header, which hands over the unread
 * remainder of a line.
 */
#include "config/scanner.h"

namespace lantern {

std::optional<std::string_view> Scanner::restOfLine() {
    // The preceding word has already consumed one delimiter, so "name" plus one blank gives
    // nothing, but plus two blanks an empty text.
    if (position_ >= line_.size()) {
        return std::nullopt;
    }
    std::string_view rest = line_.substr(position_);
    position_ = line_.size();
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    return rest;
}

}  // namespace lantern
