#include "config/scanner.h"

namespace lantern {

namespace {

// The delimiter sets in use have one or two characters; comparing them directly is much
// cheaper than a library search for every character of a line.
bool isDelimiter(char c, std::string_view delimiters) {
    switch (delimiters.size()) {
        case 1:
            return c == delimiters[0];
        case 2:
            return c == delimiters[0] || c == delimiters[1];
        default:
            return delimiters.find(c) != std::string_view::npos;
    }
}

std::size_t skipDelimiters(std::string_view line, std::size_t position, std::string_view delimiters) {
    while (position < line.size() && isDelimiter(line[position], delimiters)) {
        ++position;
    }
    return position;
}

std::size_t findDelimiter(std::string_view line, std::size_t position, std::string_view delimiters) {
    while (position < line.size() && !isDelimiter(line[position], delimiters)) {
        ++position;
    }
    return position;
}

}  // namespace

std::optional<std::string_view> Scanner::nextWord(std::string_view delimiters) {
    const std::size_t start = skipDelimiters(line_, position_, delimiters);
    if (start == line_.size()) {
        position_ = start;
        return std::nullopt;
    }
    const std::size_t end = findDelimiter(line_, start, delimiters);
    position_ = end == line_.size() ? end : end + 1;
    return line_.substr(start, end - start);
}

std::optional<std::string_view> Scanner::restOfLine() {
    if (position_ >= line_.size()) {
        return std::nullopt;
    }
    std::string_view rest = line_.substr(position_);
    position_ = line_.size();
    rest.remove_prefix(skipDelimiters(rest, 0, blankAndTab));
    return rest;
}

}  // namespace lantern
