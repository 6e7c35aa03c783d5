#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/replaced_file.h"

namespace lantern {

// What copyDefaultsFile did. Whatever it did, the output itself is untouched: the copy goes to
// the file that is to replace it.
enum CopyResult : int {
    copyDone = 0,
    copyDefaultsNotOpened = -1,
    copyOutputNotCreated = -2,
    copySameFile = -3,  // the defaults file is the output itself
    copyWriteFailed = -4,
    copyReadFailed = -5,
};

struct DefaultsCopy {
    CopyResult result = copyDone;
    // With copyDone: the output to be, holding the defaults and open for more.
    std::unique_ptr<platform::ReplacedFile> output;
};

// Starts the output file of a generator from a copy of the defaults file, byte for byte.
// Failures to open, create or read are reported on errors with the system's error text.
DefaultsCopy copyDefaultsFile(platform::FileSystem& fileSystem, const std::string& outputName,
                              const std::string& defaultsName, std::FILE* errors,
                              platform::NewFileMode newFileMode = platform::NewFileMode::usual);

}  // namespace lantern
