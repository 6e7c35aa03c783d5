#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/host_path.h"

namespace lantern::platform {

namespace {

class HostFile final : public File {
  public:
    explicit HostFile(std::FILE* stream) : stream_(stream) {}
    ~HostFile() override { close(); }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    std::size_t read(char* buffer, std::size_t size) override {
        std::size_t count = takeBuffered(buffer, size);
        if (count < size) {
            count += std::fread(buffer + count, 1, size - count, stream_);
            readFailed_ = readFailed_ || std::ferror(stream_) != 0;
        }
        return count;
    }

    // A line that lies within the buffer is handed out where it lies; one that runs past the
    // buffer's end is gathered in a text of its own.
    std::optional<std::string_view> readLine() override {
        if (!refill()) {
            return std::nullopt;
        }
        if (std::optional<std::string_view> line = takeBufferedLine()) {
            return line;
        }
        longLine_.clear();
        do {
            const std::optional<std::string_view> end = takeBufferedLine();
            if (end) {
                longLine_.append(*end);
                break;
            }
            longLine_.append(buffer_.data() + start_, end_ - start_);
            start_ = end_;
        } while (refill());
        return std::string_view(longLine_);
    }

    bool write(std::string_view data) override {
        const bool written = std::fwrite(data.data(), 1, data.size(), stream_) == data.size();
        writeFailed_ = writeFailed_ || !written;
        return written;
    }

    bool flush() override {
        if (stream_ == nullptr) {
            return !writeFailed_;
        }
        writeFailed_ = writeFailed_ || std::fflush(stream_) != 0;
        return !writeFailed_;
    }

    bool sync() override { return flush() && ::fsync(::fileno(stream_)) == 0; }

    bool seek(std::uint64_t offset) override {
        start_ = end_ = 0;
        return fseeko(stream_, static_cast<off_t>(offset), SEEK_SET) == 0;
    }

    bool readFailed() const override { return readFailed_; }

    bool close() override {
        if (stream_ == nullptr) {
            return !writeFailed_;
        }
        const bool flushed = std::fflush(stream_) == 0;
        const bool closed = std::fclose(stream_) == 0;
        stream_ = nullptr;
        writeFailed_ = writeFailed_ || !flushed || !closed;
        return !writeFailed_;
    }

  private:
    // Line reading goes through a buffer of its own, so that it is a scan for the line feed
    // rather than a call per byte.
    bool refill() {
        if (start_ < end_) {
            return true;
        }
        if (buffer_.empty()) {
            buffer_.resize(lineBufferSize);
        }
        start_ = 0;
        end_ = std::fread(buffer_.data(), 1, buffer_.size(), stream_);
        readFailed_ = readFailed_ || std::ferror(stream_) != 0;
        return end_ > 0;
    }

    // The buffered bytes up to and including the next line feed, if one is buffered.
    std::optional<std::string_view> takeBufferedLine() {
        const char* start = buffer_.data() + start_;
        const void* feed = std::memchr(start, '\n', end_ - start_);
        if (feed == nullptr) {
            return std::nullopt;
        }
        const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1;
        start_ += length;
        return std::string_view(start, length);
    }

    std::size_t takeBuffered(char* buffer, std::size_t size) {
        const std::size_t count = std::min(size, end_ - start_);
        // Before the first line read the buffer has no storage at all; copy_n takes that.
        std::copy_n(buffer_.data() + start_, count, buffer);
        start_ += count;
        return count;
    }

    static constexpr std::size_t lineBufferSize = 64 * 1024;

    std::FILE* stream_;
    std::vector<char> buffer_;
    std::string longLine_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool readFailed_ = false;
    bool writeFailed_ = false;
};

const char* modeText(OpenMode mode) {
    switch (mode) {
        case OpenMode::read:
            return "rb";
        case OpenMode::write:
            return "wb";
        case OpenMode::append:
            return "ab";
        case OpenMode::createNew:
            return "wbx";
    }
    return "rb";
}

class HostFileSystem final : public FileSystem {
  public:
    std::unique_ptr<File> open(std::string_view path, OpenMode mode) override {
        std::FILE* stream = std::fopen(hostPath(path).c_str(), modeText(mode));
        if (stream == nullptr) {
            return nullptr;
        }
        return std::make_unique<HostFile>(stream);
    }

    bool remove(std::string_view path) override { return ::unlink(hostPath(path).c_str()) == 0; }

    bool renameNoReplace(std::string_view from, std::string_view to) override {
        const std::string source = hostPath(from);
        const std::string target = hostPath(to);
        if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) ==
            0) {
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
        // File systems without the no-replace flag: a hard link fails on an existing name.
        if (::link(source.c_str(), target.c_str()) != 0) {
            return false;
        }
        if (::unlink(source.c_str()) != 0) {
            const int error = errno;
            ::unlink(target.c_str());
            errno = error;
            return false;
        }
        return true;
    }

    bool replace(std::string_view from, std::string_view to) override {
        return ::rename(hostPath(from).c_str(), hostPath(to).c_str()) == 0;
    }

    bool syncDirectory(std::string_view path) override {
        const int directory = ::open(hostPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory < 0) {
            return false;
        }
        const bool synced = ::fsync(directory) == 0;
        const int error = errno;
        ::close(directory);
        errno = error;
        return synced;
    }

    std::optional<std::uint64_t> fileSize(std::string_view path) override {
        struct stat status {};
        if (::stat(hostPath(path).c_str(), &status) != 0) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(status.st_size);
    }

    bool directoryExists(std::string_view path) override {
        DIR* listing = ::opendir(hostPath(path).c_str());
        if (listing == nullptr) {
            return false;
        }
        ::closedir(listing);
        return true;
    }

    FileKind fileKind(std::string_view path) override {
        struct stat status {};
        if (::lstat(hostPath(path).c_str(), &status) != 0) {
            return FileKind::missing;
        }
        if (S_ISREG(status.st_mode)) {
            return FileKind::regular;
        }
        if (S_ISDIR(status.st_mode)) {
            return FileKind::directory;
        }
        return FileKind::other;
    }

    bool sameFile(std::string_view first, std::string_view second) override {
        struct stat a {};
        struct stat b {};
        return ::stat(hostPath(first).c_str(), &a) == 0 &&
               ::stat(hostPath(second).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
               a.st_ino == b.st_ino;
    }
};

}  // namespace

FileSystem& hostFileSystem() {
    static HostFileSystem fileSystem;
    return fileSystem;
}

std::string lastErrorText() {
    return std::strerror(errno);
}

}  // namespace lantern::platform
