#pragma once

#include <cstdio>

#include "config/config.h"
#include "platform/file_system.h"

namespace lantern {

// The kind of a GoldED area decides the word after its group.
enum class GoldedAreaKind { echo, net, local };

// Writes into an open output, unless areasOnly, the user name and the node's addresses, then
// an "areadef" line for every netmail area, the dupe and the bad area, every echo area and
// every local area that has a message base; false at the first write that failed.
bool writeGoldedConfig(platform::File& output, const Config& config, bool areasOnly);

// Reports each area that GoldED would cut or leave without its group on warnings.
void reportAreas(const Config& config, std::FILE* warnings);

// Writes the line of one area that has a message base; false when the write failed.
bool writeAreaDef(platform::File& output, const Config& config, const Area& area,
                  GoldedAreaKind kind);

}  // namespace lantern
