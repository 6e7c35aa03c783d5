#include "config/lookups.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "config/address_index.h"
#include "config/links.h"

namespace lantern {

namespace {

constexpr std::array<unsigned char, 256> lowerCaseTable = [] {
    std::array<unsigned char, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        table[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return table;
}();

unsigned char lowered(char c) {
    return lowerCaseTable[static_cast<unsigned char>(c)];
}

// FNV-1a over the name as it is stored, that is with A-Z in lower case.
std::uint32_t hashOfLowered(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ lowered(c)) * 16777619u;
    }
    return hash;
}

// An area name matches the name looked for when they are equal after A-Z of the name looked for
// are lowered (the stored names are in lower case already).
bool matches(std::string_view stored, std::string_view wanted) {
    if (stored.size() != wanted.size()) {
        return false;
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (static_cast<unsigned char>(stored[i]) != lowered(wanted[i])) {
            return false;
        }
    }
    return true;
}

// The areas by name: open addressing over a flat table of hash and area, at most half full,
// keeping the first area of each name.
class AreaNameIndex {
  public:
    void reserve(std::size_t count) { slots_.assign(std::bit_ceil(count * 2 + 2), Slot{}); }

    void insertFirst(const Area& area) {
        if (!area.areaName) {
            return;
        }
        const std::string_view name = *area.areaName;
        const std::uint32_t hash = hashOfLowered(name);
        for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
            Slot& slot = slots_[i];
            if (slot.area == nullptr) {
                slot = {hash, &area};
                return;
            }
            if (slot.hash == hash && *slot.area->areaName == name) {
                return;
            }
        }
    }

    const Area* find(std::string_view name) const {
        const std::uint32_t hash = hashOfLowered(name);
        for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.area == nullptr) {
                return nullptr;
            }
            if (slot.hash == hash && matches(*slot.area->areaName, name)) {
                return slot.area;
            }
        }
    }

  private:
    struct Slot {
        std::uint32_t hash = 0;
        const Area* area = nullptr;
    };

    std::size_t mask() const { return slots_.size() - 1; }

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
