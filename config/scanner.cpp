#include "config/scanner.h"

namespace lantern {

namespace {

// The delimiter sets in use have one or two characters. Telling them apart once per word, not
// once per character, keeps the scan a tight loop of direct comparisons.
struct OneDelimiter {
    char c;
    bool operator()(char x) const { return x == c; }
};

struct TwoDelimiters {
    char c, d;
    bool operator()(char x) const { return x == c || x == d; }
};

struct AnyDelimiter {
    std::string_view set;
    bool operator()(char x) const { return set.find(x) != std::string_view::npos; }
};

// The word from position on: its start after the delimiters there, and its end.
struct WordBounds {
    std::size_t start;
    std::size_t end;
};

template <class IsDelimiter>
WordBounds findWord(std::string_view line, std::size_t position, IsDelimiter isDelimiter) {
    while (position < line.size() && isDelimiter(line[position])) {
        ++position;
    }
    std::size_t end = position;
    while (end < line.size() && !isDelimiter(line[end])) {
        ++end;
    }
    return {position, end};
}

WordBounds findWord(std::string_view line, std::size_t position, std::string_view delimiters) {
    switch (delimiters.size()) {
        case 1:
            return findWord(line, position, OneDelimiter{delimiters[0]});
        case 2:
            return findWord(line, position, TwoDelimiters{delimiters[0], delimiters[1]});
        default:
            return findWord(line, position, AnyDelimiter{delimiters});
    }
}

}  // namespace

std::optional<std::string_view> Scanner::nextWord(std::string_view delimiters) {
    const WordBounds word = findWord(line_, position_, delimiters);
    if (word.start == line_.size()) {
        position_ = word.start;
        return std::nullopt;
    }
    position_ = word.end == line_.size() ? word.end : word.end + 1;
    return line_.substr(word.start, word.end - word.start);
}

std::optional<std::string_view> Scanner::restOfLine() {
    if (position_ >= line_.size()) {
        return std::nullopt;
    }
    std::string_view rest = line_.substr(position_);
    position_ = line_.size();
    const TwoDelimiters blankOrTab{' ', '\t'};
    while (!rest.empty() && blankOrTab(rest.front())) {
        rest.remove_prefix(1);
    }
    return rest;
}

}  // namespace lantern
