#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lantern {

// The export, import and mandatory values of an area link; these are its defaults.
struct AreaLinkValues {
    std::uint8_t export_ = 1;
    std::uint8_t import_ = 1;
    std::uint8_t mandatory = 0;
};

// The values that the first links of a table give the area links that name them; those links
// must no longer change. add() takes in the next one as the table grows.
//
// A hub's area lines name millions of links at random. The few bytes each link needs, kept
// side by side, stay in the cache where the large link records do not; links mostly share
// their optGrp texts, so the groups of each distinct text are kept once.
class LinkAreaSettingsTable {
  public:
    std::size_t size() const { return links_.size(); }

    // The next link: the values its settings give in the areas of its optGrp groups, or in
    // every area when it has no optGrp.
    void add(const AreaLinkValues& values, std::optional<std::string_view> optGrp) {
        links_.push_back(Entry{values, optGrp ? groupSetOf(*optGrp) : everyGroup});
    }

    // What the link at position gives an area link in an area of group.
    AreaLinkValues valuesFor(std::size_t position, char group) const {
        const Entry& entry = links_[position];
        const bool applies = groupSets_[entry.groupSet].test(static_cast<unsigned char>(group));
        return applies ? entry.values : AreaLinkValues{};
    }

  private:
    using GroupSet = std::bitset<256>;  // by the group character's byte

    struct Entry {
        AreaLinkValues values;
        std::uint32_t groupSet;  // in groupSets_
    };

    static constexpr std::uint32_t everyGroup = 0;

    std::uint32_t groupSetOf(std::string_view optGrp) {
        const auto [entry, added] = groupSetIds_.try_emplace(
            std::string(optGrp), static_cast<std::uint32_t>(groupSets_.size()));
        if (added) {
            GroupSet& groups = groupSets_.emplace_back();
            for (const char group : optGrp) {
                groups.set(static_cast<unsigned char>(group));
            }
        }
        return entry->second;
    }

    std::vector<Entry> links_;
    std::vector<GroupSet> groupSets_{GroupSet{}.set()};           // everyGroup first
    std::unordered_map<std::string, std::uint32_t> groupSetIds_;  // by optGrp text
};

}  // namespace lantern
