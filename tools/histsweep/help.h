#pragma once

#include "tools/cli/standard_options.h"

namespace lantern {

inline constexpr cli::ToolHelp histsweepHelp{"histsweep", R"(Usage: histsweep
Prunes the duplicate-history files of every echo area whose duplicate checking is on: entries
older than the area's -dupeHistory days are dropped. Takes no arguments.

  --help     print this help and exit
  --version  print the version and exit

Environment:
  LANTERN          the configuration file, as a DOS path (default c:\fido\config)
  LANTERN_DRIVE_X  the host directory that drive X: of a DOS path stands for
  HOME             replaces a leading ~ of a configuration line

Exit status: 0 done, 1 the configuration is faulty or was not found.
See histsweep(1) and lantern(5).
)"};

}  // namespace lantern
