// lanterncheck [FILE]: loads the configuration as every tool does (or FILE), reports what the
// loader reports and, when it is sound, a short summary.

#include <cstdio>
#include <optional>
#include <string>

#include "config/load.h"
#include "tools/lanterncheck/summary.h"

int main(int argc, char** argv) {
    std::optional<std::string> path;
    if (argc > 2) {
        std::fprintf(stderr, "usage: lanterncheck [FILE]\n");
        return 2;
    }
    if (argc == 2) {
        path = argv[1];
    }
    std::unique_ptr<lantern::Config> config = lantern::loadConfig(lantern::LoadOptions{}, path);
    if (!config) {
        return 1;
    }
    lantern::printSummary(*config, stdout);
    lantern::freeConfig(std::move(config));
    return 0;
}
