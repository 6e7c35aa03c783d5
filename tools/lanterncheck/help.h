/*
 * Describes the command line of lanterncheck as compile-time constants: the help text, the table
 * of options, and one object that joins both with the short usage line. Nothing is parsed here.
 * The names of the options are written out in all three places and nothing ties them together, so
 * a new or renamed option has to be changed in each.
 */
#pragma once

#include "tools/cli/command_line.h"

namespace lantern {

// A raw string, so line breaks, indentation and the backslashes of the DOS path are printed as
// they stand.
inline constexpr cli::ToolHelp lanterncheckHelp{
    "lanterncheck", R"(Usage: lanterncheck [--json] [--show-secrets] [--strict] [FILE]
Reads and checks the lantern configuration as every tool reads it, reports every faulty line,
then prints a summary of the record (or, with --json, the whole record as JSON).

  FILE            the configuration file to read: a regular file or a pipe, - for standard
                  input (default: the file that LANTERN names, then c:\fido\config)
  --json          print the record as one JSON document; the messages go to standard error
  --show-secrets  show the passwords in the JSON document instead of ********
  --strict        fail (status 1) when there is any warning
  --help          print this help and exit
  --version       print the version and exit

Hints on standard error: the closest keyword to an unknown one, the host paths tried when
no configuration is found, the host path and the reason when FILE cannot be read, the file
of each faulty line that an include brought in, and the host path and LANTERN_DRIVE_X
variable of the first directory that does not exist.

Warnings on standard error, about values that load but cannot be meant: an address part
that is not all digits, or beyond 65535 (what a packet carries); a link without any
password; two areas of one name.

Environment:
  LANTERN          the configuration file, as a DOS path
  LANTERN_DRIVE_X  the host directory that drive X: of a DOS path stands for
  HOME             replaces a leading ~ of a configuration line

Exit status: 0 the configuration is sound, 1 it is faulty, was not found or could not be
read (or, with --strict, there was a warning), 2 misuse.
See lanterncheck(1) and lantern(5).
)"};

// Holds the tool's own switches; --help and --version appear in the help text but have no entry
// here.
inline constexpr cli::Option lanterncheckOptions[] = {
    {.name = "--json"}, {.name = "--show-secrets"}, {.name = "--strict"}};

inline constexpr cli::ToolCommandLine lanterncheckCommandLine{
    lanterncheckHelp, "usage: lanterncheck [--json] [--show-secrets] [--strict] [FILE]",
    lanterncheckOptions};

}  // namespace lantern
