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
class DirectoryHintingFileSystem final : public platform::FileSystem {
  public:
    DirectoryHintingFileSystem(platform::FileSystem& base, std::FILE* hints)
        : base_(base), hints_(hints) {}

    std::unique_ptr<platform::File> open(std::string_view path, platform::OpenMode mode) override;
    std::unique_ptr<platform::File> createNew(std::string_view path,
                                              const platform::NewFileAccess& access) override {
        return base_.createNew(path, access);
    }
    bool remove(std::string_view path) override { return base_.remove(path); }
    bool renameNoReplace(std::string_view from, std::string_view to) override {
        return base_.renameNoReplace(from, to);
    }
    bool replace(std::string_view from, std::string_view to) override {
        return base_.replace(from, to);
    }
    bool syncDirectory(std::string_view path) override { return base_.syncDirectory(path); }
    std::optional<std::uint64_t> fileSize(std::string_view path) override {
        return base_.fileSize(path);
    }
    bool directoryExists(std::string_view path) override;
    platform::FileKind fileKind(std::string_view path) override { return base_.fileKind(path); }
    bool sameFile(std::string_view first, std::string_view second) override {
        return base_.sameFile(first, second);
    }
    std::optional<std::string> linkTarget(std::string_view path) override {
        return base_.linkTarget(path);
    }
    std::optional<std::string> refusedLink(std::string_view path) override {
        return base_.refusedLink(path);
    }
    std::vector<std::string> directoryEntries(std::string_view directory) override {
        return base_.directoryEntries(directory);
    }
    std::optional<platform::FileAccess> fileAccess(std::string_view path) override {
        return base_.fileAccess(path);
    }

    // The system's text for the last failed open of path; nothing when none failed.
    std::optional<std::string> openFailure(const std::string& path) const;

  private:
    platform::FileSystem& base_;
    std::FILE* hints_;
    bool hinted_ = false;
    std::map<std::string, std::string, std::less<>> openFailures_;
};

}  // namespace lantern
