/*
 * Turns address text into zone, net, node, point and domain by two readings. parseAddress first
 * drops the old domain, then tries the one-pass plain form, and falls back to a looser reading
 * that accepts signs, white space and missing parts. In the looser reading a part that is not
 * found keeps the number the caller passed in, except the point, which becomes 0.
 */
#include "common/address.h"

#include <cstdint>
#include <limits>

namespace lantern {

namespace {

constexpr std::size_t maxDomainLength = 31;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of the leading digits, after white space and one sign, as a 32-bit integer
// (clamped to its range); 0 when there are none.
std::uint32_t partValue(std::string_view part) {
    std::size_t i = 0;
    while (i < part.size() && isSpace(part[i])) {
        ++i;
    }
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-')) {
        negative = part[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    // One more than the largest 32-bit integer, so that -2147483648 can still be reached; positive
    // values are cut to limit - 1 below. Clamping at each digit also keeps the 64-bit sum from
    // overflowing on long input: "99999999999" ends as 2147483647, and "-1" as 4294967295.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < part.size() && isDigit(part[i]); ++i) {
        value = std::min(value * 10 + (part[i] - '0'), limit);
    }
    value = negative ? -value : std::min<std::int64_t>(value, limit - 1);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

std::string domainOf(std::string_view text) {
    return std::string(text.substr(0, maxDomainLength));
}

// The general reading treats a blank anywhere specially, so only a text without one may take
// the one-pass reading of the plain form.
bool readPlainAddressWithDomain(std::string_view text, NetAddress& address) {
    // A failed try may leave some numbers in key; reading into a local keeps them out of address.
    AddressKey key;
    std::size_t numbersEnd = 0;
    if (text.find(' ') != std::string_view::npos || !readPlainAddress(text, key, numbersEnd)) {
        return false;
    }
    address.zone = key.zone;
    address.net = key.net;
    address.node = key.node;
    address.point = key.point;
    // Here the character at numbersEnd is '@', so a text ending in it gives an empty domain, not
    // an absent one.
    if (numbersEnd != text.size()) {
        address.domain = domainOf(text.substr(numbersEnd + 1));
    }
    return true;
}

}  // namespace

bool readPlainAddress(std::string_view text, AddressKey& key, std::size_t& numbersEnd) {
    numbersEnd = readPlainAddressNumbers(text, key);
    return numbersEnd != 0 && (numbersEnd == text.size() || text[numbersEnd] == '@');
}

void parseAddress(std::string_view text, NetAddress& address) {
    address.domain.reset();
    if (readPlainAddressWithDomain(text, address)) {
        return;
    }
    if (text.find(':') == std::string_view::npos || text.find('/') == std::string_view::npos) {
        return;
    }
    // A missing blank gives npos, the largest value, so min still picks the colon. For "2
    // :123/456" the zone part is "2", and the blank found from there on rejects the text before
    // any number is stored.
    const std::size_t zoneEnd = std::min(text.find(':'), text.find(' '));
    const std::string_view zonePart = text.substr(0, zoneEnd);
    if (!zonePart.empty() && isDigit(zonePart[0])) {
        if (text.find(' ', zoneEnd) != std::string_view::npos) {
            return;
        }
        address.zone = partValue(zonePart);
    }
    std::string_view rest = text.substr(zoneEnd + 1);

    // In "1/2:3" the only slash lies before the colon, so net is kept and 3 becomes the node.
    if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
        address.net = partValue(rest.substr(0, slash));
        rest.remove_prefix(slash + 1);
    }
    const std::size_t nodeEnd = rest.find_first_of(".@");
    address.node = partValue(rest.substr(0, nodeEnd));
    address.point = 0;
    if (nodeEnd == std::string_view::npos) {
        return;
    }
    if (rest[nodeEnd] == '.') {
        rest.remove_prefix(nodeEnd + 1);
        const std::size_t at = rest.find('@');
        address.point = partValue(rest.substr(0, at));
        if (at != std::string_view::npos) {
            address.domain = domainOf(rest.substr(at + 1));
        }
        return;
    }
    address.domain = domainOf(rest.substr(nodeEnd + 1));
}

int compareAddresses(const NetAddress& a, const NetAddress& b) {
    return (a.zone != b.zone) + (a.net != b.net) + (a.node != b.node) + (a.point != b.point);
}

}  // namespace lantern
