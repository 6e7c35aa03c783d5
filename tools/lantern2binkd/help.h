/*
 * Holds the texts and the option table of lantern2binkd's command line as compile-time constants.
 * The usage text is joined with text shared by the generators into the help; the help, a one-line
 * usage and the options then make up the command line that main hands to cli::runTool.
 */
#pragma once

#include <string_view>

#include "tools/cli/command_line.h"
#include "tools/generator/help_text.h"

namespace lantern {

inline constexpr std::string_view lantern2binkdUsage =
    R"(Usage: lantern2binkd [-H] OUTPUT [DEFAULTS]
Writes the node's name, sysop, location, domains, addresses, inbounds and one node line a link
(its address, its session password, its echomail flavour) as the configuration of the binkd
mailer into OUTPUT, after a copy of DEFAULTS when it is named. Every value is written as
binkd's word reader reads it back. A value binkd cannot take (a password holding a comma or
equal to -, a link address without a zone) leaves its line out, with one line on standard
error.

  -H         the links' hosts are looked up in DNS (*); without it a link calls us (-)
  OUTPUT     the binkd configuration file to write; it holds passwords: a new one is created
             with mode 0600, an existing one keeps its mode, owner and group (a line on
             standard error says so when its group or others can read it); a regular file is
             replaced whole through a temporary file OUTPUT.PID-N.tmp beside it (beside a
             symbolic link's target, unless another user planted the link in a shared sticky
             directory), and is left as it was after any failure; anything else
             (/dev/stdout, a pipe, a device) is written directly
)";

inline constexpr std::string_view lantern2binkdSeeAlso =
    "See lantern2binkd(1), lantern(5) and binkd(8).\n";

// main also takes the tool's name for runGenerator from here.
inline constexpr cli::ToolHelp lantern2binkdHelp{
    "lantern2binkd", cli::joinedText<lantern2binkdUsage, generatorHelpEnd, lantern2binkdSeeAlso>};

// main asks for the option by the same text, given("-H"), so a new name here has to be changed
// there and in the usage texts as well.
inline constexpr cli::Option lantern2binkdOptions[] = {{.name = "-H"}};

inline constexpr cli::ToolCommandLine lantern2binkdCommandLine{
    lantern2binkdHelp, "usage: lantern2binkd [-H] OUTPUT [DEFAULTS]", lantern2binkdOptions};

}  // namespace lantern
