#pragma once

// Pruning the duplicate-history bases of the echo areas.

#include <cstdio>
#include <memory>

#include "config/config.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace lantern {

inline constexpr int areaPurged = 0;
inline constexpr int areaSkipped = 1;

// Rewrites the area's base without the entries that are older than its history period.
// areaPurged when the files were rewritten; areaSkipped when they were not, in which case the
// data file and its index hold what they held before unless a line on errors says otherwise.
int purgeArea(const Config& config, const Area& area, platform::FileSystem& fileSystem,
              const platform::Clock& clock, std::FILE* errors);

// Every echo area with duplicate checking, in order: its name on out, then its purge.
void purgeEchoAreas(const Config& config, platform::FileSystem& fileSystem,
                    const platform::Clock& clock, std::FILE* out, std::FILE* errors);

// The run after the banner, given what loading returned: 1 without a configuration, else 0
// once every area has been worked on.
int runHistSweep(std::unique_ptr<Config> config, platform::FileSystem& fileSystem,
                 const platform::Clock& clock, std::FILE* out, std::FILE* errors);

}  // namespace lantern
