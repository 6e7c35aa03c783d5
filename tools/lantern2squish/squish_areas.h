#pragma once

#include <cstdio>
#include <string>

#include "config/config.h"
#include "platform/file_system.h"

namespace lantern {

// The kind of a Squish area line decides its first word.
enum class SquishAreaKind { net, dupe, bad, echo, local };

// Writes the area lines of every netmail area, the dupe area, the bad area, every echo area
// and every local area, in that order, opening the output with mode. Returns 0, or 1 after
// "Could not write" on messages when the output does not open or a write to it fails. Once
// the lines are written, each Jam area, which such a list can only give as a *.msg area, is
// reported on warnings.
int writeSquishAreas(platform::FileSystem& fileSystem, const Config& config,
                     const std::string& outputName, platform::OpenMode mode, std::FILE* messages,
                     std::FILE* warnings);

// The same into an open output; false at the first write that failed.
bool writeSquishAreas(platform::File& output, const Config& config);

// Reports each Jam area, which such a list can only give as a *.msg area, on warnings.
void reportJamAreas(const Config& config, std::FILE* warnings);

// Writes the line of one area; false when the write failed.
bool writeSquishArea(platform::File& output, const Config& config, const Area& area,
                     SquishAreaKind kind);

}  // namespace lantern
