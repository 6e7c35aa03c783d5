/*
 * Finds a likely intended keyword for a mistyped word by measuring its edit distance to each name
 * in the keyword table that is close enough in length.
 */
#include "tools/lanterncheck/suggestion.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "common/text.h"
#include "config/load.h"

namespace lantern {

namespace {

constexpr std::size_t maxDistance = 2;

// Levenshtein distance without regard to the case of A-Z.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // Two rows are enough: previous[j] is the distance from the first i - 1 characters of a to the
    // first j of b, and current is the row for i.
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    std::iota(previous.begin(), previous.end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t substitution =
                previous[j - 1] + (lowerAscii(a[i - 1]) == lowerAscii(b[j - 1]) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    // The swap has left the last finished row in previous; for an empty a it is still the starting
    // row, which gives b.size().
    return previous[b.size()];
}

}  // namespace

std::optional<std::string_view> closestKeyword(std::string_view word) {
    std::optional<std::string_view> best;
    std::size_t bestDistance = maxDistance + 1;
    for (const std::string_view keyword : keywordNames()) {
        const std::size_t lengthGap = keyword.size() > word.size() ? keyword.size() - word.size()
                                                                   : word.size() - keyword.size();
        // Each missing or extra character costs one edit, so the gap in length is a lower bound
        // for the distance.
        if (lengthGap > maxDistance) {
            continue;
        }
        const std::size_t distance = editDistance(word, keyword);
        // Distance 0 is the keyword itself, perhaps in other case, and no suggestion; the strict
        // comparison keeps the earlier keyword on a tie.
        if (distance > 0 && distance < bestDistance) {
            best = keyword;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace lantern
