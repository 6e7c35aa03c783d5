// lantern2golded [-a] <goldedConfigFileName> [<default.cfg>]: writes the node's user name,
// addresses and message areas (with -a the areas only) as GoldED configuration lines, after a
// copy of the defaults when they are named.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "tools/lantern2golded/golded_config.h"
#include "tools/lantern2golded/help.h"
#include "tools/lantern2squish/output_start.h"

namespace {

constexpr int usageStatus = 1;
constexpr int noConfigStatus = 1;
constexpr int writeFailedStatus = 2;

void printUsage() {
    std::printf("\nUsage:\n");
    std::printf("   lantern2golded [-a] <goldedConfigFileName> [<default.cfg>]\n");
    std::printf("   (you may read config defaults from default.cfg)\n");
    std::printf("   (-a exports areas only)\n");
    std::printf("\nExample:\n");
    std::printf("   lantern2golded ~/golded/golded.cfg\n\n");
}

bool isAreasOnlyFlag(std::string_view argument) {
    return argument == "-a" || argument == "-A";
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status =
            lantern::cli::answerStandardOption(argc, argv, lantern::lantern2goldedHelp)) {
        return *status;
    }
    std::printf("lantern2golded\n");
    std::printf("------------\n");
    const bool areasOnly = argc > 1 && isAreasOnlyFlag(argv[1]);
    const int first = areasOnly ? 2 : 1;
    if (argc <= first) {
        printUsage();
        return usageStatus;
    }
    const std::string outputName = argv[first];
    const std::optional<std::string> defaultsName =
        argc > first + 1 ? std::optional<std::string>(argv[first + 1]) : std::nullopt;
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
        const bool written = lantern::writeGoldedConfig(started.output->file(), *config, areasOnly);
        if (lantern::finishOutput(*started.output, written, outputName, stdout)) {
            lantern::reportAreas(*config, stderr);
        } else {
            status = writeFailedStatus;
        }
    }
    lantern::freeConfig(std::move(config));
    return status;
}
