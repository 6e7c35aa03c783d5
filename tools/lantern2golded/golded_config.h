#pragma once

#include <cstdio>
#include <string>

#include "config/config.h"
#include "platform/file_system.h"

namespace lantern {

// The kind of a GoldED area decides the word after its group.
enum class GoldedAreaKind { echo, net, local };

// Writes, unless areasOnly, the user name and the node's addresses, then an "areadef" line for
// every netmail area, the dupe and the bad area, every echo area and every local area that
// has a message base, opening the output with mode. Returns 0, or 1 after "Could not write"
// on messages when the output does not open or a write to it fails. Once the lines are
// written, each area that GoldED would cut or leave without its group is reported on warnings.
int writeGoldedConfig(platform::FileSystem& fileSystem, const Config& config,
                      const std::string& outputName, bool areasOnly, platform::OpenMode mode,
                      std::FILE* messages, std::FILE* warnings);

// The same into an open output; false at the first write that failed.
bool writeGoldedConfig(platform::File& output, const Config& config, bool areasOnly);

// Reports each area that GoldED would cut or leave without its group on warnings.
void reportAreas(const Config& config, std::FILE* warnings);

// Writes the line of one area that has a message base; false when the write failed.
bool writeAreaDef(platform::File& output, const Config& config, const Area& area,
                  GoldedAreaKind kind);

}  // namespace lantern
