#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "lantern/export.h"

namespace lantern {

namespace platform {
class Clock;
class File;
}  // namespace platform

// One open log: a block in the log file that begins with a header line at the first written
// entry and ends with an empty line at logStop.
struct LANTERN_EXPORT LogChannel {
    LogChannel();
    ~LogChannel();  // where the file's type is known

    std::string levels;  // the level characters that are written; all others are dropped
    std::string title;   // name and version of the program, for the block header
    std::unique_ptr<platform::File> file;
    bool active = false;
    bool headerDone = false;
    bool toScreen = false;  // each entry is also written to the screen stream
    const platform::Clock* clock = nullptr;
    std::FILE* screen = nullptr;
};

// Opens path for appending, creating it when missing. Nothing when it cannot be opened.
LANTERN_EXPORT std::unique_ptr<LogChannel> logStart(std::string_view path, std::string_view title,
                                                    std::string_view levels, bool toScreen);

// Writes one entry, the format with its arguments as printf makes them, when the level is one
// of the channel's levels. A null channel is accepted.
LANTERN_EXPORT void logLine(LogChannel* channel, char level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Ends the block and releases the channel. A null channel is accepted.
LANTERN_EXPORT void logStop(std::unique_ptr<LogChannel> channel);

}  // namespace lantern
