#pragma once

#include <string_view>

#include "tools/cli/help_text.h"
#include "tools/cli/standard_options.h"

namespace lantern {

inline constexpr std::string_view fe2lanternUsage = R"(Usage: fe2lantern FILE
Converts a FastEcho 1.46 binary configuration into a lantern text configuration, written to
vrk_temp.cfg in the current directory for review. FILE is only read. A regular vrk_temp.cfg
is replaced whole through a temporary file vrk_temp.cfg.PID-N.tmp beside it (beside a
symbolic link's target), keeping its permission bits, owner and group, and is left as it was
after a failed write; a new one is created 0600, as it holds passwords. Another user's link in
a shared sticky directory is not followed. Anything else at that name is written directly.

  FILE       the FastEcho configuration file (fastecho.cfg)
)";

inline constexpr std::string_view fe2lanternEnvironmentAndExit = R"(
Environment:
  LANTERN_DRIVE_X  the host directory that drive X: of a DOS path stands for

Exit status: 0 converted, 1 no FILE, 2 FILE does not open, 3 vrk_temp.cfg could not be
created or written, or is FILE (it is left as it was), 4 FILE is not a whole FastEcho 1.46
configuration (vrk_temp.cfg is left as it was).
See fe2lantern(1) and lantern(5).
)";

inline constexpr cli::ToolHelp fe2lanternHelp{
    "fe2lantern",
    cli::joinedText<fe2lanternUsage, cli::standardOptionsHelp, fe2lanternEnvironmentAndExit>};

}  // namespace lantern
