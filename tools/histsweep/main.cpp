// histsweep: prunes the duplicate history of every echo area with duplicate checking.
// Operands are ignored; a word that is no option is refused before anything is purged.

#include <cstdio>

#include "config/config.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "tools/histsweep/help.h"
#include "tools/histsweep/purge.h"

int main(int argc, char** argv) {
    return lantern::cli::runTool(
        argc, argv, lantern::histsweepCommandLine, [](const lantern::cli::Arguments&) {
            std::printf("histSweep v%d.%d.%d\n\n", 0, 9, 5);
            return lantern::runHistSweep(lantern::loadConfig(), lantern::platform::hostFileSystem(),
                                         lantern::platform::systemClock(), stdout, stderr);
        });
}
