#include "tools/lanterncheck/warnings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "common/address.h"
#include "common/text.h"

namespace lantern {

namespace {

// What a packet header holds of each part of an address.
constexpr std::uint64_t largestPartValue = 65535;

struct AddressPart {
    const char* name;
    std::string_view text;
    std::uint32_t loaded;  // the value the part loads as
};

// The parts of a text in the address form zone:net/node[.point][@domain]; nothing for a text
// that is no address at all (the loader leaves the address as it was then).
std::optional<std::vector<AddressPart>> addressParts(std::string_view text) {
    const std::string_view numbers = text.substr(0, text.find('@'));
    const std::size_t colon = numbers.find(':');
    const std::size_t slash = numbers.find('/', colon == std::string_view::npos ? 0 : colon);
    if (colon == std::string_view::npos || slash == std::string_view::npos) {
        return std::nullopt;
    }
    NetAddress loaded;
    parseAddress(text, loaded);
    const std::string_view node = numbers.substr(slash + 1);
    const std::size_t dot = node.find('.');
    std::vector<AddressPart> parts = {
        {"zone", numbers.substr(0, colon), loaded.zone},
        {"net", numbers.substr(colon + 1, slash - colon - 1), loaded.net},
        {"node", node.substr(0, dot), loaded.node},
    };
    // An empty point is the node itself, as the loader reads it.
    if (dot != std::string_view::npos && dot + 1 < node.size()) {
        parts.push_back({"point", node.substr(dot + 1), loaded.point});
    }
    return parts;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The value of a text of digits, held at the first value beyond largestPartValue.
std::uint64_t digitsValue(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char digit : digits) {
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
        if (value > largestPartValue) {
            break;
        }
    }
    return value;
}

bool hasPassword(const Link& link) {
    const std::array<const Text*, 7> passwords = {&link.defaultPwd, &link.pktPwd,     &link.ticPwd,
                                                  &link.areafixPwd, &link.filefixPwd, &link.bbsPwd,
                                                  &link.sessionPwd};
    for (const Text* password : passwords) {
        if (*password && !(*password)->empty()) {
            return true;
        }
    }
    return false;
}

std::string addressText(const NetAddress& address) {
    return std::to_string(address.zone) + ':' + std::to_string(address.net) + '/' +
           std::to_string(address.node) + '.' + std::to_string(address.point);
}

// The ASCII case of a name counts for nothing in its hash, as in the comparison of names.
std::uint64_t nameHash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(lowerAscii(c))) * 0x100000001b3ull;
    }
    // Names that differ in their last characters only would differ in a few middle bits alone.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    return hash ^ (hash >> 33);
}

// The areas of some tables, one table after another.
template <class Record>
class AreaSequence {
  public:
    AreaSequence(std::initializer_list<std::span<const Record>> tables) : tables_(tables) {}

    std::size_t size() const {
        std::size_t total = 0;
        for (const std::span<const Record>& table : tables_) {
            total += table.size();
        }
        return total;
    }

    const Text& nameAt(std::size_t position) const {
        for (const std::span<const Record>& table : tables_) {
            if (position < table.size()) {
                return table[position].areaName;
            }
            position -= table.size();
        }
        return tables_.back().back().areaName;  // not reached: position < size()
    }

  private:
    std::vector<std::span<const Record>> tables_;
};

// The names that more than one of the areas carries (compared without regard to ASCII case),
// each once, in the order of their second definition.
//
// A hub has tens of thousands of areas, and this runs after its record is loaded: a flat table,
// two thirds full at most, costs 12 bytes an area. Each slot keeps part of its name's hash, so
// that a probe reads another area's name (a cache miss, long after loading) only when the name
// is almost surely the same.
template <class Record>
std::vector<std::string> sharedNames(const AreaSequence<Record>& areas) {
    struct Slot {
        std::uint32_t firstPlusOne = 0;  // the first area's position plus one; 0: empty
        std::uint32_t hashCheck = 0;     // the low half of the name's hash
    };
    constexpr std::uint32_t sharedFlag = 0x80000000u;  // in firstPlusOne, once reported
    const std::size_t size = std::max<std::size_t>(16, areas.size() + areas.size() / 2);
    std::vector<Slot> slots(size);
    std::vector<std::string> shared;
    for (std::size_t position = 0; position < areas.size(); ++position) {
        const Text& name = areas.nameAt(position);
        if (!name) {
            continue;
        }
        const std::uint64_t hash = nameHash(*name);
        const auto hashCheck = static_cast<std::uint32_t>(hash);
        // The high half of the hash, scaled to the table, picks the first slot.
        std::size_t i = static_cast<std::size_t>((hash >> 32) * size >> 32);
        while (slots[i].firstPlusOne != 0 &&
               (slots[i].hashCheck != hashCheck ||
                !equalsIgnoringCase(*areas.nameAt((slots[i].firstPlusOne & ~sharedFlag) - 1),
                                    *name))) {
            i = i + 1 == size ? 0 : i + 1;
        }
        Slot& slot = slots[i];
        if (slot.firstPlusOne == 0) {
            slot = Slot{static_cast<std::uint32_t>(position + 1), hashCheck};
        } else if ((slot.firstPlusOne & sharedFlag) == 0) {
            slot.firstPlusOne |= sharedFlag;
            shared.emplace_back(*name);
        }
    }
    return shared;
}

}  // namespace

void Warnings::checkAddressText(const std::string& file, int lineNumber, std::string_view keyword,
                                std::string_view text) {
    const std::optional<std::vector<AddressPart>> parts = addressParts(text);
    if (!parts) {
        return;
    }
    const std::string where = file + ':' + std::to_string(lineNumber) + ": " +
                              std::string(keyword) + ' ' + std::string(text) + ": the ";
    for (const AddressPart& part : *parts) {
        const std::string named = where + part.name + " \"" + std::string(part.text) + "\"";
        if (!allDigits(part.text)) {
            warn(named + " is not a number; it loads as " + std::to_string(part.loaded));
        } else if (digitsValue(part.text) > largestPartValue) {
            warn(named + " is beyond 65535, which a packet cannot carry");
        }
    }
}

void Warnings::checkRecord(const Config& config) {
    for (const Link& link : config.links) {
        if (!hasPassword(link)) {
            warn("link " + link.name.value_or("") + " (" + addressText(link.hisAka) +
                 ") has no password");
        }
    }
    const AreaSequence<Area> messageAreas{config.netMailAreas,
                                          config.echoAreas,
                                          config.localAreas,
                                          {&config.dupeArea, 1},
                                          {&config.badArea, 1}};
    for (const std::string& name : sharedNames(messageAreas)) {
        warn("two areas are named " + name);
    }
    for (const std::string& name : sharedNames(AreaSequence<FileArea>{config.fileAreas})) {
        warn("two file areas are named " + name);
    }
    for (const std::string& name : sharedNames(AreaSequence<BbsArea>{config.bbsAreas})) {
        warn("two bbs areas are named " + name);
    }
}

void Warnings::checkPasswordFile(platform::FileSystem& fileSystem, const std::string& file) {
    constexpr unsigned readableByOthers = 04;
    if (!passwordFiles_.insert(file).second) {
        return;
    }
    const std::optional<platform::FileAccess> access = fileSystem.fileAccess(file);
    if (access && (access->mode & readableByOthers) != 0) {
        warn(file + " holds passwords and other users can read it");
    }
}

void Warnings::warn(const std::string& text) {
    std::fprintf(stream_, "lanterncheck: warning: %s\n", text.c_str());
    ++count_;
}

}  // namespace lantern
