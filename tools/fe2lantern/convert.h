#pragma once

// One run of fe2lantern: a FastEcho file in, "vrk_temp.cfg" in the current directory (or the
// file named with -o) out.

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

// Converts the file at inputPath into outputName and returns the exit status. Failures and
// warnings go to errors, and after a conversion one line for each packer that the links use,
// which the output cannot define.
int convertFastEchoFile(const char* inputPath, platform::FileSystem& fileSystem, std::FILE* errors,
                        const char* outputName = convertedFileName);

}  // namespace lantern
