// scribble: exercises the log library once. Writes one entry that passes the level filter and
// one that does not into scribble.log in the current directory.

#include <cstdio>
#include <memory>
#include <optional>

#include "log/log.h"
#include "tools/scribble/help.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status =
            lantern::cli::answerStandardOption(argc, argv, lantern::scribbleHelp)) {
        return *status;
    }
    std::unique_ptr<lantern::LogChannel> log =
        lantern::logStart("scribble.log", "scribble v0.0.7", "abc123", true);
    if (!log) {
        std::printf("asdf\n");
        return 1;
    }
    lantern::logLine(log.get(), '1', "this goes into the log");
    lantern::logLine(log.get(), 'd', "and this not");
    lantern::logStop(std::move(log));
    return 0;
}
