// fe2lantern [-o FILE|-] FILE: converts a FastEcho 1.46 configuration into "vrk_temp.cfg" (or
// FILE, or standard output) for review.

#include <cstdio>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "tools/fe2lantern/convert.h"
#include "tools/fe2lantern/help.h"

namespace {

// "-" is standard output, written where it stands like any device.
std::string outputNameOf(const lantern::cli::Arguments& arguments) {
    const std::optional<std::string> named = arguments.value("-o");
    if (!named) {
        return lantern::convertedFileName;
    }
    return *named == "-" ? "/dev/stdout" : *named;
}

int convert(const lantern::cli::Arguments& arguments) {
    if (arguments.operands().empty()) {
        std::printf("\nUse - [path]fastecho.cfg\n");
        return lantern::exitUsage;
    }
    return lantern::convertFastEchoFile(arguments.operands()[0].c_str(),
                                        lantern::platform::hostFileSystem(), stderr,
                                        outputNameOf(arguments).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    return lantern::cli::runTool(argc, argv, lantern::fe2lanternCommandLine, convert);
}
