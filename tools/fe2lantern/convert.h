#pragma once

// One run of fe2lantern: a FastEcho file in, "vrk_temp.cfg" in the current directory out.

#include <cstdio>

#include "platform/file_system.h"

namespace lantern {

enum FastEchoExitStatus : int {
    exitConverted = 0,
    exitUsage = 1,
    exitInputNotOpened = 2,
    exitOutputFailed = 3,
    exitNotFastEcho = 4,
};

inline constexpr const char* convertedFileName = "vrk_temp.cfg";

// Converts the file at inputPath and returns the exit status. Failures and warnings go to
// errors.
int convertFastEchoFile(const char* inputPath, platform::FileSystem& fileSystem, std::FILE* errors);

}  // namespace lantern
