// parseAddress and matchPattern on arbitrary bytes. Besides the sanitizers, the results are
// checked against readings by the book: parseAddress against its rules step by step, whatever
// shortcuts the library takes; the two patterns that recognise link addresses against plain
// searches; and, for short inputs of the form pattern NUL text, matchPattern against trying
// every position after each star (remembered, so that it ends quickly).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include "common/address.h"
#include "common/text.h"

namespace {

using lantern::matchPattern;
using lantern::NetAddress;
using lantern::parseAddress;

// Aborts whether or not NDEBUG is defined, which assert would not; the fuzzer reports the abort as
// a crash.
void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// True when the characters occur in text in this order, each after the one before.
bool holdsInOrder(std::string_view text, std::string_view characters) {
    std::size_t from = 0;
    for (char c : characters) {
        // The earliest place leaves the most text for the characters still to come, so no later
        // one has to be tried.
        const std::size_t found = text.find(c, from);
        if (found == std::string_view::npos) {
            return false;
        }
        from = found + 1;
    }
    return true;
}

// Matches by trying every position, with the answer for each pair of text position t and pattern
// position p kept in known_: -1 for not yet tried, then 0 or 1. The characters behind both views
// must outlive the matcher.
class BookMatcher {
  public:
    BookMatcher(std::string_view text, std::string_view pattern)
        : text_(text), pattern_(pattern), known_((text.size() + 1) * (pattern.size() + 1), -1) {}

    bool matches() { return match(0, 0); }

  private:
    bool match(std::size_t t, std::size_t p) {
        // The reference stays good through the recursion because known_ is never resized. Each
        // deeper call has a larger t and p, so none comes back to this pair.
        signed char& known = known_[t * (pattern_.size() + 1) + p];
        if (known < 0) {
            known = matchUnknown(t, p) ? 1 : 0;
        }
        return known == 1;
    }

    bool matchUnknown(std::size_t t, std::size_t p) {
        if (p == pattern_.size()) {
            return t == text_.size();
        }
        if (pattern_[p] == '*') {
            if (p + 1 == pattern_.size()) {
                return true;
            }
            // A star and the character after it are consumed together, hence p + 2: for "*:b" on
            // "a:b" the colon is found at 1 and match(2, 2) compares the b. In "**" the second
            // star is therefore a plain character to be found in the text.
            const char anchor = pattern_[p + 1];
            for (std::size_t i = t; i < text_.size(); ++i) {
                if ((anchor == '?' || text_[i] == anchor) && match(i + 1, p + 2)) {
                    return true;
                }
            }
            return false;
        }
        if (t == text_.size()) {
            return false;
        }
        return (pattern_[p] == '?' || pattern_[p] == text_[t]) && match(t + 1, p + 1);
    }

    std::string_view text_;
    std::string_view pattern_;
    std::vector<signed char> known_;
};

// The leading digits after white space and a sign, as a 32-bit integer; beyond its range the
// value stays at the nearest end, as the library keeps it.
std::uint32_t bookPartValue(std::string_view part) {
    std::size_t i = part.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string_view::npos) {
        return 0;
    }
    const bool negative = part[i] == '-';
    if (part[i] == '-' || part[i] == '+') {
        ++i;
    }
    // This is 2147483648, the magnitude of the smallest 32-bit value. Capping at each digit keeps
    // value from overflowing however long the part is; "-1" ends as 4294967295 and "9999999999" as
    // 2147483647.
    constexpr std::int64_t beyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
        value = std::min(value * 10 + (part[i] - '0'), beyond);
    }
    value = negative ? -value : std::min(value, beyond - 1);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

std::string bookDomain(std::string_view text) {
    return std::string(text.substr(0, 31));
}

// "2:240/5.1@fido" gives zone 2, net 240, node 5, point 1 and domain fido. The domain is cleared
// first in every case, while the other fields keep their old values where the reading ends before
// reaching them.
void bookParseAddress(std::string_view text, NetAddress& address) {
    address.domain.reset();
    if (text.find(':') == std::string_view::npos || text.find('/') == std::string_view::npos) {
        return;
    }
    const std::size_t zoneEnd = text.find_first_of(": ");
    const std::string_view zonePart = text.substr(0, zoneEnd);
    if (!zonePart.empty() && zonePart[0] >= '0' && zonePart[0] <= '9') {
        // A space from here on ends the reading only when the zone starts with a digit; otherwise
        // the old zone stays and the rest is still read.
        if (text.find(' ', zoneEnd) != std::string_view::npos) {
            return;
        }
        address.zone = bookPartValue(zonePart);
    }
    std::string_view rest = text.substr(zoneEnd + 1);
    // The slash may stand before the colon: "1/2:3" leaves none in rest, so net is kept and 3 is
    // the node.
    if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
        address.net = bookPartValue(rest.substr(0, slash));
        rest = rest.substr(slash + 1);
    }
    const std::size_t nodeEnd = rest.find_first_of(".@");
    address.node = bookPartValue(rest.substr(0, nodeEnd));
    address.point = 0;
    if (nodeEnd == std::string_view::npos) {
        return;
    }
    rest = rest.substr(nodeEnd);
    if (rest[0] == '.') {
        rest = rest.substr(1);
        const std::size_t at = rest.find('@');
        address.point = bookPartValue(rest.substr(0, at));
        if (at == std::string_view::npos) {
            return;
        }
        rest = rest.substr(at);
    }
    address.domain = bookDomain(rest.substr(1));
}

bool sameAddress(const NetAddress& a, const NetAddress& b) {
    return a.zone == b.zone && a.net == b.net && a.node == b.node && a.point == b.point &&
           a.domain == b.domain;
}

void checkParseAddress(std::string_view text) {
    NetAddress address;
    // Distinct starting values, the same for both readings, show up a field that one sets and the
    // other leaves alone.
    address.zone = 11;
    address.net = 22;
    address.node = 33;
    address.point = 44;
    address.domain = "before";
    NetAddress byTheBook = address;
    parseAddress(text, address);
    bookParseAddress(text, byTheBook);
    require(sameAddress(address, byTheBook));
    require(lantern::compareAddresses(address, byTheBook) == 0);
}

void checkAgainstBook(std::string_view input) {
    // These limits keep known_ to 257 * 25 = 6425 entries at most.
    constexpr std::size_t longestPattern = 24;
    constexpr std::size_t longestText = 256;
    const std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) {
        return;
    }
    const std::string_view pattern = input.substr(0, nul);
    const std::string_view text = input.substr(nul + 1);
    if (pattern.size() <= longestPattern && text.size() <= longestText) {
        require(matchPattern(text, pattern) == BookMatcher(text, pattern).matches());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkParseAddress(input);
    // The last star takes whatever follows, so these patterns ask just for their literal
    // characters in order.
    require(matchPattern(input, "*:*/*") == holdsInOrder(input, ":/"));
    require(matchPattern(input, "*:*/*.*") == holdsInOrder(input, ":/."));
    checkAgainstBook(input);
    return 0;
}
