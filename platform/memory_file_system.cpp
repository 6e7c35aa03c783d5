/*
 * Plays a file system over a map of contents and a set of directory names, which tests can fill
 * and inspect directly. open() and createNew() check the name and hand out a MemoryFile, which
 * works on the map entry of its path through a reference back to the file system. Operations that
 * can be made to fail ask nextCallFails() before they touch files, so an injected failure leaves
 * the contents as they were. Failed reads and writes are also remembered by the MemoryFile.
 */
#include "platform/memory_file_system.h"

#include <algorithm>
#include <cerrno>

namespace lantern::platform {

namespace {

// Holds a path and a position but no contents: each operation looks the path up again, so what a
// test puts into the map shows at the next read. The file system must outlive it.
class MemoryFile final : public File {
  public:
    MemoryFile(MemoryFileSystem& fileSystem, std::string path, bool appending)
        : fileSystem_(fileSystem), path_(std::move(path)), appending_(appending) {}

    std::size_t read(char* buffer, std::size_t size) override {
        if (fileSystem_.nextCallFails()) {
            readFailed_ = true;
            return 0;
        }
        const std::string& contents = this->contents();
        const std::size_t count =
            std::min(size, contents.size() - std::min(position_, contents.size()));
        std::copy_n(contents.data() + position_, count, buffer);
        position_ += count;
        return count;
    }

    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) override {
        if (fileSystem_.nextCallFails()) {
            readFailed_ = true;
            return 0;
        }
        const std::string& contents = this->contents();
        // Clamped while still 64 bits wide, so an offset past the end cannot wrap: offset 12 in 10
        // bytes gives start 10 and count 0.
        const std::size_t start =
            static_cast<std::size_t>(std::min<std::uint64_t>(offset, contents.size()));
        const std::size_t count = std::min(size, contents.size() - start);
        std::copy_n(contents.data() + start, count, buffer);
        return count;
    }

    std::optional<std::string_view> readLine(std::size_t limit) override {
        if (fileSystem_.nextCallFails()) {
            readFailed_ = true;
            return std::nullopt;
        }
        const std::string& contents = this->contents();
        if (position_ >= contents.size()) {
            return std::nullopt;
        }
        const std::size_t feed = contents.find('\n', position_);
        // The newline belongs to the line. In "one\ntwo\n" from position 0, a limit of 100 gives
        // end 4, while a limit of 2 gives end 2 and the next call goes on with "e\n".
        const std::size_t end =
            std::min(feed == std::string::npos ? contents.size() : feed + 1, position_ + limit);
        // Points straight into the map's string, so it holds only until those contents are changed
        // or removed.
        const std::string_view line = std::string_view(contents).substr(position_, end - position_);
        position_ = end;
        return line;
    }

    bool write(std::string_view data) override {
        if (fileSystem_.nextCallFails()) {
            writeFailed_ = true;
            return false;
        }
        std::string& contents = this->contents();
        // Moves to the end before each write, whatever seek() set, as append mode demands.
        if (appending_) {
            position_ = contents.size();
        }
        // Growing first keeps replace() from being given a position past the end, which would
        // throw. With 3 bytes, position 5 and 2 bytes of data, the size becomes 7 and bytes 3 and
        // 4 are zero.
        if (contents.size() < position_ + data.size()) {
            contents.resize(position_ + data.size());
        }
        contents.replace(position_, data.size(), data);
        position_ += data.size();
        return true;
    }

    // Writes reach the map at once; nothing is held back.
    bool flush() override { return !writeFailed_; }

    bool sync() override {
        // nextCallFails() stands first so that the call is counted even after an earlier failure;
        // a write failure, once set, stays set.
        writeFailed_ = fileSystem_.nextCallFails() || writeFailed_;
        return !writeFailed_;
    }

    bool seek(std::uint64_t offset) override {
        if (fileSystem_.nextCallFails()) {
            return false;
        }
        position_ = static_cast<std::size_t>(offset);
        return true;
    }

    bool readFailed() const override { return readFailed_; }

    bool close() override {
        // A repeated close gives the first outcome again and counts no call, so closing in a
        // destructor after an explicit close does not shift the numbering.
        if (closed_) {
            return !writeFailed_;
        }
        closed_ = true;
        writeFailed_ = fileSystem_.nextCallFails() || writeFailed_;
        return !writeFailed_;
    }

  private:
    std::string& contents() { return fileSystem_.files[path_]; }

    MemoryFileSystem& fileSystem_;
    std::string path_;
    bool appending_;
    std::size_t position_ = 0;
    bool readFailed_ = false;
    bool writeFailed_ = false;
    bool closed_ = false;
};

}  // namespace

