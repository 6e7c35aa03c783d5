/*
 * Holds the help text of the command as compile-time constants: a usage part and a closing part,
 * joined around the standard options, then paired with a short usage line in the command line
 * object that main hands to runTool.
 */
#pragma once

#include <string_view>

#include "tools/cli/command_line.h"
#include "tools/cli/help_text.h"

namespace lantern {

// The blank line before the closing delimiter sets this part off from the options that joinedText
// puts after it.
inline constexpr std::string_view histsweepUsage = R"(Usage: histsweep
Prunes the duplicate-history files of every echo area whose duplicate checking is on: entries
older than the area's -dupeHistory days are dropped. Operands are ignored.

Each purge writes AREA.dup.index.new and AREA.dup.tmp, syncs them and renames them over the
data file and the index; a purge interrupted earlier is rolled back or completed first, with
one line on standard error. The new files keep the old ones' owner, group and bits. With a
lockfile statement the lock file is held for the whole run (created exclusively, flocked, then
given the process id); a stale one is taken over, a live one waited for; without it no lock
is taken.

)";

// The 60 seconds and the statuses 2 and 3 repeat defaultLockPatience, exitAreasFailed and
// exitLockNotTaken of purge.h as plain text, so a change there has to be made here too.
inline constexpr std::string_view histsweepEnvironmentAndExit = R"(
Environment:
  LANTERN              the configuration file, as a DOS path (default c:\fido\config)
  LANTERN_DRIVE_X      the host directory that drive X: of a DOS path stands for
  HOME                 replaces a leading ~ of a configuration line
  HISTSWEEP_LOCK_WAIT  seconds to wait for a lock file held by a live process (default 60)
  HISTSWEEP_LOCK_GRACE seconds before a lock file that names no process is stale (default 10)

Exit status: 0 nothing failed, 1 the configuration is faulty, was not found or could not be
read, 2 an area could not be purged (one line on standard error each: area, file, reason),
3 the lock file was not had (nothing purged).
See histsweep(1) and lantern(5).
)";

inline constexpr cli::ToolHelp histsweepHelp{
    "histsweep",
    cli::joinedText<histsweepUsage, cli::standardOptionsHelp, histsweepEnvironmentAndExit>};

inline constexpr cli::ToolCommandLine histsweepCommandLine{histsweepHelp, "usage: histsweep"};

}  // namespace lantern
