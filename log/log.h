#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace lantern {

// One open log: a block in the log file that begins with a header line at the first written
// entry and ends with an empty line at logStop.
struct LogChannel {
    std::string levels;  // the level characters that are written; all others are dropped
    std::string title;   // name and version of the program, for the block header
    std::unique_ptr<platform::File> file;
    bool active = false;
    bool headerDone = false;
    bool toScreen = false;  // each entry is also written to the screen stream
    const platform::Clock* clock = nullptr;
    std::FILE* screen = nullptr;
};

// What a log runs on. Tests put a fixed clock, an in-memory file system or a stream of their
// own in place; all of them must outlive the channel.
struct LogSetup {
    platform::FileSystem& fileSystem = platform::hostFileSystem();
    const platform::Clock& clock = platform::systemClock();
    std::FILE* screen = stdout;
};

// Opens path for appending, creating it when missing. Nothing when it cannot be opened.
std::unique_ptr<LogChannel> logStart(std::string_view path, std::string_view title,
                                     std::string_view levels, bool toScreen,
                                     const LogSetup& setup = {});

// Writes one entry, the format with its arguments as printf makes them, when the level is one
// of the channel's levels. A null channel is accepted.
void logLine(LogChannel* channel, char level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Ends the block and releases the channel. A null channel is accepted.
void logStop(std::unique_ptr<LogChannel> channel);

}  // namespace lantern
