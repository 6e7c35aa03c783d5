/*
 * Builds, at compile time, the help text, the option list and the command line description of
 * lantern2golded; later definitions use earlier ones, so their order matters.
 */
#pragma once

#include <string_view>

#include "tools/cli/command_line.h"
#include "tools/generator/help_text.h"

namespace lantern {

// The limits repeat shownLength (80) and longestLine (1023) in golded_config.cpp, and the group
// rules repeat groupField there; a change in one place has to be made in the other.
inline constexpr std::string_view lantern2goldedUsage =
    R"(Usage: lantern2golded [-a] OUTPUT [DEFAULTS]
Writes the sysop's name, the node's addresses and its message areas as GoldED configuration
lines (username, Address, areadef) into OUTPUT, after a copy of DEFAULTS when it is named.
A " in a description is written as \", a final backslash gets a blank before the closing
quote; a name or path that starts with ( or ' or holds , ; or " is quoted the same way.
Groups a-z become A-Z, 1-9 become #1-#9, any other becomes 0. An area whose line would pass
1023 bytes, or whose name agrees with an earlier one's in its first 80 characters, gets no
line. Each area left out, each such group, each name or description longer than 80
characters (written whole) and each path with % gets one line on standard error.

  -a, -A     areas only: no username and Address lines
  OUTPUT     the GoldED configuration file to write; a regular file is replaced whole
             through a temporary file OUTPUT.PID-N.tmp beside it (beside a symbolic link's
             target), keeping its permission bits, owner and group, and is left as it was
             after any failure; another user's link in a shared sticky directory is not
             followed; anything else (/dev/stdout, a pipe, a device) is written directly
)";

inline constexpr std::string_view lantern2goldedSeeAlso = "See lantern2golded(1) and lantern(5).\n";

// The parts are joined in this order, so the references come last.
inline constexpr cli::ToolHelp lantern2goldedHelp{
    "lantern2golded",
    cli::joinedText<lantern2goldedUsage, generatorHelpEnd, lantern2goldedSeeAlso>};

// The alias makes -A another spelling of the same option, not a second one.
inline constexpr cli::Option lantern2goldedOptions[] = {{.name = "-a", .alias = "-A"}};

// The third value hands over the option list, which the command line of lantern2crashmail does
// without.
inline constexpr cli::ToolCommandLine lantern2goldedCommandLine{
    lantern2goldedHelp, "usage: lantern2golded [-a] OUTPUT [DEFAULTS]", lantern2goldedOptions};

}  // namespace lantern
