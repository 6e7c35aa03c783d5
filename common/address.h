#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lantern {

// A FidoNet address zone:net/node.point@domain.
struct NetAddress {
    std::uint32_t zone = 0;
    std::uint32_t net = 0;
    std::uint32_t node = 0;
    std::uint32_t point = 0;
    std::optional<std::string> domain;  // at most 31 characters
};

// Fills address from text. A text that is not in the address form leaves the numbers as they
// were; the domain is always replaced (absent unless the text names one).
void parseAddress(std::string_view text, NetAddress& address);

// The number of parts among zone, net, node and point in which a and b differ.
int compareAddresses(const NetAddress& a, const NetAddress& b);

}  // namespace lantern
