#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace lantern::platform {

// An output file that is replaced whole or not at all. A regular file, or a name not taken yet,
// is written through a temporary file beside it, which takes the output's place (and mode) only
// when commit() succeeds; until then, and after any failure, the output keeps every byte it
// had. A symbolic link stays: the file it leads to is replaced, through a temporary file in that
// file's directory. Anything else (standard output, a pipe, a device, any name under /dev or
// /proc, followed through links) is written directly, where it stands.
class ReplacedFile {
  public:
    // Nothing when the output cannot be written; lastErrorText() then says why. A file that
    // holds secrets is created 0600 (and then takes the mode of the file it replaces).
    static std::unique_ptr<ReplacedFile> open(FileSystem& fileSystem, std::string_view path,
                                              NewFileMode newFileMode = NewFileMode::usual);

    ReplacedFile(FileSystem& fileSystem, std::unique_ptr<File> file, std::string target,
                 std::optional<std::string> temporary);
    // Removes the temporary file unless it was committed.
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    File& file() { return *file_; }

    // Hands everything to the disk and puts the new file in the output's place; false when
    // any write or step before the rename failed, and the output is then as it was.
    bool commit();

  private:
    bool commitTemporary(const std::string& temporary);

    FileSystem& fileSystem_;
    std::unique_ptr<File> file_;
    std::string target_;
    std::optional<std::string> temporary_;
};

}  // namespace lantern::platform
