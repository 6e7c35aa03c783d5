#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "common/address.h"

namespace lantern {

// The first position, in table order, of each address of a table (zone, net, node and point;
// the domain does not count). It covers the first positions of the table, which must no longer
// change; extendTo() takes in more of them as the table grows.
class AddressIndex {
public:
    template <class AddressAt>
    void extendTo(std::size_t count, AddressAt addressAt) {
        for (; indexed_ < count; ++indexed_) {
            first_.try_emplace(keyOf(addressAt(indexed_)), indexed_);
        }
    }

    std::optional<std::size_t> find(const NetAddress& address) const {
        const auto found = first_.find(keyOf(address));
        if (found == first_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

private:
    struct Key {
        std::uint32_t zone, net, node, point;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            std::uint64_t h = key.zone;
            h = h * 0x9E3779B97F4A7C15ull + key.net;
            h = h * 0x9E3779B97F4A7C15ull + key.node;
            h = h * 0x9E3779B97F4A7C15ull + key.point;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    static Key keyOf(const NetAddress& address) {
        return Key{address.zone, address.net, address.node, address.point};
    }

    std::unordered_map<Key, std::size_t, KeyHash> first_;
    std::size_t indexed_ = 0;
};

}  // namespace lantern
