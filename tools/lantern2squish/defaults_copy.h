#pragma once

#include <cstdio>
#include <string>

#include "platform/file_system.h"

namespace lantern {

// What copyDefaultsFile did. The output is touched only from copyOutputNotCreated on.
enum CopyResult : int {
    copyDone = 0,
    copyDefaultsNotOpened = -1,  // the output is untouched
    copyOutputNotCreated = -2,
    copySameFile = -3,     // the defaults file is the output itself; both are untouched
    copyWriteFailed = -4,  // the output holds what reached it before the failure
    copyReadFailed = -5,   // the output holds the defaults up to the failure
};

// Starts the output file of a generator from a copy of the defaults file, byte for byte.
// Failures to open, create or read are reported on errors with the system's error text.
CopyResult copyDefaultsFile(platform::FileSystem& fileSystem, const std::string& outputName,
                            const std::string& defaultsName, std::FILE* errors);

}  // namespace lantern
