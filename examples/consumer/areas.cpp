// Loads the node's configuration through the lantern library and prints how many echo areas it
// has and the links of one of them (the first argument, GER.GENERAL when there is none).
#include <lantern/config/load.h>
#include <lantern/config/lookups.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string wanted = argc > 1 ? argv[1] : "GER.GENERAL";
    lantern::LoadOptions options;  // the messages go to standard output as well
    const lantern::LoadResult loaded = lantern::loadConfiguration(options);
    if (loaded.status != lantern::LoadStatus::loaded) {
        std::fprintf(stderr, "areas: the configuration did not load\n");
        return 1;
    }
    const lantern::Config& config = *loaded.config;
    std::printf("echo areas: %zu\n", config.echoAreas.size());
    const lantern::ConfigLookups lookups(config);
    if (const lantern::Area* area = lookups.findArea(wanted)) {
        std::printf("links of %s:\n", area->areaName.c_str());
        for (const lantern::AreaLink& areaLink : area->areaLinks) {
            const lantern::Link& link = config.links.at(*areaLink.link);
            std::printf("  %u:%u/%u.%u %s\n", link.hisAka.zone, link.hisAka.net, link.hisAka.node,
                        link.hisAka.point, link.name.value_or("").c_str());
        }
    }
    return 0;
}
