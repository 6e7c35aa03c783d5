#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/descriptor.h"
#include "platform/host_path.h"

namespace lantern::platform {

namespace {

// Copies and large writes move this much at a time.
constexpr std::size_t copyBufferSize = 1024 * 1024;
// A write at least this long goes to the file at once rather than through the stream's buffer.
constexpr std::size_t directWriteSize = 64 * 1024;

// The errors with which copy_file_range says that it cannot copy between these two files at
// all; any other error may be one of the files themselves.
bool kernelCannotCopy(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == EBADF;
}

class HostFile final : public File {
  public:
    // A stream that is not owned (standard input) is never closed.
    explicit HostFile(std::FILE* stream, bool owned = true) : stream_(stream), owned_(owned) {}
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

    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) override {
        std::size_t count = 0;
        while (count < size) {
            const ssize_t read = ::pread(descriptor(), buffer + count, size - count,
                                         static_cast<off_t>(offset + count));
            if (read < 0 && errno == EINTR) {
                continue;
            }
            if (read <= 0) {
                readFailed_ = readFailed_ || read < 0;
                break;
            }
            count += static_cast<std::size_t>(read);
        }
        return count;
    }

    // The system copies inside the kernel (or the file system itself) where it can; whatever
    // it does not copy goes through the buffer, which also tells a failed read from a failed
    // write.
    CopyResult copyFrom(File& source, std::uint64_t offset, std::uint64_t count) override {
        auto* const hostSource = dynamic_cast<HostFile*>(&source);
        if (hostSource == nullptr || !kernelCopies_) {
            return File::copyFrom(source, offset, count);
        }
        if (!flush()) {
            return CopyResult::writeFailed;
        }
        while (count > 0) {
            auto from = static_cast<off_t>(offset);
            const ssize_t copied = ::copy_file_range(
                hostSource->descriptor(), &from, descriptor(), nullptr,
                static_cast<std::size_t>(std::min<std::uint64_t>(count, std::uint64_t{1} << 30)),
                0);
            if (copied > 0) {
                offset += static_cast<std::uint64_t>(copied);
                count -= static_cast<std::uint64_t>(copied);
            } else if (copied == 0) {
                return CopyResult::sourceEnded;
            } else if (errno != EINTR) {
                kernelCopies_ = !kernelCannotCopy(errno);
                return File::copyFrom(source, offset, count);
            }
        }
        return CopyResult::copied;
    }

