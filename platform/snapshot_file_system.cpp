/*
 * Reads files whole and serves them again from memory. SnapshotFileSystem::open() sends a first
 * opening for reading through readWholeFile(), keeps the result in files_ under the path as given,
 * and returns a TextFile over the kept bytes; a later opening finds the entry and does not touch
 * the disk. Each TextFile has its own position but only refers to the entry, so the
 * SnapshotFileSystem must outlive it. Openings in other modes go straight to the file system
 * underneath. fileHolds() stands apart and compares a file without keeping it.
 */
#include "platform/snapshot_file_system.h"

#include <algorithm>

namespace lantern::platform {

namespace {

// Reads from bytes that stay in place for as long as the file is open.
class TextFile final : public File {
  public:
    explicit TextFile(const WholeFile& whole) : whole_(whole) {}

    // With 10 bytes and the position at 8, a read of 5 gives 2, and the next gives 0, which marks
    // the end.
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, whole_.bytes.size() - position_);
        std::copy_n(whole_.bytes.data() + position_, count, buffer);
        position_ += count;
        return count;
    }

    // Leaves position_ alone. The offset is cut to the size first, so one past the end reads
    // nothing instead of making the subtraction wrap.
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) override {
        const auto start =
            static_cast<std::size_t>(std::min<std::uint64_t>(offset, whole_.bytes.size()));
        const std::size_t count = std::min(size, whole_.bytes.size() - start);
        std::copy_n(whole_.bytes.data() + start, count, buffer);
        return count;
    }

    // The line includes its '\n' and is a view into the kept bytes. A line above the limit comes
    // in parts: "ab\ncd" with limit 2 gives "ab", "\n", "cd".
    std::optional<std::string_view> readLine(std::size_t limit) override {
        if (position_ >= whole_.bytes.size()) {
            return std::nullopt;
        }
        const std::string_view rest = std::string_view(whole_.bytes).substr(position_);
        const std::size_t feed = rest.find('\n');
        const std::size_t length =
            std::min(feed == std::string_view::npos ? rest.size() : feed + 1, limit);
        position_ += length;
        return rest.substr(0, length);
    }

    bool write(std::string_view) override { return false; }
    bool flush() override { return true; }
    bool sync() override { return true; }
    bool seek(std::uint64_t offset) override {
        position_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, whole_.bytes.size()));
        return true;
    }
    // The failure shows only once the bytes before it have been consumed, as it would when reading
    // the file itself.
    bool readFailed() const override {
        return whole_.readFailed && position_ >= whole_.bytes.size();
    }
    bool close() override { return true; }

  private:
    const WholeFile& whole_;
    std::size_t position_ = 0;
};

bool isReading(OpenMode mode) {
    return mode == OpenMode::read || mode == OpenMode::readRegular ||
           mode == OpenMode::readRegularOrPipe;
}

}  // namespace

std::optional<WholeFile> readWholeFile(FileSystem& fileSystem, std::string_view path,
                                       OpenMode mode) {
    const std::unique_ptr<File> file = fileSystem.open(path, mode);
    if (!file) {
        return std::nullopt;
    }
    WholeFile whole;
    // The size the file has is read in one piece; what it may have grown by since, in more.
    const std::size_t expected = static_cast<std::size_t>(fileSystem.fileSize(path).value_or(0));
    constexpr std::size_t pieceSize = 1 << 16;
    // The first piece is at least 64 KiB: a size of 100000 asks for 100001 bytes, an unknown size
    // for 65536. Only a read of 0 bytes ends the loop, so short reads are continued.
    for (std::size_t piece = std::max(expected + 1, pieceSize);;) {
        const std::size_t had = whole.bytes.size();
        whole.bytes.resize(had + piece);
        const std::size_t count = file->read(whole.bytes.data() + had, piece);
        whole.bytes.resize(had + count);
        if (count == 0) {
            break;
        }
        piece = pieceSize;
    }
    // A count of 0 means the end or a failure; this tells them apart.
    whole.readFailed = file->readFailed();
    return whole;
}

bool fileHolds(FileSystem& fileSystem, std::string_view path, std::string_view bytes) {
    const std::unique_ptr<File> file = fileSystem.open(path, OpenMode::readRegular);
    if (!file) {
        return false;
    }
    std::string piece(std::size_t{1} << 16, '\0');
    std::size_t compared = 0;
    for (;;) {
        const std::size_t count = file->read(piece.data(), piece.size());
        if (count == 0) {
            return !file->readFailed() && compared == bytes.size();
        }
        // Earlier pieces all matched, so compared is at most bytes.size() and substr() cannot
        // throw. A longer file fails here: "abc" against "ab" compares "ab" with "abc".
        if (bytes.substr(compared, count) != std::string_view(piece).substr(0, count)) {
            return false;
        }
        compared += count;
    }
}

const std::string* SnapshotFileSystem::bytesOf(std::string_view path) const {
    const auto found = files_.find(path);
    return found == files_.end() ? nullptr : &found->second.bytes;
}

std::string SnapshotFileSystem::putText(std::string_view path, std::string text) {
    WholeFile& served = files_[std::string(path)];
    served.readFailed = false;
    // The swap leaves the earlier bytes in text; a path not served before gives an empty string.
    std::swap(served.bytes, text);
    return text;
}

std::unique_ptr<File> SnapshotFileSystem::open(std::string_view path, OpenMode mode) {
    if (!isReading(mode)) {
        return base().open(path, mode);
    }
    auto found = files_.find(path);
    if (found == files_.end()) {
        std::optional<WholeFile> whole = readWholeFile(base(), path, mode);
        if (!whole) {
            // A failed opening is not kept, so the next one tries again.
            return nullptr;
        }
        // Later insertions do not move a map's entries, so references held by open files stay
        // valid.
        found = files_.emplace(std::string(path), std::move(*whole)).first;
    }
    return std::make_unique<TextFile>(found->second);
}

std::optional<std::uint64_t> SnapshotFileSystem::fileSize(std::string_view path) {
    // Answers from the kept bytes, so the size agrees with what reading gives even if the disk has
    // changed.
    if (const std::string* bytes = bytesOf(path)) {
        return bytes->size();
    }
    return base().fileSize(path);
}

}  // namespace lantern::platform
