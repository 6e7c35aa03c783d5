#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

// Whole lines of a text replaced by others: the bytes [offset, offset + length) of the old
// text, which begin a line and end after a line end (or at the end of the text), give way to
// text, which is empty or ends likewise.
struct Splice {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::string text;
};

// The splices in order, those that touch made one; and when they remove the last lines of a text
// that ends without a line end, the line before them gives up its line end, so that the text
// still ends without one.
std::vector<Splice> settled(std::string_view text, std::vector<Splice> splices);

// The text with the splices, which are in order and do not overlap, made.
std::string spliced(std::string_view text, const std::vector<Splice>& splices);

// How a line appears in a diff, its line end included.
using ShownLine = std::function<std::string(std::string_view line)>;

// The splices as a unified diff of the file name, with three lines of context, labelled
// a/NAME and b/NAME; every line goes through shown.
std::string unifiedDiff(const std::string& name, std::string_view text,
                        const std::vector<Splice>& splices, const ShownLine& shown);

}  // namespace lantern
