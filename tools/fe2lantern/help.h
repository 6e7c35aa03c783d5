/*
 * Holds the command line of fe2lantern as compile-time constants: the long help, the short usage
 * line and the option table. The long help is joined from the tool's own usage, the shared
 * standard options and the part on environment and exit status, and fe2lanternCommandLine ties it
 * to the options for the shared command-line code.
 */
#pragma once

#include <string_view>

#include "tools/cli/command_line.h"
#include "tools/cli/help_text.h"

namespace lantern {

inline constexpr std::string_view fe2lanternUsage = R"(Usage: fe2lantern [-o OUTPUT] FILE
Converts a FastEcho 1.46 binary configuration into a lantern text configuration, written to
vrk_temp.cfg in the current directory (or OUTPUT) for review. FILE is only read. A regular
output is replaced whole through a temporary file OUTPUT.PID-N.tmp beside it (beside a
symbolic link's target), keeping its permission bits, owner and group, and is left as it was
after a failed write; a new one is created 0600, as it holds passwords. Another user's link in
a shared sticky directory is not followed. Anything else at that name (/dev/stdout, a pipe, a
device) is written directly.
What the output still lacks before it loads (a pack statement for each packer the links use,
a tempoutbound, a netmail area's path) is for the operator to fill in: lanterncheck OUTPUT
lists it. Each packer the links use is named on standard error.

  -o OUTPUT  the file to write instead of vrk_temp.cfg; - for standard output
  FILE       the FastEcho configuration file (fastecho.cfg)
)";

// The literal opens with a line break, which sets this part apart from the shared options before
// it.
inline constexpr std::string_view fe2lanternEnvironmentAndExit = R"(
Environment:
  LANTERN_DRIVE_X  the host directory that drive X: of a DOS path stands for

Exit status: 0 converted, 1 no FILE, 2 FILE does not open or the command line is wrong,
3 the output could not be created or written, or is FILE (it is left as it was), 4 FILE is
not a whole FastEcho 1.46 configuration (the output is left as it was).
See fe2lantern(1) and lantern(5).
)";

// The order of the template arguments is the order of the text: the usage ends in the tool's own
// options, so the standard ones continue that list.
inline constexpr cli::ToolHelp fe2lanternHelp{
    "fe2lantern",
    cli::joinedText<fe2lanternUsage, cli::standardOptionsHelp, fe2lanternEnvironmentAndExit>};

// FILE is a plain argument and so has no entry here.
inline constexpr cli::Option fe2lanternOptions[] = {{.name = "-o", .takesValue = true}};

inline constexpr cli::ToolCommandLine fe2lanternCommandLine{
    fe2lanternHelp, "usage: fe2lantern [-o OUTPUT|-] FILE", fe2lanternOptions};

}  // namespace lantern
