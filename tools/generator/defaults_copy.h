#pragma once

#include <cstdio>
#include <memory>
#include <optional>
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
    copyOutputRefused = -6,  // a link on the way to the output was not followed
};

struct DefaultsCopy {
    CopyResult result = copyDone;
    // With copyDone: the output to be, holding the defaults and open for more.
    std::unique_ptr<platform::ReplacedFile> output;
    // With copyOutputRefused: the link that was not followed.
    std::optional<std::string> refusedLink;
};

// Starts the output file of a generator from a copy of the defaults file, byte for byte. The
// defaults file must be a regular file: a pipe or a device could hold the run for good or
// fill the disk. Failures to open, create or read are reported on errors with the system's
// error text; a refused link is left to the caller to report.
DefaultsCopy copyDefaultsFile(platform::FileSystem& fileSystem, const std::string& outputName,
                              const std::string& defaultsName, std::FILE* errors,
                              const platform::OutputOptions& options = {});

}  // namespace lantern
