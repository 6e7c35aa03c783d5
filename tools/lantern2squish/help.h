/*
 * Puts together, at compile time, what the command line of lantern2squish accepts and prints. The
 * usage text is joined with an ending and a see-also line into the help, and the help, a one-line
 * usage and the option table form the description that main hands to runTool. Each constant is
 * built from those above it, so their order has to stay.
 */
#pragma once

#include <string_view>

#include "tools/cli/command_line.h"
#include "tools/generator/help_text.h"

namespace lantern {

// Quotes and backslashes need no escape in the raw string, but a closing parenthesis right before
// a quote would end it.
inline constexpr std::string_view lantern2squishUsage =
    R"(Usage: lantern2squish [-t] OUTPUT [DEFAULTS]
Writes the node's message areas as a Squish-format area list into OUTPUT, after a copy of
DEFAULTS when it is named. The list uses GoldED's extensions -$gGROUP and, last on the line,
-$n"DESCRIPTION", for editors and readers of such lists; with -t it has neither, for the
Squish tosser itself. A passthrough area gets its name as the path word, then -0; the -$
options are written only for Squish and passthrough areas; a Jam area is written as a *.msg
area. An area whose tag or path has 64 bytes or more, whose name or path holds ; ( ' or ,
(with -t: ;), or whose line would pass 511 bytes gets no line. A description with ; or -0,
or with a word that begins with a digit, . # - or /, or has 64 bytes, is left out; a " in it
is written as \", a final backslash gets a blank before the closing quote. Each area or
description left out, each Jam area and each group GoldED reads as none (1-9, +, !, a byte
above 127) gets one line on standard error.

  -t         for the Squish tosser: no -$n and no -$g
  OUTPUT     the area list to write; a regular file is replaced whole through a temporary
             file OUTPUT.PID-N.tmp beside it (beside a symbolic link's target), keeping its
             permission bits, owner and group, and is left as it was after any failure;
             another user's link in a shared sticky directory is not followed; anything else
             (/dev/stdout, a pipe, a device) is written directly
)";

inline constexpr std::string_view lantern2squishSeeAlso = "See lantern2squish(1) and lantern(5).\n";

// The parts are template arguments, so each has to be a constant known at compile time.
inline constexpr cli::ToolHelp lantern2squishHelp{
    "lantern2squish",
    cli::joinedText<lantern2squishUsage, generatorHelpEnd, lantern2squishSeeAlso>};

// main asks for -t alone; -T reaches it as an alias.
inline constexpr cli::Option lantern2squishOptions[] = {{.name = "-t", .alias = "-T"}};

inline constexpr cli::ToolCommandLine lantern2squishCommandLine{
    lantern2squishHelp, "usage: lantern2squish [-t] OUTPUT [DEFAULTS]", lantern2squishOptions};

}  // namespace lantern
