// A whole run that loads a configuration and walks every echo area and its links through the
// C++ record, for bench/hub_walk.sh; prints what it read in sum.
//
//     hub_walk_cpp FILE

#include <cstdio>

#include "config/load.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    lantern::LoadOptions options;
    options.messages = nullptr;
    const lantern::LoadResult result = lantern::loadConfiguration(options, argv[1]);
    if (!result.config) {
        return 1;
    }
    const lantern::Config& config = *result.config;
    unsigned long long sum = 0;
    for (const lantern::Area& area : config.echoAreas) {
        sum += area.areaName.size();
        for (const lantern::AreaLink& areaLink : area.areaLinks) {
            const lantern::NetAddress& address = config.links[*areaLink.link].hisAka;
            sum += address.zone + address.net + address.node + address.point;
        }
    }
    std::printf("%zu areas, sum %llu\n", config.echoAreas.size(), sum);
    return 0;
}
