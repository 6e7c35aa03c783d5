// lantern2squish <squish.cfg> [<default.cfg>]: writes the node's message areas as the area
// lines of a Squish configuration, after a copy of the defaults when they are named.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "config/config.h"
#include "tools/lantern2squish/help.h"
#include "tools/lantern2squish/output_start.h"
#include "tools/lantern2squish/squish_areas.h"

namespace {

constexpr int usageStatus = 1;
constexpr int noConfigStatus = 1;
constexpr int writeFailedStatus = 2;

void printUsage() {
    std::printf("\nUsage:\n");
    std::printf("   lantern2squish <squish.cfg> [<default.cfg>]\n");
    std::printf("   (you may read config defaults from default.cfg)\n");
    std::printf("\nExample:\n");
    std::printf("   lantern2squish ~/squish/squish.cfg\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status =
            lantern::cli::answerStandardOption(argc, argv, lantern::lantern2squishHelp)) {
        return *status;
    }
    std::printf("lantern2squish\n");
    std::printf("------------\n");
    if (argc < 2) {
        printUsage();
        return usageStatus;
    }
    const std::string outputName = argv[1];
    const std::optional<std::string> defaultsName =
        argc > 2 ? std::optional<std::string>(argv[2]) : std::nullopt;
    std::printf("Generating Config-file %s\n", outputName.c_str());

    std::unique_ptr<lantern::Config> config = lantern::loadConfig();
    if (!config) {
        return noConfigStatus;
    }
    // The output may be standard output itself (/dev/stdout): the messages so far go first.
    std::fflush(stdout);
    lantern::platform::FileSystem& fileSystem = lantern::platform::hostFileSystem();
    const lantern::StartedOutput started =
        lantern::startOutput(fileSystem, outputName, defaultsName, stdout, stderr);
    int status = started.failed ? writeFailedStatus : 0;
    if (started.output) {
        const bool written = lantern::writeSquishAreas(started.output->file(), *config);
        if (lantern::finishOutput(*started.output, written, outputName, stdout)) {
            lantern::reportJamAreas(*config, stderr);
        } else {
            status = writeFailedStatus;
        }
    }
    lantern::freeConfig(std::move(config));
    return status;
}