bool MemoryFileSystem::nextCallFails() {
    ++calls_;
    // Counted before it is compared, so the first call is 1 and a failingCall_ of 0 matches none.
    // Only the call with that very number fails; the ones after it work again, which lets a test
    // watch the cleanup.
    if (calls_ == failingCall_) {
        errno = EIO;
        return true;
    }
    return false;
}

std::unique_ptr<File> MemoryFileSystem::open(std::string_view path, OpenMode mode) {
    if (nextCallFails()) {
        return nullptr;
    }
    if (directories.contains(path)) {
        errno = EISDIR;
        return nullptr;
    }
    auto existing = files.find(path);
    const bool reading = mode == OpenMode::read || mode == OpenMode::readRegular ||
                         mode == OpenMode::readRegularOrPipe;
    if (reading && existing == files.end()) {
        errno = ENOENT;
        return nullptr;
    }
    // The two write modes empty an existing file. Any other mode that gets here keeps the
    // contents, and creates an empty entry only when the name is missing.
    if (mode == OpenMode::write || mode == OpenMode::writeDirect || existing == files.end()) {
        files[std::string(path)].clear();
    }
    return std::make_unique<MemoryFile>(*this, std::string(path), mode == OpenMode::append);
}

std::unique_ptr<File> MemoryFileSystem::createNew(std::string_view path, const NewFileAccess&) {
    if (nextCallFails()) {
        return nullptr;
    }
    if (files.contains(path) || directories.contains(path)) {
        errno = EEXIST;
        return nullptr;
    }
    // Indexing creates the empty entry, so the name is taken at once, before anything is written.
    files[std::string(path)];
    return std::make_unique<MemoryFile>(*this, std::string(path), false);
}

bool MemoryFileSystem::remove(std::string_view path) {
    if (nextCallFails()) {
        return false;
    }
    auto existing = files.find(path);
    if (existing == files.end()) {
        errno = ENOENT;
        return false;
    }
    files.erase(existing);
    return true;
}

bool MemoryFileSystem::renameNoReplace(std::string_view from, std::string_view to) {
    // Whether the name is taken is worked out beforehand, but moveFile() reports it only after an
    // injected failure and a missing source.
    return moveFile(from, to, files.contains(to) || directories.contains(to) ? EEXIST : 0);
}

bool MemoryFileSystem::replace(std::string_view from, std::string_view to) {
    return moveFile(from, to, directories.contains(to) ? EISDIR : 0);
}

bool MemoryFileSystem::moveFile(std::string_view from, std::string_view to, int refusal) {
    if (nextCallFails()) {
        return false;
    }
    auto source = files.find(from);
    if (source == files.end()) {
        errno = ENOENT;
        return false;
    }
    if (refusal != 0) {
        errno = refusal;
        return false;
    }
    // Taken out and erased before it is inserted, so moving a file onto its own name keeps it;
    // erasing last would lose it.
    std::string contents = std::move(source->second);
    files.erase(source);
    files.insert_or_assign(std::string(to), std::move(contents));
    return true;
}

bool MemoryFileSystem::syncDirectory(std::string_view) {
    return !nextCallFails();
}

// The queries from here on count no call, so adding one to an operation does not move the point
// where a failure falls.
std::optional<std::uint64_t> MemoryFileSystem::fileSize(std::string_view path) {
    auto existing = files.find(path);
    if (existing == files.end()) {
        return std::nullopt;
    }
    return existing->second.size();
}

bool MemoryFileSystem::directoryExists(std::string_view path) {
    return directories.contains(path);
}

FileKind MemoryFileSystem::fileKind(std::string_view path) {
    if (files.contains(path)) {
        return FileKind::regular;
    }
    return directories.contains(path) ? FileKind::directory : FileKind::missing;
}

std::vector<std::string> MemoryFileSystem::directoryEntries(std::string_view directory) {
    const std::string_view prefix = directory == "." ? std::string_view() : directory;
    std::vector<std::string> names;
    for (const auto& [path, contents] : files) {
        if (!path.starts_with(prefix)) {
            continue;
        }
        const std::string_view name = std::string_view(path).substr(prefix.size());
        // For "d/", the path "d/a" gives "a", while "d/s/b" leaves "s/b", which lies deeper and is
        // passed over. An empty rest is the prefix itself.
        if (!name.empty() && name.find_first_of("/\\") == std::string_view::npos) {
            names.emplace_back(name);
        }
    }
    return names;
}

std::optional<FileAccess> MemoryFileSystem::fileAccess(std::string_view path) {
    if (!files.contains(path)) {
        errno = ENOENT;
        return std::nullopt;
    }
    return FileAccess{0644, 0, 0};
}

bool MemoryFileSystem::sameFile(std::string_view first, std::string_view second) {
    // A missing name is not the same file even as itself.
    return first == second && fileKind(first) != FileKind::missing;
}

}  // namespace lantern::platform
