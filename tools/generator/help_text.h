#pragma once

#include <string_view>

#include "tools/cli/help_text.h"

namespace lantern {

// The --help paragraphs that lantern2squish and lantern2golded share, from the line of DEFAULTS
// to the exit statuses.
inline constexpr std::string_view generatorDefaultsHelp =
    "  DEFAULTS   a file whose bytes are copied to the start of OUTPUT\n";

inline constexpr std::string_view generatorEnvironmentAndExitHelp =
    R"(
Environment:
  LANTERN          the configuration file, as a DOS path (default c:\fido\config)
  LANTERN_DRIVE_X  the host directory that drive X: of a DOS path stands for
  HOME             replaces a leading ~ of a configuration line

Exit status: 0 written, 1 no OUTPUT, or the configuration is faulty, was not found or could
not be read, 2 DEFAULTS could not be copied or OUTPUT could not be written (OUTPUT is left
as it was).
)";

inline constexpr const std::string_view& generatorHelpEnd =
    cli::joinedText<generatorDefaultsHelp, cli::standardOptionsHelp,
                    generatorEnvironmentAndExitHelp>;

}  // namespace lantern
