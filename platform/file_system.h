#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lantern::platform {

enum class OpenMode {
    read,         // an existing file, for reading
    readRegular,  // an existing regular file, for reading; a directory, pipe or device does not
                  // open, and opening never waits for a pipe's writer
    readRegularOrPipe,  // the same, but a pipe opens too, waiting for its writer
    write,              // created, or emptied when it exists
    // Written where the name stands, for what is not replaced whole (a device, a pipe): a name
    // of one of this process's descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N, through
    // links too) shares that descriptor, its position and whether it appends; anything else
    // is opened as with write.
    writeDirect,
    append,            // created when missing; every write goes to the end
    createNew,         // created for writing; fails when the name exists
    createNewPrivate,  // the same, readable and writable by the owner alone (0600)
};

// What a name stands for on disk. A symbolic link is never followed.
enum class FileKind { missing, regular, directory, other };

// How a new file is created: with the usual mode the process's umask allows, or readable by
// its owner alone, for a file that holds secrets.
enum class NewFileMode { usual, ownerOnly };

// How a copy between two files ended.
enum class CopyResult { copied, sourceEnded, readFailed, writeFailed };

// One open file. Closing happens at destruction at the latest; call close() to learn whether
// everything written reached the file.
class File {
  public:
    virtual ~File() = default;

    // Reads up to size bytes; returns how many were read (0 at the end or on an error).
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // Reads up to size bytes from offset on, leaving the position of read() where it is;
    // returns how many were read (fewer only at the end or on an error).
    virtual std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) = 0;
    // Writes count bytes of source, from its offset on, at this file's position. This one
    // copies them through a buffer, with readAt() and write(); the host's file lets the system
    // copy them where the file system can.
    virtual CopyResult copyFrom(File& source, std::uint64_t offset, std::uint64_t count);
    // The bytes up to and including the next line feed (or up to the end), but no more than
    // limit of them; the rest of a longer line comes with the next call. Nothing when nothing at
    // all could be read. The text stays valid until the next call on the file.
    virtual std::optional<std::string_view> readLine(std::size_t limit) = 0;
    // Writes all of data; false when that failed.
    virtual bool write(std::string_view data) = 0;
    // Hands everything written so far on to the system; false when a write or the flush failed.
    virtual bool flush() = 0;
    // Flushes, then hands the file's data on to the disk itself (fsync); false when that failed.
    virtual bool sync() = 0;
    virtual bool seek(std::uint64_t offset) = 0;
    // True once a read has failed for another reason than the end of the file.
    virtual bool readFailed() const = 0;
    // Flushes and closes; false when a write, the flush or the close failed.
    virtual bool close() = 0;
};

// Every access to the disk goes through this interface. Paths are given as the configuration
// writes them; an implementation for the host maps them with hostPath().
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Nothing when the file does not open; lastErrorText() then says why.
    virtual std::unique_ptr<File> open(std::string_view path, OpenMode mode) = 0;
    virtual bool remove(std::string_view path) = 0;
    // Fails, and changes nothing, when the new name exists.
    virtual bool renameNoReplace(std::string_view from, std::string_view to) = 0;
    // Renames in one step, replacing the new name when it exists: the commit of a new version.
    virtual bool replace(std::string_view from, std::string_view to) = 0;
    // Makes the names in a directory (created, renamed, removed) last through a power loss.
    virtual bool syncDirectory(std::string_view path) = 0;
    virtual std::optional<std::uint64_t> fileSize(std::string_view path) = 0;
    virtual bool directoryExists(std::string_view path) = 0;
    virtual FileKind fileKind(std::string_view path) = 0;
    // True when both names lead to one file that exists.
    virtual bool sameFile(std::string_view first, std::string_view second) = 0;
    // The name a symbolic link leads to in the end, through every link of a chain; the name
    // itself when it is no link; nothing when the chain cannot be followed (a loop). A chain
    // ends at the first name under /dev/ or /proc/: what the system's own names lead to (a
    // descriptor's file, "pipe:[N]") is no name to write beside.
    virtual std::optional<std::string> linkTarget(std::string_view path) = 0;
    // Gives the file to the permission bits, owner and group of the file from. Where the owner
    // and group cannot be kept, only the owner's permission bits are given, so that no other
    // user gains a way in.
    virtual bool copyMode(std::string_view from, std::string_view to) = 0;
};

// The host's file system, with every path passed through hostPath().
FileSystem& hostFileSystem();

// Standard input, for reading; it stays open when the result goes.
std::unique_ptr<File> standardInput();

// A number that no other running process has, for names of temporary files.
unsigned long processId();

// The permission bits of a regular file (through symbolic links); nothing for any other name.
std::optional<unsigned> regularFileMode(std::string_view path);

// The system's text for the error of the last failed call.
std::string lastErrorText();

}  // namespace lantern::platform
