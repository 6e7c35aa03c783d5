// lantern2binkd [-H] <binkd.conf> [<default.cfg>]: writes the node's name, addresses,
// directories and links as the configuration of the binkd mailer, after a copy of the defaults
// when they are named.

#include <cstdio>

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
    return lantern::cli::runTool(
        argc, argv, lantern::lantern2binkdCommandLine,
        [](const lantern::cli::Arguments& arguments) {
            const lantern::LinkHosts hosts =
                arguments.given("-H") ? lantern::LinkHosts::lookedUp : lantern::LinkHosts::none;
            return lantern::runGenerator(
                arguments.operands(),
                {.name = lantern::lantern2binkdHelp.name,
                 .printUsage = printUsage,
                 .writeLines =
                     [hosts](lantern::platform::File& output, const lantern::Config& config) {
                         return lantern::writeBinkdConfig(output, config, hosts);
                     },
                 .reportWarnings = lantern::reportBinkdWarnings,
                 .holdsPasswords = true});
        });
}
