#pragma once

#include "tools/cli/standard_options.h"

namespace lantern {

inline constexpr cli::ToolHelp lantern2goldedHelp{"lantern2golded",
                                                  R"(Usage: lantern2golded [-a] OUTPUT [DEFAULTS]
Writes the sysop's name, the node's addresses and its message areas as GoldED configuration
lines (username, Address, areadef) into OUTPUT, after a copy of DEFAULTS when it is named.
A " in a description is written as \", a final backslash gets a blank before the closing
quote, a name holding ; or " is quoted; groups a-z become A-Z, 1-9 become #1-#9, any other
becomes 0. Such a group, and a description longer than 80 characters (written whole), get
one line on standard error each.

  -a         areas only: no username and Address lines
  OUTPUT     the GoldED configuration file to write; a regular file is replaced whole
             through a temporary file OUTPUT.PID-N.tmp beside it (beside a symbolic link's
             target), keeping its permission bits, and is left as it was after any failure;
             anything else (/dev/stdout, a pipe, a device) is written directly
  DEFAULTS   a file whose bytes are copied to the start of OUTPUT
  --help     print this help and exit
  --version  print the version and exit

Environment:
  LANTERN          the configuration file, as a DOS path (default c:\fido\config)
  LANTERN_DRIVE_X  the host directory that drive X: of a DOS path stands for
  HOME             replaces a leading ~ of a configuration line

Exit status: 0 written, 1 no OUTPUT, or the configuration is faulty, was not found or could
not be read, 2 DEFAULTS could not be copied or OUTPUT could not be written (OUTPUT is left
as it was).
See lantern2golded(1) and lantern(5).
)"};

}  // namespace lantern
