#include "config/lookups.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "config/address_index.h"
#include "config/links.h"

namespace lantern {

namespace {

constexpr std::uint64_t everyByte = 0x0101010101010101ull;

// The eight bytes of word with A-Z in lower case, all at once: a byte gets 0x20 when its own
// high bit is clear and its low seven bits lie between 'A' and 'Z'.
constexpr std::uint64_t lowered(std::uint64_t word) {
    const std::uint64_t heptets = word & (0x7F * everyByte);
    const std::uint64_t aboveZ = heptets + (0x7F - 'Z') * everyByte;
    const std::uint64_t atLeastA = heptets + (0x80 - 'A') * everyByte;
    const std::uint64_t upper = atLeastA & ~aboveZ & ~word & (0x80 * everyByte);
    return word | upper >> 2;
}
static_assert(lowered(0x415A5B40617A7BC1ull) == 0x617A5B40617A7BC1ull);

// The bytes of text from position on, at most eight of them, as one word (zero beyond the end).
std::uint64_t wordAt(std::string_view text, std::size_t position) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + position, std::min<std::size_t>(8, text.size() - position));
    return word;
}

// A hash of the name as it is stored, that is with A-Z in lower case, taken a word at a time.
std::uint64_t hashOfLowered(std::string_view name) {
    std::uint64_t hash = name.size() * 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < name.size(); i += 8) {
        hash = (hash ^ lowered(wordAt(name, i))) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
    }
    return hash;
}

// An area name matches the name looked for when they are equal after A-Z of the name looked for
// are lowered (the stored names are in lower case already).
bool matches(std::string_view stored, std::string_view wanted) {
    if (stored.size() != wanted.size()) {
        return false;
    }
    for (std::size_t i = 0; i < stored.size(); i += 8) {
        if (wordAt(stored, i) != lowered(wordAt(wanted, i))) {
            return false;
        }
    }
    return true;
}

// The areas by name: open addressing over a flat table of slots of one cache line each, which
// keep the first area of each name. A slot holds a name of up to 48 characters itself, so that
// a probe for a name of that length reads one line of memory and no other.
class AreaNameIndex {
  public:
    // Room for count areas, at most four fifths full.
    void reserve(std::size_t count) { slots_.assign(std::bit_ceil(count + count / 4 + 1), Slot{}); }

    void insertFirst(const Area& area) {
        if (!area.areaName) {
            return;
        }
        const std::string_view name = *area.areaName;
        const std::uint64_t hash = hashOfLowered(name);
        for (std::size_t i = slotOf(hash);; i = (i + 1) & mask()) {
            Slot& slot = slots_[i];
            if (slot.area == nullptr) {
                slot.fill(static_cast<std::uint32_t>(hash), name, area);
                return;
            }
            if (slot.hash == static_cast<std::uint32_t>(hash) && *slot.area->areaName == name) {
                return;
            }
        }
    }

    const Area* find(std::string_view name) const {
        const std::uint64_t hash = hashOfLowered(name);
        for (std::size_t i = slotOf(hash);; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.area == nullptr) {
                return nullptr;
            }
            if (slot.hash == static_cast<std::uint32_t>(hash) && slot.holds(name)) {
                return slot.area;
            }
        }
    }

  private:
    struct alignas(64) Slot {
        static constexpr std::size_t kept = 48;

        std::uint32_t hash = 0;
        std::uint32_t length = 0;
        const Area* area = nullptr;  // null: an empty slot
        char characters[kept] = {};  // the name when it fits, padded with NULs

        void fill(std::uint32_t nameHash, std::string_view name, const Area& named) {
            hash = nameHash;
            length = static_cast<std::uint32_t>(name.size());
            area = &named;
            std::memcpy(characters, name.data(), std::min(kept, name.size()));
        }

        bool holds(std::string_view wanted) const {
            if (wanted.size() != length) {
                return false;
            }
            const std::string_view name =
                length <= kept ? std::string_view(characters, length) : *area->areaName;
            return matches(name, wanted);
        }
    };

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t slotOf(std::uint64_t hash) const {
        return static_cast<std::size_t>(hash >> 32) & mask();
    }

    std::vector<Slot> slots_;
};

Index positionOrNone(std::size_t position) {
    return position == AddressIndex::none ? Index{} : Index{position};
}

}  // namespace

struct ConfigLookups::Tables {
    AreaNameIndex areas;
    AddressIndex links;
    AddressIndex ourAkas;
};

ConfigLookups::ConfigLookups(const Config& config) {
    auto tables = std::make_unique<Tables>();
    tables->areas.reserve(config.netMailAreas.size() + config.echoAreas.size() +
                          config.localAreas.size() + 2);
    for (const std::vector<Area>* table :
         {&config.netMailAreas, &config.echoAreas, &config.localAreas}) {
        for (const Area& area : *table) {
            tables->areas.insertFirst(area);
        }
    }
    tables->areas.insertFirst(config.dupeArea);
    tables->areas.insertFirst(config.badArea);
    tables->links.extendTo(config.links.size(), [&](std::size_t i) -> const NetAddress& {
        return config.links[i].hisAka;
    });
    tables->ourAkas.extendTo(config.addr.size(),
                             [&](std::size_t i) -> const NetAddress& { return config.addr[i]; });
    tables_ = std::move(tables);
}

ConfigLookups::~ConfigLookups() = default;
ConfigLookups::ConfigLookups(ConfigLookups&&) noexcept = default;
ConfigLookups& ConfigLookups::operator=(ConfigLookups&&) noexcept = default;

const Area* ConfigLookups::findArea(std::string_view name) const {
    return tables_->areas.find(name);
}

Index ConfigLookups::findLink(std::string_view address) const {
    const AddressKey key = addressKeyOf(address);
    return key == notAnAddress ? Index{} : positionOrNone(tables_->links.firstPosition(key));
}

Index ConfigLookups::findLink(const NetAddress& address) const {
    return positionOrNone(tables_->links.firstPosition(AddressKey::of(address)));
}

Index ConfigLookups::findOurAka(std::string_view address) const {
    const AddressKey key = addressKeyOf(address);
    return key == notAnAddress ? Index{} : positionOrNone(tables_->ourAkas.firstPosition(key));
}

Index ConfigLookups::findOurAka(const NetAddress& address) const {
    return positionOrNone(tables_->ourAkas.firstPosition(AddressKey::of(address)));
}

}  // namespace lantern
