#pragma once

#include "tools/cli/standard_options.h"

namespace lantern {

inline constexpr cli::ToolHelp lantern2squishHelp{"lantern2squish",
                                                  R"(Usage: lantern2squish OUTPUT [DEFAULTS]
Writes the node's message areas as the area lines of a Squish configuration into OUTPUT,
after a copy of DEFAULTS when it is named.

  OUTPUT     the Squish configuration file to write; it is replaced
  DEFAULTS   a file whose lines are copied to the start of OUTPUT
  --help     print this help and exit
  --version  print the version and exit

Environment:
  LANTERN          the configuration file, as a DOS path (default c:\fido\config)
  LANTERN_DRIVE_X  the host directory that drive X: of a DOS path stands for
  HOME             replaces a leading ~ of a configuration line

Exit status: 0 written, 1 no OUTPUT or the configuration is faulty or was not found,
2 DEFAULTS could not be copied or OUTPUT could not be written.
See lantern2squish(1) and lantern(5).
)"};

}  // namespace lantern
