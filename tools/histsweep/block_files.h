#pragma once

// The purge reads and writes its files in large blocks, so that the system is called once per
// block (a few times for a block written) rather than once per entry. Each buffer is no larger than
// its file needs, so a small base costs no more memory than it holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/file_system.h"
#include "tools/histsweep/dupe_files.h"

namespace lantern {

// Reads move this much at once; writes gather this much before they go to the file.
inline constexpr std::size_t blockSize = 1024 * 1024;
inline constexpr std::size_t offsetSize = 4;  // an offset in an index

// An index read front to back, one 4-byte offset after the other.
class IndexReader {
  public:
    // offsets: how many the index is expected to hold, which bounds the buffer.
    IndexReader(platform::File& file, std::uint64_t offsets);

    // The next offset; nothing at the end of the index, or when it could not be read (the
    // file's readFailed() then says so).
    std::optional<std::uint32_t> next() {
        if (end_ - start_ < offsetSize && !refill()) {
            return std::nullopt;
        }
        const std::uint32_t offset = readLittleEndian32(block_.get() + start_);
        start_ += offsetSize;
        return offset;
    }

  private:
    // Moves the piece of an offset left at the end of the block to its start and reads on;
    // false when no whole offset is held then.
    bool refill();

    platform::File& file_;
    std::size_t capacity_;
    std::unique_ptr<char[]> block_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;  // a read came back short: the index holds no more
};

// An index written one offset after the other.
class IndexWriter {
  public:
    IndexWriter(platform::File& file, std::uint64_t offsets);

    // False when a write failed.
    bool add(std::uint32_t offset) {
        writeLittleEndian32(block_.get() + size_, offset);
        size_ += offsetSize;
        return size_ < capacity_ || flush();
    }
    bool flush();

  private:
    platform::File& file_;
    std::size_t capacity_;  // a whole number of offsets
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0;
    std::uint64_t position_ = 0;  // where the block goes in the file
};

// A data file read in blocks at the positions asked for.
class BlockReader {
  public:
    BlockReader(platform::File& file, std::uint64_t fileSize);

    // The count bytes from offset on. When the block does not hold them, a new one is read
    // from offset on, of span bytes (at least count, at most blockSize). Nothing when the file
    // ends or fails before count bytes.
    std::optional<std::string_view> bytesAt(std::uint64_t offset, std::size_t count,
                                            std::size_t span) {
        if (std::optional<std::string_view> bytes = held(offset, offset + count)) {
            return bytes;
        }
        return readBlock(offset, count, span);
    }
    // The bytes from offset up to end, when the block holds all of them.
    std::optional<std::string_view> held(std::uint64_t offset, std::uint64_t end) const {
        if (offset < start_ || end > start_ + size_) {
            return std::nullopt;
        }
        return std::string_view(block_.get() + (offset - start_),
                                static_cast<std::size_t>(end - offset));
    }
    // As many of the bytes from offset up to end as the block holds from offset on.
    std::string_view heldFrom(std::uint64_t offset, std::uint64_t end) const;

  private:
    std::optional<std::string_view> readBlock(std::uint64_t offset, std::size_t count,
                                              std::size_t span);

    platform::File& file_;
    std::unique_ptr<char[]> block_;
    std::size_t capacity_;
    std::uint64_t start_ = 0;
    std::size_t size_ = 0;
};

// A file written in blocks from a given position on. Each block lies in memory at the offset
// within a page that its place in the file has: the system copies such a write into its page
// cache several times faster.
class BlockWriter {
  public:
    // expectedSize bounds the buffer: the most this writer is likely to be given.
    BlockWriter(platform::File& file, std::uint64_t position, std::uint64_t expectedSize);

    // False when a write failed.
    bool append(std::string_view bytes);
    // Room for count bytes (at most blockSize) at the end of what is held, after writing out
    // what is held when it would not fit; nothing when that write failed. grow(count) then
    // takes them in.
    char* room(std::size_t count);
    void grow(std::size_t count) { size_ += count; }
    // Writes out what is held; false when that failed.
    bool flush();
    // Copies count bytes of source from offset on, after what is held.
    platform::CopyResult copy(platform::File& source, std::uint64_t offset, std::uint64_t count);

  private:
    static constexpr std::size_t pageSize = 4096;

    // Where the next block starts in memory, for the file's position.
    void placeBlock();

    platform::File& file_;
    std::size_t capacity_;
    std::unique_ptr<char[]> storage_;
    char* block_ = nullptr;
    std::size_t size_ = 0;
    std::uint64_t position_;
};

}  // namespace lantern
