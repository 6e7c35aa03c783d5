// fe2lantern FILE: converts a FastEcho 1.46 configuration into "vrk_temp.cfg" for review.

#include <cstdio>
#include <optional>

#include "platform/file_system.h"
#include "tools/fe2lantern/convert.h"
#include "tools/fe2lantern/help.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status =
            lantern::cli::answerStandardOption(argc, argv, lantern::fe2lanternHelp)) {
        return *status;
    }
    if (argc < 2) {
        std::printf("\nUse - [path]fastecho.cfg\n");
        return lantern::exitUsage;
    }
    return lantern::convertFastEchoFile(argv[1], lantern::platform::hostFileSystem(), stderr);
}
