// parseAddress and matchPattern on arbitrary bytes. Besides the sanitizers, the results are
// checked: against plain searches for the two patterns that recognise link addresses, and, for
// short inputs of the form pattern NUL text, against matching by the book (trying every
// position after each star, remembered so that it ends quickly).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "common/address.h"
#include "common/text.h"

namespace {

using lantern::matchPattern;
using lantern::NetAddress;
using lantern::parseAddress;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// True when the characters occur in text in this order, each after the one before.
bool holdsInOrder(std::string_view text, std::string_view characters) {
    std::size_t from = 0;
    for (char c : characters) {
        const std::size_t found = text.find(c, from);
        if (found == std::string_view::npos) {
            return false;
        }
        from = found + 1;
    }
    return true;
}

class BookMatcher {
  public:
    BookMatcher(std::string_view text, std::string_view pattern)
        : text_(text), pattern_(pattern), known_((text.size() + 1) * (pattern.size() + 1), -1) {}

    bool matches() { return match(0, 0); }

  private:
    bool match(std::size_t t, std::size_t p) {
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

void checkParseAddress(std::string_view text) {
    NetAddress address;
    address.zone = 11;
    address.net = 22;
    address.node = 33;
    address.point = 44;
    address.domain = "before";
    parseAddress(text, address);
    require(!address.domain || address.domain->size() <= 31);
    if (text.find(':') == std::string_view::npos || text.find('/') == std::string_view::npos) {
        require(address.zone == 11 && address.net == 22 && address.node == 33 &&
                address.point == 44 && !address.domain);
    }
    require(lantern::compareAddresses(address, address) == 0);
}

void checkAgainstBook(std::string_view input) {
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
    require(matchPattern(input, "*:*/*") == holdsInOrder(input, ":/"));
    require(matchPattern(input, "*:*/*.*") == holdsInOrder(input, ":/."));
    checkAgainstBook(input);
    return 0;
}
