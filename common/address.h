#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lantern/export.h"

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

// Reads the numbers of the form almost every address has, zone:net/node[.point] with numbers of
// 1 to 9 digits, from the front of text into key; returns their length, or 0 when text does
// not begin with that form. Whatever follows them is not looked at. (Defined here: this runs
// for every area link word, inside the scan of the line.)
inline std::size_t readPlainAddressNumbers(std::string_view text, AddressKey& key);

// True when text is the plain form of readPlainAddressNumbers alone or followed by "@domain";
// its numbers are then in key and numbersEnd is the position after them.
LANTERN_EXPORT bool readPlainAddress(std::string_view text, AddressKey& key,
                                     std::size_t& numbersEnd);

inline bool readPlainAddress(std::string_view text, AddressKey& key) {
    std::size_t numbersEnd = 0;
    return readPlainAddress(text, key, numbersEnd);
}

namespace plain_address {

// Reads 1 to 9 decimal digits at text[position] and moves position past them. (The digits are
// summed in a local: a store through value could change the text, as far as the compiler
// knows, and would cost a reload of every character.)
inline bool readNumber(std::string_view text, std::size_t& position, std::uint32_t& value) {
    constexpr std::size_t maxDigits = 9;
    std::size_t i = position;
    std::uint32_t number = 0;
    for (; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        if (digit > 9) {
            break;
        }
        number = number * 10 + digit;
    }
    const bool read = i != position && i - position <= maxDigits;
    position = i;
    value = number;
    return read;
}

inline bool readSeparator(std::string_view text, std::size_t& i, char separator) {
    if (i < text.size() && text[i] == separator) {
        ++i;
        return true;
    }
    return false;
}

}  // namespace plain_address

inline std::size_t readPlainAddressNumbers(std::string_view text, AddressKey& key) {
    using plain_address::readNumber;
    using plain_address::readSeparator;
    std::size_t i = 0;
    key.point = 0;
    if (!readNumber(text, i, key.zone) || !readSeparator(text, i, ':') ||
        !readNumber(text, i, key.net) || !readSeparator(text, i, '/') ||
        !readNumber(text, i, key.node)) {
        return 0;
    }
    if (readSeparator(text, i, '.') && !readNumber(text, i, key.point)) {
        return 0;
    }
    return i;
}

// Fills address from text. A text that is not in the address form leaves the numbers as they
// were; the domain is always replaced (absent unless the text names one).
LANTERN_EXPORT void parseAddress(std::string_view text, NetAddress& address);

// The number of parts among zone, net, node and point in which a and b differ.
LANTERN_EXPORT int compareAddresses(const NetAddress& a, const NetAddress& b);

}  // namespace lantern
