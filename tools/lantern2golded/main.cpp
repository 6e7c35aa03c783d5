// lantern2golded [-a] <goldedConfigFileName> [<default.cfg>]: writes the node's user name,
// addresses and message areas (with -a the areas only) as GoldED configuration lines, after a
// copy of the defaults when they are named.

#include <cstdio>

#include "config/config.h"
#include "platform/file_system.h"
#include "tools/generator/generator_run.h"
#include "tools/lantern2golded/golded_config.h"
#include "tools/lantern2golded/help.h"

namespace {

void printUsage() {
    std::printf("\nUsage:\n");
    std::printf("   lantern2golded [-a] <goldedConfigFileName> [<default.cfg>]\n");
    std::printf("   (you may read config defaults from default.cfg)\n");
    std::printf("   (-a exports areas only)\n");
    std::printf("\nExample:\n");
    std::printf("   lantern2golded ~/golded/golded.cfg\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    return lantern::cli::runTool(
        argc, argv, lantern::lantern2goldedCommandLine,
        [](const lantern::cli::Arguments& arguments) {
            const bool areasOnly = arguments.given("-a");
            return lantern::runGenerator(
                arguments.operands(),
                {.name = lantern::lantern2goldedHelp.name,
                 .printUsage = printUsage,
                 .writeLines =
                     [areasOnly](lantern::platform::File& output, const lantern::Config& config) {
                         return lantern::writeGoldedConfig(output, config, areasOnly);
                     },
                 .reportWarnings = lantern::reportAreas});
        });
}
