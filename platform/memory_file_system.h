#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace lantern::platform {

// An in-memory file system for tests. Paths are used exactly as given. It can be told to fail
// the Nth call (open, read, readAt, readLine, write, sync, seek, close, remove, rename, replace,
// syncDirectory), counted from 1, so that a test can run an operation once for every N and check
// what is left after each failure.
class MemoryFileSystem final : public FileSystem {
  public:
    std::map<std::string, std::string, std::less<>> files;
    std::set<std::string, std::less<>> directories;

    // Fails the call with this number; 0 fails nothing.
    void failCall(std::uint64_t number) { failingCall_ = number; }
    // How many calls have been made so far.
    std::uint64_t calls() const { return calls_; }
    // Counts one call; true when that call is to fail (errno is then set to EIO).
    bool nextCallFails();

    std::unique_ptr<File> open(std::string_view path, OpenMode mode) override;
    // Access is not kept: every file here has the same (see fileAccess()).
    std::unique_ptr<File> createNew(std::string_view path, const NewFileAccess& access) override;
    bool remove(std::string_view path) override;
    bool renameNoReplace(std::string_view from, std::string_view to) override;
    bool replace(std::string_view from, std::string_view to) override;
    bool syncDirectory(std::string_view path) override;
    std::optional<std::uint64_t> fileSize(std::string_view path) override;
    bool directoryExists(std::string_view path) override;
    FileKind fileKind(std::string_view path) override;
    bool sameFile(std::string_view first, std::string_view second) override;
    // No links and no permissions here: every name is its own target, and every file is
    // 0644 and root's.
    std::optional<std::string> linkTarget(std::string_view path) override {
        return std::string(path);
    }
    std::optional<std::string> refusedLink(std::string_view) override { return std::nullopt; }
    // The files directly in directory: those whose names begin with it, a name that ends with
    // a separator ("." for the names without one).
    std::vector<std::string> directoryEntries(std::string_view directory) override;
    std::optional<FileAccess> fileAccess(std::string_view path) override;

  private:
    // One counted call that gives the file named from the name to, over any file of that name;
    // refusal, when not 0, is the errno with which a name to that cannot be taken is refused.
    bool moveFile(std::string_view from, std::string_view to, int refusal);

    std::uint64_t calls_ = 0;
    std::uint64_t failingCall_ = 0;
};

}  // namespace lantern::platform
