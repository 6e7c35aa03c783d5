#pragma once

#include <cstdio>

#include "config/config.h"
#include "platform/file_system.h"
#include "tools/generator/generated_area.h"

namespace lantern {

// Writes the area lines of every netmail area, the dupe area, the bad area, every echo area
// and every local area, in that order, into an open output; false at the first write that
// failed.
bool writeSquishAreas(platform::File& output, const Config& config);

// Reports each Jam area, which such a list can only give as a *.msg area, on warnings.
void reportJamAreas(const Config& config, std::FILE* warnings);

// Writes the line of one area, its first word chosen by the table it comes from; false when
// the write failed.
bool writeSquishArea(platform::File& output, const Config& config, const Area& area,
                     AreaTable table);

}  // namespace lantern
