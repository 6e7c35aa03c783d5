#pragma once

// What an interrupted purge left of an area's base, put right before the next purge.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "tools/histsweep/dupe_files.h"

namespace lantern {

// True when the index (a missing one counts as empty) lists exactly the entries of the data
// file: as many offsets as the header counts, the first right after the header, each at least
// an entry header after the one before, the last leaving room for its entry header.
bool pairAgrees(platform::FileSystem& fileSystem, std::string_view data, std::string_view index);

// Rolls an interrupted purge back while the old data and index are whole, or forward once the
// new data has taken the data file's name; one line on errors says what was done. False, with
// a line naming the files, when the files fit neither case or could not be put right: they are
// then left as they are, and the area must not be purged.
bool recoverInterruptedPurge(const DupeNames& names, const std::string& areaName,
                             const std::string& directory, platform::FileSystem& fileSystem,
                             std::FILE* errors);

}  // namespace lantern