    // A line that lies within the buffer is handed out where it lies; one that runs past the
    // buffer's end is gathered in a text of its own, which never holds more than limit bytes.
    std::optional<std::string_view> readLine(std::size_t limit) override {
        if (!refill()) {
            return std::nullopt;
        }
        if (std::optional<std::string_view> line = takeBufferedLine(limit)) {
            return line;
        }
        longLine_.clear();
        do {
            const std::optional<std::string_view> end = takeBufferedLine(limit - longLine_.size());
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
        if (data.size() >= directWriteSize) {
            return writeDirectly(data);
        }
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
        const bool closed = !owned_ || std::fclose(stream_) == 0;
        stream_ = nullptr;
        writeFailed_ = writeFailed_ || !flushed || !closed;
        return !writeFailed_;
    }

  private:
    int descriptor() const { return ::fileno(stream_); }

    // After what the stream holds, so that the bytes stay in order.
    bool writeDirectly(std::string_view data) {
        if (!flush()) {
            return false;
        }
        while (!data.empty()) {
            const ssize_t written = ::write(descriptor(), data.data(), data.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                writeFailed_ = true;
                return false;
            }
            data.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    // Line reading goes through a buffer of its own, so that it is a scan for the line feed
    // rather than a call per byte. Reading stops at the first failure: what comes after a gap
    // is no part of the file's text.
    bool refill() {
        if (start_ < end_) {
            return true;
        }
        if (readFailed_) {
            return false;
        }
        if (buffer_.empty()) {
            buffer_.resize(lineBufferSize);
        }
        start_ = 0;
        end_ = std::fread(buffer_.data(), 1, buffer_.size(), stream_);
        readFailed_ = readFailed_ || std::ferror(stream_) != 0;
        return end_ > 0;
    }

    // The buffered bytes up to and including the next line feed, or the first limit bytes
    // when no line feed comes before them; nothing when neither is buffered.
    std::optional<std::string_view> takeBufferedLine(std::size_t limit) {
        const char* start = buffer_.data() + start_;
        const std::size_t searched = std::min(limit, end_ - start_);
        const void* feed = std::memchr(start, '\n', searched);
        if (feed == nullptr && searched < limit) {
            return std::nullopt;
        }
        const std::size_t length =
            feed == nullptr ? searched
                            : static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1;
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
    bool owned_;
    std::vector<char> buffer_;
    std::string longLine_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool readFailed_ = false;
    bool writeFailed_ = false;
    bool kernelCopies_ = true;
};

const char* modeText(OpenMode mode) {
    switch (mode) {
        case OpenMode::read:
        case OpenMode::readRegular:
        case OpenMode::readRegularOrPipe:
            return "rb";
        case OpenMode::write:
        case OpenMode::writeDirect:
            return "wb";
        case OpenMode::append:
            return "ab";
    }
    return "rb";
}

bool isPipe(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

std::unique_ptr<File> openStream(const std::string& path, OpenMode mode) {
    std::FILE* stream = std::fopen(path.c_str(), modeText(mode));
    if (stream == nullptr) {
        return nullptr;
    }
    return std::make_unique<HostFile>(stream);
}

// Opened without waiting, so that a pipe without a writer cannot hold the open; what it turns
// out to be is then looked at on the open file itself.
std::unique_ptr<File> openRegular(const std::string& path) {
    Descriptor descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!descriptor.valid()) {
        return nullptr;
    }
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0) {
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }
    std::FILE* stream = ::fdopen(descriptor.get(), "rb");
    if (stream == nullptr) {
        return nullptr;
    }
    descriptor.release();
    return std::make_unique<HostFile>(stream);
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// As many as the system itself follows before it gives up.
constexpr int maxLinks = 40;

// The name the symbolic link at path leads to, made whole against the link's directory;
// nothing when path is no link (or none that can be read).
std::optional<std::string> readLink(const std::string& path) {
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) == target.size()) {
        return std::nullopt;
    }
    const std::string_view text(target.data(), static_cast<std::size_t>(length));
    return text.starts_with('/') ? std::string(text) : directoryOf(path) + std::string(text);
}

bool isSystemName(std::string_view path) {
    return path.starts_with("/dev/") || path.starts_with("/proc/");
}

std::optional<int> descriptorNumber(std::string_view digits) {
    int number = 0;
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    for (const char digit : digits) {
        number = number * 10 + (digit - '0');
    }
    return number;
}

// The descriptor of this process that a name stands for, if it is one.
std::optional<int> ownDescriptorNamed(std::string_view path) {
    if (path == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (path == "/dev/stderr") {
        return STDERR_FILENO;
    }
    const std::string ownProcess = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view prefix :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view("/proc/thread-self/fd/"), std::string_view(ownProcess)}) {
        if (path.starts_with(prefix)) {
            return descriptorNumber(path.substr(prefix.size()));
        }
    }
    return std::nullopt;
}

// Opened anew, a descriptor's file would start at its beginning (and a file the shell opened
// with >> would be emptied): a copy of the descriptor writes where it writes.
std::unique_ptr<File> openDescriptorCopy(int descriptor) {
    Descriptor copy(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    if (!copy.valid()) {
        return nullptr;
    }
    std::FILE* stream = ::fdopen(copy.get(), "wb");
    if (stream == nullptr) {
        return nullptr;
    }
    copy.release();
    return std::make_unique<HostFile>(stream);
}

std::unique_ptr<File> openDirect(const std::string& path) {
    std::string current = path;
    for (int links = 0; links <= maxLinks; ++links) {
        if (const std::optional<int> descriptor = ownDescriptorNamed(current)) {
            return openDescriptorCopy(*descriptor);
        }
        std::optional<std::string> next = readLink(current);
        if (!next) {
            break;
        }
        current = std::move(*next);
    }
    return openStream(path, OpenMode::writeDirect);
}

// The rule of the kernel's protected_symlinks: a link in a sticky directory that every user
// may write is followed only when it belongs to the directory's owner or to this user.
bool mayFollow(const std::string& link) {
    struct stat linkStatus {};
    struct stat directoryStatus {};
    const std::string directory = directoryOf(link);
    if (::lstat(link.c_str(), &linkStatus) != 0 ||
        ::stat(directory.empty() ? "." : directory.c_str(), &directoryStatus) != 0) {
        return true;  // gone, or no longer reachable: following it fails on its own
    }
    const bool shared = (directoryStatus.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || linkStatus.st_uid == directoryStatus.st_uid ||
           linkStatus.st_uid == ::geteuid();
}

// Gives the open file the owner and group asked for, as far as this process may; true when
// the group is the one asked for.
bool keepOwnership(int descriptor, const NewFileAccess& access) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return false;
    }
    const uid_t owner = access.owner ? static_cast<uid_t>(*access.owner) : status.st_uid;
    const gid_t group = access.group ? static_cast<gid_t>(*access.group) : status.st_gid;
    if (owner == status.st_uid && group == status.st_gid) {
        return true;
    }
    // Only root gives a file away; any user may hand it to a group of its own.
    return ::fchown(descriptor, owner, group) == 0 ||
           ::fchown(descriptor, static_cast<uid_t>(-1), group) == 0;
}

// The bits of access, without the group's when the group could not be kept.
mode_t finalMode(const NewFileAccess& access, bool groupKept) {
    const auto mode = static_cast<mode_t>(*access.mode & 07777);
    return groupKept ? mode : mode & ~static_cast<mode_t>(S_IRWXG);
}

std::unique_ptr<File> createWithAccess(const std::string& path, const NewFileAccess& access) {
    // Owner-only until the bits asked for are set, so that no one else can open it meanwhile.
    Descriptor descriptor(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, access.mode ? 0600 : 0666));
    if (!descriptor.valid()) {
        return nullptr;
    }
    const bool groupKept =
        (!access.owner && !access.group) || keepOwnership(descriptor.get(), access);
    std::FILE* stream = nullptr;
    if ((access.mode && ::fchmod(descriptor.get(), finalMode(access, groupKept)) != 0) ||
        (stream = ::fdopen(descriptor.get(), "wb")) == nullptr) {
        const int error = errno;
        ::unlink(path.c_str());
        errno = error;
        return nullptr;
    }
    descriptor.release();
    return std::make_unique<HostFile>(stream);
}

class HostFileSystem final : public FileSystem {
  public:
    std::unique_ptr<File> open(std::string_view path, OpenMode mode) override {
        const std::string host = hostPath(path);
        if (mode == OpenMode::readRegularOrPipe && isPipe(host)) {
            return openStream(host, mode);
        }
        if (mode == OpenMode::readRegular || mode == OpenMode::readRegularOrPipe) {
            return openRegular(host);
        }
        if (mode == OpenMode::writeDirect) {
            return openDirect(host);
        }
        return openStream(host, mode);
    }

