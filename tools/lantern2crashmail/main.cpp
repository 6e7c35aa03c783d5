// lantern2crashmail <crashmail.prefs> [<default.cfg>]: writes the node, its packers, links and
// message areas as the prefs of the CrashMail tosser, after a copy of the defaults when they
// are named.

#include <cstdio>

#include "tools/generator/generator_run.h"
#include "tools/lantern2crashmail/crashmail_prefs.h"
#include "tools/lantern2crashmail/help.h"

namespace {

void printUsage() {
    std::printf("\nUsage:\n");
    std::printf("   lantern2crashmail <crashmail.prefs> [<default.cfg>]\n");
    std::printf("   (you may read config defaults from default.cfg)\n");
    std::printf("\nExample:\n");
    std::printf("   lantern2crashmail ~/.crashmail/crashmail.prefs\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    return lantern::cli::runTool(argc, argv, lantern::lantern2crashmailCommandLine,
                                 [](const lantern::cli::Arguments& arguments) {
                                     return lantern::runGenerator(
                                         arguments.operands(),
                                         {.name = lantern::lantern2crashmailHelp.name,
                                          .printUsage = printUsage,
                                          .writeLines = lantern::writeCrashmailPrefs,
                                          .reportWarnings = lantern::reportCrashmailWarnings,
                                          .holdsPasswords = true});
                                 });
}
