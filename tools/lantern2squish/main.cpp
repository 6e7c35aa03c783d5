// lantern2squish [-t] <squish.cfg> [<default.cfg>]: writes the node's message areas as the
// area lines of a Squish configuration, after a copy of the defaults when they are named; with
// -t without GoldED's extensions, for the Squish tosser itself.

#include <cstdio>

#include "tools/generator/generator_run.h"
#include "tools/lantern2squish/help.h"
#include "tools/lantern2squish/squish_areas.h"

namespace {

void printUsage() {
    std::printf("\nUsage:\n");
    std::printf("   lantern2squish <squish.cfg> [<default.cfg>]\n");
    std::printf("   (you may read config defaults from default.cfg)\n");
    std::printf("\nExample:\n");
    std::printf("   lantern2squish ~/squish/squish.cfg\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    return lantern::cli::runTool(
        argc, argv, lantern::lantern2squishCommandLine,
        [](const lantern::cli::Arguments& arguments) {
            const lantern::SquishListForm form = arguments.given("-t")
                                                     ? lantern::SquishListForm::tosser
                                                     : lantern::SquishListForm::extended;
            return lantern::runGenerator(
                arguments.operands(),
                {.name = lantern::lantern2squishHelp.name,
                 .printUsage = printUsage,
                 .writeLines =
                     [form](lantern::platform::File& output, const lantern::Config& config) {
                         return lantern::writeSquishAreas(output, config, form);
                     },
                 .reportWarnings =
                     [form](const lantern::Config& config, std::FILE* warnings) {
                         lantern::reportSquishAreas(config, form, warnings);
                     }});
        });
}
