#pragma once

#include <cstddef>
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

// The parts of an address that identify it: zone, net, node and point (not the domain).
struct AddressKey {
    std::uint32_t zone = 0, net = 0, node = 0, point = 0;
    bool operator==(const AddressKey&) const = default;

    static AddressKey of(const NetAddress& address) {
        return AddressKey{address.zone, address.net, address.node, address.point};
    }
};

// Reads the form almost every address has, zone:net/node[.point] with numbers of 1 to 9 digits,
// into key in one pass; true when the text is that form, alone or followed by "@domain".
// numbersEnd is then the position after the numbers. (A result through references, not an
// optional: this runs for every area link word.)
bool readPlainAddress(std::string_view text, AddressKey& key, std::size_t& numbersEnd);

inline bool readPlainAddress(std::string_view text, AddressKey& key) {
    std::size_t numbersEnd = 0;
    return readPlainAddress(text, key, numbersEnd);
}

// Fills address from text. A text that is not in the address form leaves the numbers as they
// were; the domain is always replaced (absent unless the text names one).
void parseAddress(std::string_view text, NetAddress& address);

// The number of parts among zone, net, node and point in which a and b differ.
int compareAddresses(const NetAddress& a, const NetAddress& b);

}  // namespace lantern
