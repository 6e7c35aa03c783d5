#pragma once

#include "tools/cli/standard_options.h"

namespace lantern {

inline constexpr cli::ToolHelp lantern2squishHelp{"lantern2squish",
                                                  R"(Usage: lantern2squish OUTPUT [DEFAULTS]
Writes the node's message areas as a Squish-format area list into OUTPUT, after a copy of
DEFAULTS when it is named. The list uses GoldED's extensions -$n"DESCRIPTION" and -$gGROUP,
for editors and readers of such lists; the Squish tosser itself does not understand them.
A passthrough area gets its name as the path word, then -0; the -$ options are written only
for Squish and passthrough areas; a Jam area is written as a *.msg area, with one line on
standard error.

  OUTPUT     the area list to write; a regular file is replaced whole through a temporary
             file OUTPUT.PID-N.tmp beside it (beside a symbolic link's target), keeping its
             permission bits, and is left as it was after any failure; anything else
             (/dev/stdout, a pipe, a device) is written directly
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
See lantern2squish(1) and lantern(5).
)"};

}  // namespace lantern
