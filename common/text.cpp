#include "common/text.h"

#include "platform/environment.h"

namespace lantern {

void trimLeading(std::string& text, std::string_view set) {
    text.erase(0, std::min(text.find_first_not_of(set), text.size()));
}

void lowerCaseInPlace(std::string& text) {
    for (char& c : text) {
        c = lowerAscii(c);
    }
}

std::string lowerCased(std::string text) {
    lowerCaseInPlace(text);
    return text;
}

void expandHomeDir(std::string& text) {
    if (text.empty() || text[0] != '~') {
        return;
    }
    if (text.size() > 1 && text[1] != '/' && text[1] != '\\') {
        return;
    }
    const auto home = platform::environmentVariable("HOME");
    if (!home) {
        return;
    }
    text.replace(0, 1, *home);
}

namespace {

// A '*' is a wildcard unless it directly follows a wildcard '*', which makes it a literal:
// within a run of stars, the first, third, ... are wildcards.
bool isWildcardStar(std::string_view pattern, std::size_t position) {
    if (pattern[position] != '*') {
        return false;
    }
    std::size_t starsBefore = 0;
    while (starsBefore < position && pattern[position - starsBefore - 1] == '*') {
        ++starsBefore;
    }
    return starsBefore % 2 == 0;
}

}  // namespace

// Matching with one point of return (the last wildcard) takes linear time for a fixed pattern
// and gives the same answers as trying every position after each star.
bool matchPattern(std::string_view text, std::string_view pattern) {
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starAnchor = std::string_view::npos;
    std::size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && isWildcardStar(pattern, p)) {
            starAnchor = ++p;
            starText = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starAnchor != std::string_view::npos) {
            p = starAnchor;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && isWildcardStar(pattern, p)) {
        ++p;
    }
    return p == pattern.size();
}

bool directoryExists(std::string_view path, platform::FileSystem& fileSystem) {
    return fileSystem.directoryExists(path);
}

}  // namespace lantern
