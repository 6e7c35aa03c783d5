#include "config/scanner.h"

namespace lantern {

std::optional<std::string_view> Scanner::nextWord(std::string_view delimiters) {
    const std::size_t start = line_.find_first_not_of(delimiters, position_);
    if (start == std::string_view::npos) {
        position_ = line_.size();
        return std::nullopt;
    }
    const std::size_t end = line_.find_first_of(delimiters, start);
    if (end == std::string_view::npos) {
        position_ = line_.size();
        return line_.substr(start);
    }
    position_ = end + 1;
    return line_.substr(start, end - start);
}

std::optional<std::string_view> Scanner::restOfLine() {
    if (position_ >= line_.size()) {
        return std::nullopt;
    }
    std::string_view rest = line_.substr(position_);
    position_ = line_.size();
    rest.remove_prefix(std::min(rest.find_first_not_of(blankAndTab), rest.size()));
    return rest;
}

}  // namespace lantern
