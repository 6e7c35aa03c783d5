#pragma once

// Pruning the duplicate-history bases of the echo areas.

#include <chrono>
#include <cstdio>
#include <memory>

#include "config/config.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/lock_file.h"

namespace lantern {

inline constexpr int areaPurged = 0;
inline constexpr int areaSkipped = 1;  // no index yet: nothing to purge
inline constexpr int areaFailed = 2;   // an error, reported in one line on errors

// Exit statuses beside 0 (nothing failed) and 1 (no configuration).
inline constexpr int exitAreasFailed = 2;
inline constexpr int exitLockNotTaken = 3;

// How long a lock file held by a live process is waited for: the number of seconds in this
// environment variable, else a minute.
inline constexpr const char* lockWaitVariable = "HISTSWEEP_LOCK_WAIT";
inline constexpr std::chrono::milliseconds defaultLockPatience = std::chrono::seconds(60);
std::chrono::milliseconds lockPatience();

// How old a lock file that names no process must be before it counts as stale: the number of
// seconds in this environment variable, else ten (time for its creator to lock it).
inline constexpr const char* lockGraceVariable = "HISTSWEEP_LOCK_GRACE";
std::chrono::seconds lockGrace();

// Rewrites the area's base without the entries that are older than its history period, after
// putting right what an interrupted purge left. At every moment the data file and its index
// are the old pair or the new one, but for the instant between the two names' commits, which
// recovery finishes. Whatever the result, the live files are never damaged.
int purgeArea(const Config& config, const Area& area, platform::FileSystem& fileSystem,
              const platform::Clock& clock, std::FILE* errors);

// Every echo area with duplicate checking, in order: its name on out, then its purge. False
// when any area failed.
bool purgeEchoAreas(const Config& config, platform::FileSystem& fileSystem,
                    const platform::Clock& clock, std::FILE* out, std::FILE* errors);

// The run after the banner, given what loading returned: 1 without a configuration; with the
// configuration's lock file held throughout, 0 when nothing failed, exitAreasFailed when an
// area could not be purged, exitLockNotTaken when the lock was not had (nothing touched).
int runHistSweep(std::unique_ptr<Config> config, platform::FileSystem& fileSystem,
                 const platform::Clock& clock, std::FILE* out, std::FILE* errors);

}  // namespace lantern
