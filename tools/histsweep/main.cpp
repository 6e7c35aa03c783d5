// histsweep: prunes the duplicate history of every echo area with duplicate checking.
// Arguments other than the sole --help or --version are ignored.

#include <cstdio>
#include <optional>

#include "config/config.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "tools/histsweep/help.h"
#include "tools/histsweep/purge.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status =
            lantern::cli::answerStandardOption(argc, argv, lantern::histsweepHelp)) {
        return *status;
    }
    std::printf("histSweep v%d.%d.%d\n\n", 0, 9, 5);
    return lantern::runHistSweep(lantern::loadConfig(), lantern::platform::hostFileSystem(),
                                 lantern::platform::systemClock(), stdout, stderr);
}
