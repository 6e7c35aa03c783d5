#include "tools/histsweep/block_files.h"

#include <algorithm>
#include <cstring>

namespace lantern {

namespace {

// A buffer for a file of about size bytes: no larger than the file, no larger than a block,
// and never below least.
std::size_t bufferSize(std::uint64_t size, std::size_t least) {
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(size, least, blockSize));
}

// Writes hand the system at most this much at once, in pieces that start at multiples of it in
// the file. The page cache takes its memory for a write in pieces as large as the write allows;
// on a virtual machine that gives free memory back to its host, large pieces are mostly memory
// the host must first give again, so that 1 MiB writes took several times as long as the same
// bytes written 64 KiB at a time.
constexpr std::size_t writePieceSize = 64 * 1024;

// Writes bytes, which go to the file at position, piece by piece; false when a write failed.
bool writeInPieces(platform::File& file, std::uint64_t position, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t count =
            std::min<std::uint64_t>(writePieceSize - position % writePieceSize, bytes.size());
        if (!file.write(bytes.substr(0, count))) {
            return false;
        }
        position += count;
        bytes.remove_prefix(count);
    }
    return true;
}

}  // namespace

IndexReader::IndexReader(platform::File& file, std::uint64_t offsets)
    : file_(file),
      capacity_(bufferSize(offsets * offsetSize, 2 * offsetSize)),
      block_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

bool IndexReader::refill() {
    std::memmove(block_.get(), block_.get() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
    if (!ended_) {
        const std::size_t wanted = capacity_ - end_;
        const std::size_t read = file_.read(block_.get() + end_, wanted);
        end_ += read;
        ended_ = read < wanted;
    }
    return end_ >= offsetSize;
}

IndexWriter::IndexWriter(platform::File& file, std::uint64_t offsets)
    : file_(file),
      capacity_(bufferSize(offsets * offsetSize, offsetSize)),
      block_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

bool IndexWriter::flush() {
    const bool written = writeInPieces(file_, position_, {block_.get(), size_});
    position_ += size_;
    size_ = 0;
    return written;
}

BlockReader::BlockReader(platform::File& file, std::uint64_t fileSize)
    : file_(file), capacity_(bufferSize(fileSize, 1)) {}

std::optional<std::string_view> BlockReader::readBlock(std::uint64_t offset, std::size_t count,
                                                       std::size_t span) {
    if (!block_) {
        block_ = std::make_unique_for_overwrite<char[]>(capacity_);
    }
    start_ = offset;
    size_ = file_.readAt(offset, block_.get(), std::clamp(span, count, capacity_));
    if (size_ < count) {
        return std::nullopt;
    }
    return std::string_view(block_.get(), count);
}

std::string_view BlockReader::heldFrom(std::uint64_t offset, std::uint64_t end) const {
    if (offset < start_ || offset >= start_ + size_) {
        return {};
    }
    const std::uint64_t heldEnd = std::min(end, start_ + size_);
    return std::string_view(block_.get() + (offset - start_),
                            static_cast<std::size_t>(heldEnd - offset));
}

BlockWriter::BlockWriter(platform::File& file, std::uint64_t position, std::uint64_t expectedSize)
    : file_(file),
      capacity_(bufferSize(expectedSize, pageSize)),
      storage_(std::make_unique_for_overwrite<char[]>(capacity_ + pageSize)),
      position_(position) {
    placeBlock();
}

bool BlockWriter::append(std::string_view bytes) {
    while (!bytes.empty()) {
        if (size_ == capacity_ && !flush()) {
            return false;
        }
        const std::size_t count = std::min(capacity_ - size_, bytes.size());
        std::memcpy(block_ + size_, bytes.data(), count);
        size_ += count;
        bytes.remove_prefix(count);
    }
    return true;
}

char* BlockWriter::room(std::size_t count) {
    if (size_ + count > capacity_ && !flush()) {
        return nullptr;
    }
    return block_ + size_;
}

bool BlockWriter::flush() {
    if (size_ == 0) {
        return true;
    }
    const bool written = writeInPieces(file_, position_, {block_, size_});
    position_ += size_;
    size_ = 0;
    placeBlock();
    return written;
}

platform::CopyResult BlockWriter::copy(platform::File& source, std::uint64_t offset,
                                       std::uint64_t count) {
    if (!flush()) {
        return platform::CopyResult::writeFailed;
    }
    const platform::CopyResult result = file_.copyFrom(source, offset, count);
    position_ += count;
    placeBlock();
    return result;
}

void BlockWriter::placeBlock() {
    const auto address = reinterpret_cast<std::uintptr_t>(storage_.get());
    block_ = storage_.get() + static_cast<std::size_t>((position_ - address) % pageSize);
}

}  // namespace lantern
