#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/replaced_file.h"

namespace lantern {

// How a generator goes on once its output file has been started.
struct StartedOutput {
    // The output to be, open for the area lines; nothing after a reported failure, and the
    // run then ends with status 2.
    std::unique_ptr<platform::ReplacedFile> output;
    // The link on the way to the output that was not followed, which the caller reports.
    std::optional<std::string> refusedLink;

    bool failed() const { return !output; }
};

// Starts the output: from the defaults file when one is named, else from nothing. The output
// itself stays as it is until finishOutput() puts the new one in its place. Messages of the
// defaults copy go to errors, "Could not write" to out.
StartedOutput startOutput(platform::FileSystem& fileSystem, const std::string& outputName,
                          const std::optional<std::string>& defaultsName, std::FILE* out,
                          std::FILE* errors, const platform::OutputOptions& options = {});

// Puts the written output in the place of the old one; false after "Could not write" on out
// when a write or the replacing failed, and the old output is then as it was.
bool finishOutput(platform::ReplacedFile& output, bool written, const std::string& outputName,
                  std::FILE* out);

}  // namespace lantern
