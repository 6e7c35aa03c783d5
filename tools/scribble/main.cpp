// scribble: exercises the log library once. Writes one entry that passes the level filter and
// one that does not into scribble.log in the current directory.

#include <cstdio>
#include <memory>

#include "log/log.h"
#include "platform/file_system.h"
#include "tools/scribble/help.h"

namespace {

constexpr const char* logName = "scribble.log";

int scribble() {
    std::unique_ptr<lantern::LogChannel> log =
        lantern::logStart(logName, "scribble v0.0.7", "abc123", true);
    if (!log) {
        const std::string reason = lantern::platform::lastErrorText();
        std::printf("asdf\n");
        std::fprintf(stderr, "scribble: cannot open %s for appending: %s\n", logName,
                     reason.c_str());
        return 1;
    }
    lantern::logLine(log.get(), '1', "this goes into the log");
    lantern::logLine(log.get(), 'd', "and this not");
    lantern::logStop(std::move(log));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return lantern::cli::runTool(argc, argv, lantern::scribbleCommandLine,
                                 [](const lantern::cli::Arguments&) { return scribble(); });
}
