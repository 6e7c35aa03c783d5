/*
 * Assembles scribble's help at compile time from its own usage and exit texts around the shared
 * option text, for a command line that declares no options of its own.
 */
#pragma once

#include <string_view>

#include "tools/cli/command_line.h"
#include "tools/cli/help_text.h"

namespace lantern {

inline constexpr std::string_view scribbleUsage = R"(Usage: scribble
Exercises the log library once: appends a block with one entry to scribble.log in the current
directory and shows the entry. Operands are ignored.

)";

inline constexpr std::string_view scribbleExit = R"(
Exit status: 0 written, 1 scribble.log could not be opened.
See scribble(1).
)";

// The order of the template arguments is the order of the printed text.
inline constexpr cli::ToolHelp scribbleHelp{
    "scribble", cli::joinedText<scribbleUsage, cli::standardOptionsHelp, scribbleExit>};

inline constexpr cli::ToolCommandLine scribbleCommandLine{scribbleHelp, "usage: scribble"};

}  // namespace lantern
