#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lantern {

// What a link's own settings make of an area link that names it: the export, import and
// mandatory values, which apply in the areas whose group is one of groups.
struct LinkAreaSettings {
    std::bitset<256> groups;  // by the group character's byte
    std::uint8_t export_ = 1;
    std::uint8_t import_ = 1;
    std::uint8_t mandatory = 0;
};

// The area settings of the first links of a table, which must no longer change; extendTo()
// takes in more of them as the table grows.
//
// A hub's area lines name millions of links at random; the few bytes each needs, kept side by
// side, stay in the cache where the large link records do not.
class LinkAreaSettingsTable {
  public:
    template <class SettingsAt>
    void extendTo(std::size_t count, SettingsAt settingsAt) {
        while (settings_.size() < count) {
            settings_.push_back(settingsAt(settings_.size()));
        }
    }

    std::size_t size() const { return settings_.size(); }
    const LinkAreaSettings& operator[](std::size_t position) const { return settings_[position]; }

  private:
    std::vector<LinkAreaSettings> settings_;
};

}  // namespace lantern
