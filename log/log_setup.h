#pragma once

// What a log runs on, for the tests that put a fixed clock, an in-memory file system or a
// stream of their own in place.

#include <cstdio>
#include <memory>
#include <string_view>

#include "log/log.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace lantern {

// All of them must outlive the channel.
struct LogSetup {
    platform::FileSystem& fileSystem = platform::hostFileSystem();
    const platform::Clock& clock = platform::systemClock();
    std::FILE* screen = stdout;
};

// logStart on the given setup.
std::unique_ptr<LogChannel> logStart(std::string_view path, std::string_view title,
                                     std::string_view levels, bool toScreen, const LogSetup& setup);

}  // namespace lantern
