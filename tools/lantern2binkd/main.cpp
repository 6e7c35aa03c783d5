// lantern2binkd [-H] <binkd.conf> [<default.cfg>]: writes the node's name, addresses,
// directories and links as the configuration of the binkd mailer, after a copy of the defaults
// when they are named.

#include <cstdio>
#include <string_view>

#include "tools/generator/generator_run.h"
#include "tools/lantern2binkd/binkd_config.h"
#include "tools/lantern2binkd/help.h"

namespace {

void printUsage() {
    std::printf("\nUsage:\n");
    std::printf("   lantern2binkd [-H] <binkd.conf> [<default.cfg>]\n");
    std::printf("   (you may read config defaults from default.cfg)\n");
    std::printf("   (-H looks the links' hosts up in DNS)\n");
    std::printf("\nExample:\n");
    std::printf("   lantern2binkd /etc/binkd/binkd.conf\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    const bool lookedUp = argc > 1 && std::string_view(argv[1]) == "-H";
    const lantern::LinkHosts hosts =
        lookedUp ? lantern::LinkHosts::lookedUp : lantern::LinkHosts::none;
    return lantern::runGenerator(
        argc, argv,
        {.help = lantern::lantern2binkdHelp,
         .printUsage = printUsage,
         .optionCount = lookedUp ? 1 : 0,
         .writeLines =
             [hosts](lantern::platform::File& output, const lantern::Config& config) {
                 return lantern::writeBinkdConfig(output, config, hosts);
             },
         .reportWarnings = lantern::reportBinkdWarnings,
         .holdsPasswords = true});
}
