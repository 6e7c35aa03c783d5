#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace lantern::platform {

// What an output holds, for the access a new one is given.
struct OutputOptions {
    // A new output is created 0600 whatever the umask; one that replaces a file takes that
    // file's bits, owner and group, as every replacing output does.
    bool holdsPasswords = false;
};

class ReplacedFile;

// What ReplacedFile::open() gave.
struct OpenedOutput {
    // Nothing when the output cannot be written; unless refusedLink is set, lastErrorText()
    // then says why.
    std::unique_ptr<ReplacedFile> output;
    // The symbolic link on the way to the output that was not followed (see
    // FileSystem::refusedLink()); nothing was written.
    std::optional<std::string> refusedLink;
};

// An output file that is replaced whole or not at all. A regular file, or a name not taken yet,
// is written through a temporary file beside it, which takes the output's place only when
// commit() succeeds; until then, and after any failure, the output keeps every byte it had.
// The temporary has its final permission bits, owner and group before its first byte: those of
// the file it replaces, and never more readers than that file had. A symbolic link stays: the
// file it leads to is replaced, through a temporary file in that file's directory; a link that
// another user may have planted is not followed. Anything else (standard output, a pipe, a
// device, any name under /dev or /proc, followed through links) is written directly, where it
// stands.
class ReplacedFile {
  public:
    // Removes first what killed runs left of their temporaries for the same output.
    static OpenedOutput open(FileSystem& fileSystem, std::string_view path,
                             const OutputOptions& options = {});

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
