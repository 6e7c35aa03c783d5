// Loads the node's configuration through the lantern library and prints how many echo areas it
// has and the links of one of them (the first argument, GER.GENERAL when there is none).
#include <lantern/config/config.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string wanted = argc > 1 ? argv[1] : "GER.GENERAL";
    // Area names are kept in lower case.
    for (char& c : wanted) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    std::unique_ptr<lantern::Config> config = lantern::loadConfig();  // ends a faulty run
    if (!config) {
        return 1;
    }
    std::printf("echo areas: %zu\n", config->echoAreas.size());
    for (const lantern::Area& area : config->echoAreas) {
        if (area.areaName != wanted) {
            continue;
        }
        std::printf("links of %s:\n", area.areaName.c_str());
        for (const lantern::AreaLink& areaLink : area.areaLinks) {
            const lantern::Link& link = config->links.at(*areaLink.link);
            std::printf("  %u:%u/%u.%u %s\n", link.hisAka.zone, link.hisAka.net, link.hisAka.node,
                        link.hisAka.point, link.name.value_or("").c_str());
        }
    }
    lantern::freeConfig(std::move(config));
    return 0;
}
