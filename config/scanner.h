#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lantern {

inline constexpr std::string_view blankAndTab = " \t";

// Reads the words of one line from left to right. The pieces it returns stay valid as long as
// the line they were taken from.
//
// A hub's area lines hold millions of words, so the scan is defined here, where the compiler
// can fold it into its callers.
class Scanner {
  public:
    explicit Scanner(std::string_view line) : line_(line) {}

    // Skips delimiters and returns the word up to the next delimiter, which is consumed;
    // nothing when the line has no more words.
    std::optional<std::string_view> nextWord(std::string_view delimiters = blankAndTab) {
        switch (delimiters.size()) {
            case 1:
                return nextWordUntil(OneDelimiter{delimiters[0]});
            case 2:
                return nextWordUntil(TwoDelimiters{delimiters[0], delimiters[1]});
            default:
                return nextWordUntil(AnyDelimiter{delimiters});
        }
    }

    // Skips blanks and tabs and returns the rest of the line, which begins with the next word:
    // empty when there is none. The scan position stays at that word, for takeWord().
    std::string_view restFromNextWord() {
        std::size_t start = position_;
        while (start < line_.size() && (line_[start] == ' ' || line_[start] == '\t')) {
            ++start;
        }
        position_ = start;
        return line_.substr(start);
    }

    // Takes the length characters at the scan position as a word: the caller has seen that a
    // delimiter or the end of the line follows them. The delimiter is consumed.
    void takeWord(std::size_t length) {
        position_ = position_ + length == line_.size() ? line_.size() : position_ + length + 1;
    }

    // Everything after the scan position without its leading blanks and tabs: nothing when
    // nothing at all is left, an empty text when only blanks and tabs are. Nothing is left to
    // scan afterwards.
    std::optional<std::string_view> restOfLine();

  private:
    // The delimiter sets in use have one or two characters. Telling them apart once per word,
    // not once per character, keeps the scan a tight loop of direct comparisons.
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

    template <class IsDelimiter>
    std::optional<std::string_view> nextWordUntil(IsDelimiter isDelimiter) {
        std::size_t start = position_;
        while (start < line_.size() && isDelimiter(line_[start])) {
            ++start;
        }
        if (start == line_.size()) {
            position_ = start;
            return std::nullopt;
        }
        std::size_t end = start + 1;
        while (end < line_.size() && !isDelimiter(line_[end])) {
            ++end;
        }
        position_ = end == line_.size() ? end : end + 1;
        return line_.substr(start, end - start);
    }

    std::string_view line_;
    std::size_t position_ = 0;
};

}  // namespace lantern
