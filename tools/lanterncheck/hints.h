#pragma once

// What lanterncheck adds to the loader's messages, on its own stream: the host paths behind
// the DOS paths that the configuration names, which the loader's texts cannot show.

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace lantern {

// The candidates that were tried for the configuration file, each as the host path it maps to.
void hintConfigFileCandidates(const std::vector<std::string>& tried, std::FILE* hints);

// Why the configuration file named on the command line was not read: the host path and the
// system's reason (reason is the text of the failed open).
void hintNamedFileNotRead(const std::string& path, platform::FileKind kind,
                          const std::string& reason, std::FILE* hints);

// The file of a faulty line that an include brought in.
void hintIncludedLine(const std::string& file, int lineNumber, std::FILE* hints);

// A file system that passes everything on to another one and, the first time a directory is
// looked for in vain, says which host path was tried and which variable maps its drive. It
// keeps the system's reason for every open that failed.
class DirectoryHintingFileSystem final : public platform::ForwardingFileSystem {
  public:
    DirectoryHintingFileSystem(platform::FileSystem& base, std::FILE* hints)
        : ForwardingFileSystem(base), hints_(hints) {}

    std::unique_ptr<platform::File> open(std::string_view path, platform::OpenMode mode) override;
    bool directoryExists(std::string_view path) override;

    // The system's text for the last failed open of path; nothing when none failed.
    std::optional<std::string> openFailure(const std::string& path) const;

  private:
    std::FILE* hints_;
    bool hinted_ = false;
    std::map<std::string, std::string, std::less<>> openFailures_;
};

}  // namespace lantern
