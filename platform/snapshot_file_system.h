#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace lantern::platform {

// The whole of a file as one read gave it; nothing when it did not open. readFailed is set when
// the read ended early, and bytes then holds what came before.
struct WholeFile {
    std::string bytes;
    bool readFailed = false;
};
std::optional<WholeFile> readWholeFile(FileSystem& fileSystem, std::string_view path,
                                       OpenMode mode = OpenMode::readRegular);

// True when the regular file at path holds exactly bytes, read piece by piece.
bool fileHolds(FileSystem& fileSystem, std::string_view path, std::string_view bytes);

// A file system that reads each file once, whole, at its first opening for reading, and serves
// every later reading from those bytes: what a load through it read is exactly what bytesOf()
// gives afterwards. A text put in place of a file is served instead of it; nothing is written.
// Everything else goes to the file system underneath.
class SnapshotFileSystem final : public ForwardingFileSystem {
  public:
    explicit SnapshotFileSystem(FileSystem& base) : ForwardingFileSystem(base) {}

    // The bytes that were read of the file, as it was named; null when it was not read.
    const std::string* bytesOf(std::string_view path) const;
    // Serves text for the file from now on, in place of what the disk holds; returns the bytes
    // that were served before.
    std::string putText(std::string_view path, std::string text);

    std::unique_ptr<File> open(std::string_view path, OpenMode mode) override;
    std::optional<std::uint64_t> fileSize(std::string_view path) override;

  private:
    std::map<std::string, WholeFile, std::less<>> files_;
};

}  // namespace lantern::platform
