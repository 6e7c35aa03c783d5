#pragma once

// The lantern text configuration written from a FastEcho record, for the operator to review.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/file_system.h"
#include "tools/fe2lantern/fastecho_config.h"

namespace lantern {

// "1:2/3" or "1:2/3.4".
std::string addressText(const FastEchoAddress& address);
// "A" to "Z" for 0 to 25, then the number above 25: 26 gives "1".
std::string groupText(std::uint8_t group);
// The group characters whose bits are clear, A to Z then 1 to 6.
std::string accessGroupsText(const std::array<std::uint8_t, 4>& accessGroups);

// Writes the whole text into out (which stays open). Every piece that cannot be converted gets
// one line on warnings. False when a write to out failed.
bool writeLanternConfig(const FastEchoConfig& config, platform::File& out, std::FILE* warnings);

}  // namespace lantern
