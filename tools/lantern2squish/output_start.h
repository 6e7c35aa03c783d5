#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace lantern {

// How a generator goes on once its output file has been started.
struct StartedOutput {
    bool failed = false;     // a failure has been reported; the run ends with status 2
    bool writeAreas = true;  // the area lines are still to be written
    platform::OpenMode mode = platform::OpenMode::append;  // how the output takes them
};

// Starts the output: from the defaults file when one is named, else from nothing. Without
// defaults, a previous regular file is deleted; anything else at that name (a symbolic link,
// a device, a pipe) is never deleted but emptied by opening it for writing, and a directory is
// left alone. Messages of the defaults copy go to errors, "Could not write" to out.
StartedOutput startOutput(platform::FileSystem& fileSystem, const std::string& outputName,
                          const std::optional<std::string>& defaultsName, std::FILE* out,
                          std::FILE* errors);

}  // namespace lantern
