#pragma once

#include <cstdio>

#include "config/config.h"
#include "platform/file_system.h"

namespace lantern {

// The kind of a GoldED area decides the word after its group.
enum class GoldedAreaKind { echo, net, local };

// Writes into an open output, unless areasOnly, the user name and the node's addresses, then
// an "areadef" line for every netmail area, the dupe and the bad area, every echo area and
// every local area that has a message base, save those GoldED would cut or take for another;
// false at the first write that failed.
bool writeGoldedConfig(platform::File& output, const Config& config, bool areasOnly);

// Reports on warnings, area by area in the order of the lines, each area left out and why, and
// each name, description, group or path that GoldED would cut or read otherwise.
void reportAreas(const Config& config, std::FILE* warnings);

// Writes the line of one area that has a message base; false when the write failed.
bool writeAreaDef(platform::File& output, const Config& config, const Area& area,
                  GoldedAreaKind kind);

}  // namespace lantern
