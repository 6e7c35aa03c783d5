/*
 * Serves bytes in memory through the File interface without copying them into storage of its own.
 * read, readLine and seek share one position, which never passes the end, so the remaining size
 * cannot wrap below zero.
 */
#include "platform/buffer_file.h"

#include <algorithm>
#include <cstring>

namespace lantern::platform {

namespace {

class BufferFile : public File {
  public:
    explicit BufferFile(std::string_view bytes) : bytes_(bytes) {}

    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }

    // Leaves the shared position alone, so it can be mixed with sequential reading.
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) override {
        if (offset >= bytes_.size()) {
            return 0;
        }
        const auto start = static_cast<std::size_t>(offset);
        const std::size_t count = std::min(size, bytes_.size() - start);
        std::memcpy(buffer, bytes_.data() + start, count);
        return count;
    }

    std::optional<std::string_view> readLine(std::size_t limit) override {
        if (position_ >= bytes_.size()) {
            return std::nullopt;
        }
        const std::size_t feed = bytes_.find('\n', position_);
        // The line feed is part of the line: "ab\ncd" gives "ab\n", then "cd", then nothing. A
        // limit of 1 would cut the first line to "a" and leave the rest for the next call.
        const std::size_t end =
            std::min(feed == std::string_view::npos ? bytes_.size() : feed + 1, position_ + limit);
        const std::string_view line = bytes_.substr(position_, end - position_);
        position_ = end;
        return line;
    }

    bool write(std::string_view) override { return false; }
    bool flush() override { return true; }
    bool sync() override { return true; }
    bool seek(std::uint64_t offset) override {
        // The end itself is a valid position; reading there yields nothing.
        if (offset > bytes_.size()) {
            return false;
        }
        position_ = static_cast<std::size_t>(offset);
        return true;
    }
    bool readFailed() const override { return false; }
    bool close() override { return true; }

  private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace

std::unique_ptr<File> bufferFile(std::string_view bytes) {
    return std::make_unique<BufferFile>(bytes);
}

}  // namespace lantern::platform
