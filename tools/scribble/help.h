#pragma once

#include "tools/cli/standard_options.h"

namespace lantern {

inline constexpr cli::ToolHelp scribbleHelp{"scribble", R"(Usage: scribble
Exercises the log library once: appends a block with one entry to scribble.log in the current
directory and shows the entry. Takes no arguments.

  --help     print this help and exit
  --version  print the version and exit

Exit status: 0 written, 1 scribble.log could not be opened.
See scribble(1).
)"};

}  // namespace lantern
