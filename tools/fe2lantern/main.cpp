// fe2lantern FILE: converts a FastEcho 1.46 configuration into "vrk_temp.cfg" for review.

#include <cstdio>

#include "platform/file_system.h"
#include "tools/fe2lantern/convert.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("\nUse - [path]fastecho.cfg\n");
        return lantern::exitUsage;
    }
    return lantern::convertFastEchoFile(argv[1], lantern::platform::hostFileSystem(), stderr);
}
