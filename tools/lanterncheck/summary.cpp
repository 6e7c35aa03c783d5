#include "tools/lanterncheck/summary.h"

namespace lantern {

namespace {

void printCount(std::FILE* out, const char* what, std::size_t count) {
    std::fprintf(out, "%-20s %zu\n", what, count);
}

}  // namespace

void printSummary(const Config& config, std::FILE* out) {
    printCount(out, "config files", config.configFiles.size());
    printCount(out, "addresses", config.addr.size());
    printCount(out, "links", config.links.size());
    printCount(out, "netmail areas", config.netMailAreas.size());
    printCount(out, "echo areas", config.echoAreas.size());
    printCount(out, "local areas", config.localAreas.size());
    printCount(out, "file areas", config.fileAreas.size());
    printCount(out, "bbs areas", config.bbsAreas.size());
    printCount(out, "routes",
               config.routes.size() + config.routeFile.size() + config.routeMail.size());
    printCount(out, "packers", config.packs.size());
    printCount(out, "unpackers", config.unpacks.size());
    printCount(out, "carbon rules", config.carbons.size());
    printCount(out, "remaps", config.remaps.size());
    printCount(out, "nodelists", config.nodelists.size());
    std::fprintf(out, "Configuration OK\n");
}

}  // namespace lantern
