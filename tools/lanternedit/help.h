/*
 * Holds the fixed texts and the option table that describe lanternedit's command line.
 * lanterneditCommandLine ties them together, and main.cpp passes it to cli::runTool and prints its
 * usage line again when the operation's words are wrong. The help text is also where users learn
 * the word forms that edit_arguments.cpp accepts, so a change to either belongs in both.
 */
#pragma once

#include "tools/cli/command_line.h"

namespace lantern {

// The raw string keeps its line breaks and column spacing as written. The exit statuses it lists
// must match main.cpp, which returns 2 for wrong words and otherwise the number of the EditStatus.
inline constexpr cli::ToolHelp lanterneditHelp{
    "lanternedit", R"(Usage: lanternedit [--config FILE] [--dry-run] OPERATION ARGS...
Changes one statement of the lantern configuration and keeps every other byte of its files.
The edit lands in the file that holds the statement; the whole configuration is loaded with
the new text first, and only a configuration that loads is written, under the lock file
FILE.lock.

Operations:
  add-area [--from ADDRESS] NAME PATH [WORD...]
                        add "echoarea NAME PATH WORD..."; with --from, the area comes from
                        that link: its autoAreaCreateFile and autoAreaCreateDefaults apply
  remove-area NAME      remove the line of the message area NAME
  link AREA ADDRESS [FLAG...]...
                        add links (with their flags -r, -w, -mn) to the area's line
  unlink AREA ADDRESS...
                        remove links, with their flags, from the area's line
  add-link NAME AKA PASSWORD [OURAKA]
                        add a link block after the last one
  remove-link ADDRESS   remove the link's block; refused while areas list the link
  set KEYWORD VALUE...  replace the last statement KEYWORD, or append one to the main file
  unset KEYWORD         remove every statement KEYWORD
  (set and unset take the statements of one value outside links and areas, such as sysop)

  --config FILE  the configuration file (default: the file that LANTERN names, then
                 c:\fido\config)
  --dry-run      print what would change as a unified diff and write nothing
  --help         print this help and exit
  --version      print the version and exit

Environment:
  LANTERN          the configuration file, as a DOS path
  LANTERN_DRIVE_X  the host directory that drive X: of a DOS path stands for
  HOME             replaces a leading ~ of a configuration line

Exit status: 0 done, 1 no configuration or it does not load, 2 misuse, 3 the edit is refused,
4 the lock was not had, the file changed meanwhile or a write failed.
See lanternedit(1) and lantern(5).
)"};

// main.cpp looks these options up by the same spelling. They have to precede the operation: in
// "unset sysop --dry-run" the last word goes to unset as a second argument, which makes the count
// wrong and ends in misuse.
inline constexpr cli::Option lanterneditOptions[] = {
    {.name = "--config", .takesValue = true},
    {.name = "--dry-run"},
};

// The operation ends the options: its own words may begin with '-' (link flags, --from).
inline constexpr cli::ToolCommandLine lanterneditCommandLine{
    .help = lanterneditHelp,
    .usage = "usage: lanternedit [--config FILE] [--dry-run] OPERATION ARGS...",
    .options = lanterneditOptions,
    .optionsEndAtOperand = true};

}  // namespace lantern
