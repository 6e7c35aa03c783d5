/*
 * Replaces whole lines of a text, addressed by byte offsets into the old text, and renders the
 * same replacements as a unified diff. settled brings a list of splices into the form the other
 * two functions rely on: sorted, with touching ones joined. spliced and unifiedDiff then walk that
 * list from front to back against the unchanged old text. The lines of the diff stay views into
 * text and splices until they are written out.
 */
#include "config/splice.h"

#include <algorithm>
#include <cstddef>

namespace lantern {

namespace {

constexpr std::size_t contextLines = 3;

// The lines of text, each with its line end.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        const std::size_t length = feed == std::string_view::npos ? text.size() : feed + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// One splice in lines: old lines [first, first + oldLines.size()) become newLines.
struct LineChange {
    std::size_t first = 0;
    std::vector<std::string_view> oldLines;
    std::vector<std::string_view> newLines;
};

// "-START,COUNT" as diff writes it: the count left out when it is 1, and an empty range
// numbered by the line before it.
std::string range(char sign, std::size_t first, std::size_t count) {
    // first counts from 0, hence the + 1: ('-', 4, 3) gives "-5,3" and ('+', 4, 1) gives "+5". An
    // empty range at the start, ('-', 0, 0), gives "-0,0".
    std::string text(1, sign);
    text += std::to_string(count == 0 ? first : first + 1);
    if (count != 1) {
        text += ',' + std::to_string(count);
    }
    return text;
}

void appendLine(std::string& diff, char sign, std::string_view line, const ShownLine& shown) {
    diff += sign;
    diff += shown(line);
    // The test is on line itself, not on what shown made of it; the first \n added here closes the
    // unended line.
    if (line.empty() || line.back() != '\n') {
        diff += "\n\\ No newline at end of file\n";
    }
}

}  // namespace

std::vector<Splice> settled(std::string_view text, std::vector<Splice> splices) {
    std::sort(splices.begin(), splices.end(),
              [](const Splice& a, const Splice& b) { return a.offset < b.offset; });
    std::vector<Splice> joined;
    for (Splice& splice : splices) {
        // [0, 5) and [5, 8) touch, so they become [0, 8) with both texts in turn; a kept byte
        // between them would keep them apart.
        if (!joined.empty() && splice.offset <= joined.back().offset + joined.back().length) {
            joined.back().length = splice.offset + splice.length - joined.back().offset;
            joined.back().text += splice.text;
        } else {
            joined.push_back(std::move(splice));
        }
    }
    if (joined.empty() || text.empty() || text.back() == '\n') {
        return joined;
    }
    Splice& last = joined.back();
    // Only a pure removal that reaches the end and has a line before it goes on; new text there
    // brings its own ending.
    if (last.offset == 0 || last.offset + last.length != text.size() || !last.text.empty()) {
        return joined;
    }
    // The line before: from after the line end before it, up to its own line end.
    const std::string_view before = text.substr(0, last.offset);
    // When "a\nb\nc" loses its "c" at offset 4, lineEnd is 3, feed 1 and start 2, so the splice
    // becomes offset 2, length 3, text "b", and the result is "a\nb". An earlier splice ends
    // before last.offset and on a line boundary, so the widened one cannot overlap it.
    const std::size_t lineEnd = before.size() - (before.ends_with("\r\n") ? 2 : 1);
    const std::size_t feed = before.rfind('\n', lineEnd == 0 ? 0 : lineEnd - 1);
    const std::size_t start = lineEnd == 0 || feed == std::string_view::npos ? 0 : feed + 1;
    last.length += last.offset - start;
    last.text = std::string(text.substr(start, lineEnd - start));
    last.offset = start;
    return joined;
}

std::string spliced(std::string_view text, const std::vector<Splice>& splices) {
    std::string result;
    result.reserve(text.size() + 256);
    std::uint64_t position = 0;
    for (const Splice& splice : splices) {
        // position is an offset in the old text, like those of the splices. If they were out of
        // order or overlapped, the unsigned difference would wrap.
        result.append(text.substr(position, splice.offset - position));
        result += splice.text;
        position = splice.offset + splice.length;
    }
    result.append(text.substr(position));
    return result;
}

std::string unifiedDiff(const std::string& name, std::string_view text,
                        const std::vector<Splice>& splices, const ShownLine& shown) {
    if (splices.empty()) {
        return {};
    }
    const std::vector<std::string_view> lines = linesOf(text);
    std::vector<LineChange> changes;
    std::size_t line = 0;
    std::uint64_t counted = 0;
    for (const Splice& splice : splices) {
        // Counts just the line ends since the previous splice, which makes line the 0-based index
        // of the old line where this one begins.
        line += static_cast<std::size_t>(
            std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                       text.begin() + static_cast<std::ptrdiff_t>(splice.offset), '\n'));
        counted = splice.offset;
        changes.push_back(
            {line, linesOf(text.substr(splice.offset, splice.length)), linesOf(splice.text)});
    }
    std::string diff = "--- a/" + name + "\n+++ b/" + name + "\n";
    std::ptrdiff_t shift = 0;  // new line numbers less old ones, before the hunk
    for (std::size_t begin = 0; begin < changes.size();) {
        // Changes whose contexts touch share a hunk.
        std::size_t end = begin + 1;
        while (end < changes.size() && changes[end].first <= changes[end - 1].first +
                                                                 changes[end - 1].oldLines.size() +
                                                                 2 * contextLines) {
            ++end;
        }
        const std::size_t first =
            changes[begin].first - std::min(changes[begin].first, contextLines);
        const std::size_t lastChanged = changes[end - 1].first + changes[end - 1].oldLines.size();
        const std::size_t last = std::min(lines.size(), lastChanged + contextLines);
        std::string body;
        std::size_t oldCount = 0;
        std::size_t newCount = 0;
        std::size_t at = first;
        std::ptrdiff_t growth = 0;
        for (std::size_t i = begin; i < end; ++i) {
            for (; at < changes[i].first; ++at, ++oldCount, ++newCount) {
                appendLine(body, ' ', lines[at], shown);
            }
            for (const std::string_view removed : changes[i].oldLines) {
                appendLine(body, '-', removed, shown);
            }
            for (const std::string_view added : changes[i].newLines) {
                appendLine(body, '+', added, shown);
            }
            at += changes[i].oldLines.size();
            oldCount += changes[i].oldLines.size();
            newCount += changes[i].newLines.size();
            growth += static_cast<std::ptrdiff_t>(changes[i].newLines.size()) -
                      static_cast<std::ptrdiff_t>(changes[i].oldLines.size());
        }
        for (; at < last; ++at, ++oldCount, ++newCount) {
            appendLine(body, ' ', lines[at], shown);
        }
        // shift still leaves out this hunk's own growth: after a hunk that adds two lines, one
        // whose first is 20 is headed -21 and +23.
        const auto newFirst = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(first) + shift);
        diff += "@@ " + range('-', first, oldCount) + ' ' + range('+', newFirst, newCount) +
                " @@\n" + body;
        shift += growth;
        begin = end;
    }
    return diff;
}

}  // namespace lantern
