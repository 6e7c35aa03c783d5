// histsweep: prunes the duplicate history of every echo area with duplicate checking.
// Arguments are ignored.

#include <cstdio>

#include "config/config.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "tools/histsweep/purge.h"

int main() {
    std::printf("histSweep v%d.%d.%d\n\n", 0, 9, 5);
    return lantern::runHistSweep(lantern::loadConfig(), lantern::platform::hostFileSystem(),
                                 lantern::platform::systemClock(), stdout, stderr);
}