    std::unique_ptr<File> createNew(std::string_view path, const NewFileAccess& access) override {
        return createWithAccess(hostPath(path), access);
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
        const Descriptor directory(
            ::open(hostPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        return directory.valid() && ::fsync(directory.get()) == 0;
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

    std::optional<std::string> linkTarget(std::string_view path) override {
        std::string current = hostPath(path);
        for (int links = 0; links <= maxLinks; ++links) {
            std::optional<std::string> next =
                isSystemName(current) ? std::nullopt : readLink(current);
            if (!next) {
                return links == 0 ? std::string(path) : current;
            }
            current = std::move(*next);
        }
        errno = ELOOP;
        return std::nullopt;
    }

    std::optional<std::string> refusedLink(std::string_view path) override {
        std::string current = hostPath(path);
        for (int links = 0; links <= maxLinks; ++links) {
            std::optional<std::string> next =
                isSystemName(current) ? std::nullopt : readLink(current);
            if (!next) {
                return std::nullopt;
            }
            if (!mayFollow(current)) {
                return links == 0 ? std::string(path) : current;
            }
            current = std::move(*next);
        }
        return std::nullopt;  // a loop, which following reports on its own
    }

    std::vector<std::string> directoryEntries(std::string_view directory) override {
        std::vector<std::string> names;
        DIR* listing = ::opendir(hostPath(directory).c_str());
        if (listing == nullptr) {
            return names;
        }
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                names.emplace_back(name);
            }
        }
        ::closedir(listing);
        return names;
    }

    std::optional<FileAccess> fileAccess(std::string_view path) override {
        struct stat status {};
        if (::stat(hostPath(path).c_str(), &status) != 0) {
            return std::nullopt;
        }
        return FileAccess{status.st_mode & 07777, status.st_uid, status.st_gid};
    }
};

}  // namespace

CopyResult File::copyFrom(File& source, std::uint64_t offset, std::uint64_t count) {
    std::vector<char> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(count, copyBufferSize)));
    while (count > 0) {
        const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer.size()));
        const std::size_t read = source.readAt(offset, buffer.data(), chunk);
        if (read > 0 && !write({buffer.data(), read})) {
            return CopyResult::writeFailed;
        }
        if (read < chunk) {
            return source.readFailed() ? CopyResult::readFailed : CopyResult::sourceEnded;
        }
        offset += read;
        count -= read;
    }
    return CopyResult::copied;
}

FileSystem& hostFileSystem() {
    static HostFileSystem fileSystem;
    return fileSystem;
}

std::unique_ptr<File> standardInput() {
    return std::make_unique<HostFile>(stdin, false);
}

NewFileAccess sameAccessAs(const FileAccess& access) {
    return {access.mode, access.owner, access.group};
}

unsigned long processId() {
    return static_cast<unsigned long>(::getpid());
}

bool processExists(unsigned long processId) {
    const auto id = static_cast<pid_t>(processId);
    return id > 0 && static_cast<unsigned long>(id) == processId &&
           (::kill(id, 0) == 0 || errno == EPERM);
}

std::optional<unsigned> regularFileMode(std::string_view path) {
    struct stat status {};
    if (::stat(hostPath(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return status.st_mode & 07777;
}

std::string lastErrorText() {
    return std::strerror(errno);
}

}  // namespace lantern::platform
