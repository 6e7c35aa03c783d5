/*
 * Answers a command line whose single word is --help or --version on standard output and returns
 * 0; for any other word or number of words it prints nothing and returns nothing.
 */
#include "tools/cli/standard_options.h"

#include <cstdio>
#include <string>

#include "tools/cli/version.h"

namespace lantern::cli {

std::optional<int> answerStandardOption(int argc, const char* const* argv, const ToolHelp& help) {
    if (argc != 2) {
        return std::nullopt;
    }
    const std::string_view argument = argv[1];
    if (argument == "--help") {
        std::fwrite(help.text.data(), 1, help.text.size(), stdout);
        return 0;
    }
    if (argument == "--version") {
        std::printf("%s (lantern) %s\n", std::string(help.name).c_str(), projectVersion);
        return 0;
    }
    return std::nullopt;
}

}  // namespace lantern::cli
