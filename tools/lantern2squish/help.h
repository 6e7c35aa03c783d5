#pragma once

#include <string_view>

#include "tools/cli/standard_options.h"
#include "tools/generator/help_text.h"

namespace lantern {

inline constexpr std::string_view lantern2squishUsage = R"(Usage: lantern2squish OUTPUT [DEFAULTS]
Writes the node's message areas as a Squish-format area list into OUTPUT, after a copy of
DEFAULTS when it is named. The list uses GoldED's extensions -$n"DESCRIPTION" and -$gGROUP,
for editors and readers of such lists; the Squish tosser itself does not understand them.
A passthrough area gets its name as the path word, then -0; the -$ options are written only
for Squish and passthrough areas; a Jam area is written as a *.msg area, with one line on
standard error.

  OUTPUT     the area list to write; a regular file is replaced whole through a temporary
             file OUTPUT.PID-N.tmp beside it (beside a symbolic link's target), keeping its
             permission bits, owner and group, and is left as it was after any failure;
             another user's link in a shared sticky directory is not followed; anything else
             (/dev/stdout, a pipe, a device) is written directly
)";

inline constexpr std::string_view lantern2squishSeeAlso = "See lantern2squish(1) and lantern(5).\n";

inline constexpr cli::ToolHelp lantern2squishHelp{
    "lantern2squish",
    cli::joinedText<lantern2squishUsage, generatorHelpEnd, lantern2squishSeeAlso>};

}  // namespace lantern
