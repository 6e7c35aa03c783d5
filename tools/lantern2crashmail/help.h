/*
 * Builds, at compile time, the help text and the command line description that main.cpp passes to
 * runTool; the name held in the help also goes to runGenerator as the generator's name.
 */
#pragma once

#include <string_view>

#include "tools/cli/command_line.h"
#include "tools/generator/help_text.h"

namespace lantern {

// The raw string ends at its first closing parenthesis followed by a double quote, so the help
// text may not hold that pair.
inline constexpr std::string_view lantern2crashmailUsage =
    R"(Usage: lantern2crashmail OUTPUT [DEFAULTS]
Writes the node (sysop, log, dupe and statistics files, directories, addresses), its packers,
its links (packer, packet password, groups) and its netmail, bad, echo and local areas as the
prefs of the CrashMail II tosser into OUTPUT, after a copy of DEFAULTS when it is named. What
CrashMail cannot express (a Squish base, a group that is no letter, a dupe area, an archiver
command holding %) is left out or written in the nearest true form, with one line on standard
error a case.

  OUTPUT     the CrashMail prefs file to write; it holds passwords: a new one is created with
             mode 0600, an existing one keeps its mode, owner and group (a line on standard
             error says so when its group or others can read it); a regular file is replaced
             whole through a temporary file OUTPUT.PID-N.tmp beside it (beside a symbolic
             link's target, unless another user planted the link in a shared sticky
             directory), and is left as it was after any failure; anything else
             (/dev/stdout, a pipe, a device) is written directly
)";

inline constexpr std::string_view lantern2crashmailSeeAlso =
    "See lantern2crashmail(1), lantern(5) and crashmail(1).\n";

// The parts are template arguments and so must be compile-time constants. The usage text ends with
// a newline, so what is joined after it starts on a line of its own.
inline constexpr cli::ToolHelp lantern2crashmailHelp{
    "lantern2crashmail",
    cli::joinedText<lantern2crashmailUsage, generatorHelpEnd, lantern2crashmailSeeAlso>};

// No options follow the usage line: the tool declares none of its own, just an output and optional
// defaults.
inline constexpr cli::ToolCommandLine lantern2crashmailCommandLine{
    lantern2crashmailHelp, "usage: lantern2crashmail OUTPUT [DEFAULTS]"};

}  // namespace lantern
