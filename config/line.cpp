/*
 * Cuts a configuration line down to its statement text and drops the unread rest of an overlong
 * one. The two trimming functions return views into their argument, so the caller's buffer must
 * outlive the result.
 */
#include "config/line.h"

namespace lantern {

namespace {

bool isLeadingFill(char c) {
    return c == ' ' || c == '\t' || c == '\xFE';
}

bool isTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::size_t skipRestOfLine(platform::File& file) {
    // Pieces small enough to lie in the file's buffer are never gathered.
    constexpr std::size_t pieceSize = 4096;
    std::size_t skipped = 0;
    while (const std::optional<std::string_view> piece = file.readLine(pieceSize)) {
        skipped += piece->size();
        if (piece->back() == '\n') {
            break;
        }
    }
    return skipped;
}

std::string_view trimConfigLine(std::string_view line) {
    std::size_t first = 0;
    while (first < line.size() && isLeadingFill(line[first])) {
        ++first;
    }
    std::size_t end = line.size();
    // Stopping at first + 1 keeps a lone "\r", which is trailing space but no leading fill.
    while (end > first + 1 && isTrailingSpace(line[end - 1])) {
        --end;
    }
    return line.substr(first, end - first);
}

std::string_view stripComment(std::string_view line) {
    const std::size_t hash = line.find('#');
    if (hash == 0) {
        return {};
    }
    // hash is at least 1 here, so the byte before it exists.
    if (hash != std::string_view::npos && line[hash - 1] == ' ') {
        return line.substr(0, hash);
    }
    return line;
}

}  // namespace lantern
