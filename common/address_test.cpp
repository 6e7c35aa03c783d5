/*
 * Table-driven tests of the address readers and the comparison. Each parse starts from an address
 * already filled with known values, so a field that parseAddress leaves alone can be told from one
 * it sets.
 */
#include "common/address.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

struct ParseCase {
    const char* text;
    std::uint32_t zone, net, node, point;
    const char* domain;  // nullptr: absent
};

TEST(ParseAddress, ReadsEveryForm) {
    // "2:123/456." needs the general reading, because the plain form wants a digit after the dot.
    // The 40-character domain is cut to 31. A zone part that does not begin with a digit leaves
    // zone at 9, as in "-1:2/3", while a net of -1 wraps to 4294967295.
    const ParseCase cases[] = {
        {"2:123/456", 2, 123, 456, 0, nullptr},
        {"2:123/456.1", 2, 123, 456, 1, nullptr},
        {"2:123/456.", 2, 123, 456, 0, nullptr},
        {"2:123/456.1@othernet", 2, 123, 456, 1, "othernet"},
        {"2:123/456@othernet", 2, 123, 456, 0, "othernet"},
        {"2:123/456@1234567890123456789012345678901234567890", 2, 123, 456, 0,
         "1234567890123456789012345678901"},
        {":123/456", 9, 123, 456, 0, nullptr},
        {"1/2:3", 1, 9, 3, 0, nullptr},
        {"-1:2/3", 9, 2, 3, 0, nullptr},
        {"1:-1/3", 1, 4294967295u, 3, 0, nullptr},
        {"99999999999:2/3", 2147483647u, 2, 3, 0, nullptr},
    };
    for (const ParseCase& c : cases) {
        NetAddress address{9, 9, 9, 9, "old"};
        parseAddress(c.text, address);
        EXPECT_EQ(address.zone, c.zone) << c.text;
        EXPECT_EQ(address.net, c.net) << c.text;
        EXPECT_EQ(address.node, c.node) << c.text;
        EXPECT_EQ(address.point, c.point) << c.text;
        EXPECT_EQ(address.domain.has_value(), c.domain != nullptr) << c.text;
        // EXPECT_EQ does not stop the test, so the domain is checked again before it is
        // dereferenced.
        if (c.domain != nullptr && address.domain) {
            EXPECT_EQ(*address.domain, c.domain) << c.text;
        }
    }
}

TEST(ParseAddress, LeavesNumbersOfNonAddressesButClearsTheDomain) {
    // These lack a colon or a slash, or have a blank at or after the end of the zone part.
    for (const char* text : {"123/456", "2:123", "2:123/456 ", "2:123/456 # x", "2 :123/456", ""}) {
        NetAddress address{1, 2, 3, 4, "old"};
        parseAddress(text, address);
        EXPECT_EQ(address.zone, 1u) << text;
        EXPECT_EQ(address.net, 2u) << text;
        EXPECT_EQ(address.node, 3u) << text;
        EXPECT_EQ(address.point, 4u) << text;
        EXPECT_FALSE(address.domain) << text;
    }
}

TEST(ReadPlainAddressNumbers, ReadsTheNumbersAndTheirLength) {
    // A length of 0 marks text that must be refused, such as a number of ten digits or a dot with
    // no digit after it. In "2:5020/1042.15 -r" the reading stops after 14 characters, before the
    // blank.
    const struct {
        const char* text;
        std::size_t length;
        AddressKey key;
    } cases[] = {
        {"2:5020/1042", 11, {2, 5020, 1042, 0}},
        {"2:5020/1042.15 -r", 14, {2, 5020, 1042, 15}},
        {"2:5020/1042@fidonet", 11, {2, 5020, 1042, 0}},
        {"123456789:987654321/12345678.99999999 x", 37, {123456789, 987654321, 12345678, 99999999}},
        {"1234567890:1/1 and more text", 0, {}},
        {"1:1/1.1234567890 and more text", 0, {}},
        {"1:1/1. and more", 0, {}},
        {"1:1/ and more", 0, {}},
        {"1/1:1 and more", 0, {}},
        {"-1:1/1 and more", 0, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        AddressKey key;
        const std::size_t length = readPlainAddressNumbers(c.text, key);
        EXPECT_EQ(length, c.length) << c.text;
        // After a refusal the key may hold the numbers read so far, so it is compared only on
        // success.
        if (c.length != 0) {
            EXPECT_EQ(key, c.key) << c.text;
        }
    }
}

TEST(CompareAddresses, CountsDifferingPartsIgnoringTheDomain) {
    NetAddress a;
    NetAddress b;
    NetAddress c;
    parseAddress("2:123/456", a);
    // An explicit point 0 equals an absent one, so a and b differ in nothing that counts; c
    // differs from a in zone and node.
    parseAddress("2:123/456.0@othernet", b);
    parseAddress("1:123/457", c);
    EXPECT_EQ(compareAddresses(a, b), 0);
    EXPECT_EQ(compareAddresses(a, c), 2);
    EXPECT_EQ(compareAddresses(NetAddress{1, 2, 3, 4, {}}, NetAddress{5, 6, 7, 8, {}}), 4);
}

}  // namespace
}  // namespace lantern
