#pragma once

#include "tools/cli/standard_options.h"

namespace lantern {

inline constexpr cli::ToolHelp lantern2goldedHelp{"lantern2golded",
                                                  R"(Usage: lantern2golded [-a] OUTPUT [DEFAULTS]
Writes the sysop's name, the node's addresses and its message areas as GoldED configuration
lines (username, Address, areadef) into OUTPUT, after a copy of DEFAULTS when it is named.

  -a         areas only: no username and Address lines
  OUTPUT     the GoldED configuration file to write; it is replaced
  DEFAULTS   a file whose lines are copied to the start of OUTPUT
  --help     print this help and exit
  --version  print the version and exit

Environment:
  LANTERN          the configuration file, as a DOS path (default c:\fido\config)
  LANTERN_DRIVE_X  the host directory that drive X: of a DOS path stands for
  HOME             replaces a leading ~ of a configuration line

Exit status: 0 written, 1 no OUTPUT or the configuration is faulty or was not found,
2 DEFAULTS could not be copied or OUTPUT could not be written.
See lantern2golded(1) and lantern(5).
)"};

}  // namespace lantern
