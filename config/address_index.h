#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/address.h"

namespace lantern {

// The first position, in table order, of each address of a table (zone, net, node and point;
// the domain does not count). It covers the first positions of the table, which must no longer
// change; extendTo() takes in more of them as the table grows.
//
// A hub's configuration looks up millions of area links, so this is a flat table with open
// addressing: one probe is usually one cache line, and no division picks the slot. The table is
// up to three quarters full: a hub's few thousand links then take 160 KB, which stays in the
// cache beside the line being read, where a table half as full would not.
class AddressIndex {
  public:
    template <class AddressAt>
    void extendTo(std::size_t count, AddressAt addressAt) {
        for (; indexed_ < count; ++indexed_) {
            insertFirst(AddressKey::of(addressAt(indexed_)), indexed_);
        }
    }

    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // The first position of key, or none.
    std::size_t firstPosition(const AddressKey& key) const {
        if (slots_.empty()) {
            return none;
        }
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.positionPlusOne == 0) {
                return none;
            }
            if (slot.key == key) {
                return slot.positionPlusOne - 1;
            }
        }
    }

  private:
    // 20 bytes, so that a hub's few thousand links take little cache.
    struct Slot {
        AddressKey key;
        std::uint32_t positionPlusOne = 0;  // 0: an empty slot
    };

    // Fibonacci hashing: the high bits of the product are well mixed.
    std::size_t slotOf(const AddressKey& key) const {
        std::uint64_t h = (std::uint64_t{key.zone} << 32 | key.net) * 0x9E3779B97F4A7C15ull;
        h ^= (std::uint64_t{key.node} << 32 | key.point) + (h >> 29);
        h *= 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h >> 32) & mask_;
    }

    // Keeps the earlier position when the address is already there.
    void insertFirst(const AddressKey& key, std::size_t position) {
        if ((used_ + 1) * 4 > slots_.size() * 3) {
            grow();
        }
        std::size_t i = slotOf(key);
        for (; slots_[i].positionPlusOne != 0; i = (i + 1) & mask_) {
            if (slots_[i].key == key) {
                return;
            }
        }
        slots_[i] = Slot{key, static_cast<std::uint32_t>(position + 1)};
        ++used_;
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.positionPlusOne != 0) {
                std::size_t i = slotOf(slot.key);
                while (slots_[i].positionPlusOne != 0) {
                    i = (i + 1) & mask_;
                }
                slots_[i] = slot;
            }
        }
    }

    std::vector<Slot> slots_;  // a power of two of them, at most three quarters used
    std::size_t mask_ = 0;     // slots_.size() - 1, kept: the size is no power of two in bytes
    std::size_t used_ = 0;
    std::size_t indexed_ = 0;
};

}  // namespace lantern
