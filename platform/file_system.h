#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    append,  // created when missing; every write goes to the end
};

// What a name stands for on disk. A symbolic link is never followed.
enum class FileKind { missing, regular, directory, other };

// The permission bits, owner and group of an existing file.
struct FileAccess {
    unsigned mode = 0;  // the permission bits, 07777 at most
    unsigned owner = 0;
    unsigned group = 0;
};

// What a new file is given when it is created, before its first byte.
struct NewFileAccess {
    // Nothing: what the process's umask leaves of 0666, as for any file it creates.
    std::optional<unsigned> mode;
    // The owner and the group to keep, as far as the process may give them away (the owner
    // only as root, a group only one the process belongs to). A group that cannot be kept
    // takes the group's permission bits with it, so that no other group can read the file.
    std::optional<unsigned> owner;
    std::optional<unsigned> group;
};

// What a new file that takes the place of one with access is given: the same bits, owner and
// group.
NewFileAccess sameAccessAs(const FileAccess& access);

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
    // Creates a file for writing that has access from the start; fails when the name exists.
    virtual std::unique_ptr<File> createNew(std::string_view path, const NewFileAccess& access) = 0;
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
    // The first link of the chain at path that is not followed, as the kernel's
    // protected_symlinks would not: one in a sticky directory that every user may write,
    // owned neither by the directory's owner nor by this process's user (another user may
    // have planted it there). Nothing when every link of the chain may be followed.
    virtual std::optional<std::string> refusedLink(std::string_view path) = 0;
    // The names in a directory ("." and ".." left out); empty when it cannot be listed.
    virtual std::vector<std::string> directoryEntries(std::string_view directory) = 0;
    // The permission bits, owner and group of the file that path leads to.
    virtual std::optional<FileAccess> fileAccess(std::string_view path) = 0;
};

// A file system that passes every call on to another one: a file system that changes a few of
// them derives from it and overrides only those.
class ForwardingFileSystem : public FileSystem {
  public:
    explicit ForwardingFileSystem(FileSystem& base) : base_(base) {}

    std::unique_ptr<File> open(std::string_view path, OpenMode mode) override {
        return base_.open(path, mode);
    }
    std::unique_ptr<File> createNew(std::string_view path, const NewFileAccess& access) override {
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
    bool directoryExists(std::string_view path) override { return base_.directoryExists(path); }
    FileKind fileKind(std::string_view path) override { return base_.fileKind(path); }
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
    std::optional<FileAccess> fileAccess(std::string_view path) override {
        return base_.fileAccess(path);
    }

  protected:
    FileSystem& base() { return base_; }

  private:
    FileSystem& base_;
};

// The host's file system, with every path passed through hostPath().
FileSystem& hostFileSystem();

// Standard input, for reading; it stays open when the result goes.
std::unique_ptr<File> standardInput();

// A number that no other running process has, for names of temporary files.
unsigned long processId();

// True while a process with this number runs (whoever it belongs to).
bool processExists(unsigned long processId);

// The permission bits of a regular file (through symbolic links); nothing for any other name.
std::optional<unsigned> regularFileMode(std::string_view path);

// The system's text for the error of the last failed call.
std::string lastErrorText();

}  // namespace lantern::platform
