#include "platform/lock_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <thread>

#include "platform/descriptor.h"
#include "platform/file_system.h"
#include "platform/host_path.h"

namespace lantern::platform {

namespace {

constexpr std::chrono::milliseconds retryInterval{100};

enum class Attempt { held, busy, failed };

// A name that still leads to the file open under descriptor: a holder that lets the lock go
// removes the name first, and whoever waited on the old file must start again.
bool stillNamed(const Descriptor& file, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(file.get(), &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The process id written in the file; 0 when it holds none.
long writtenProcessId(const Descriptor& file) {
    char text[32];
    const ssize_t size = ::pread(file.get(), text, sizeof text, 0);
    long processId = 0;
    if (size > 0) {
        std::from_chars(text, text + size, processId);
    }
    return processId;
}

// Older than grace by its last change: the time a holder that names no process yet has had
// to lock it.
bool olderThan(const Descriptor& file, std::chrono::seconds grace) {
    struct stat status {};
    timespec now{};
    if (::fstat(file.get(), &status) != 0 || ::clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return false;
    }
    auto sinceEpoch = [](const timespec& time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    };
    return sinceEpoch(now) - sinceEpoch(status.st_mtim) > grace;
}

// Replaces what the file says with this process's id.
bool writeOwnProcessId(const Descriptor& file) {
    const std::string text = std::to_string(::getpid()) + "\n";
    return ::ftruncate(file.get(), 0) == 0 &&
           ::pwrite(file.get(), text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
           ::fsync(file.get()) == 0;
}

// A new file: locked before the id goes in, so that a taker who found it empty and took it over
// in the meantime is noticed (the file is then no longer empty, or no longer named).
Attempt holdNewFile(Descriptor& file, const std::string& path) {
    if (::flock(file.get(), LOCK_EX) != 0) {
        return Attempt::failed;
    }
    struct stat status {};
    if (!stillNamed(file, path) || ::fstat(file.get(), &status) != 0 || status.st_size != 0) {
        return Attempt::busy;
    }
    return writeOwnProcessId(file) ? Attempt::held : Attempt::failed;
}

// A file that was there already: held by whoever has its flock or a live process's id in it,
// and, while it is young, by whoever created it without an id in it yet.
Attempt holdExistingFile(Descriptor& file, const std::string& path, std::chrono::seconds grace,
                         LockResult& result) {
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            return Attempt::failed;
        }
        result.holder = writtenProcessId(file);
        return Attempt::busy;
    }
    if (!stillNamed(file, path)) {
        return Attempt::busy;
    }
    const long processId = writtenProcessId(file);
    if (processId > 0 ? processExists(static_cast<unsigned long>(processId))
                      : !olderThan(file, grace)) {
        result.holder = processId;
        return Attempt::busy;
    }
    if (!writeOwnProcessId(file)) {
        return Attempt::failed;
    }
    result.staleHolder = processId;
    return Attempt::held;
}

// Records the outcome of an attempt on file: the error text of a failure, or the lock.
Attempt settle(Attempt attempt, Descriptor& file, const std::string& path, LockResult& result) {
    if (attempt == Attempt::failed) {
        result.error = lastErrorText();
    } else if (attempt == Attempt::held) {
        result.lock.emplace(file.release(), path);
    }
    return attempt;
}

Attempt attemptLock(std::string_view name, const std::string& path, std::chrono::seconds grace,
                    LockResult& result) {
    result.holder = 0;
    // Another user's link would have the takeover write into a file of the link's choosing.
    result.refusedLink = hostFileSystem().refusedLink(name);
    if (result.refusedLink) {
        return Attempt::failed;
    }
    Descriptor created(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (created.valid()) {
        return settle(holdNewFile(created, path), created, path, result);
    }
    if (errno != EEXIST) {
        return settle(Attempt::failed, created, path, result);
    }
    Descriptor existing(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!existing.valid()) {
        // Let go of between the two opens: try again.
        return errno == ENOENT ? Attempt::busy : settle(Attempt::failed, existing, path, result);
    }
    return settle(holdExistingFile(existing, path, grace, result), existing, path, result);
}

}  // namespace

LockFile::LockFile(int descriptor, std::string hostPath)
    : descriptor_(descriptor), hostPath_(std::move(hostPath)) {}

LockFile::LockFile(LockFile&& other) noexcept
    : descriptor_(other.descriptor_), hostPath_(std::move(other.hostPath_)) {
    other.descriptor_ = -1;
}

LockFile::~LockFile() {
    if (descriptor_ >= 0) {
        ::unlink(hostPath_.c_str());
        ::close(descriptor_);
    }
}

LockResult takeLockFile(std::string_view path, std::chrono::milliseconds patience,
                        std::chrono::seconds grace) {
    const std::string host = hostPath(path);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    LockResult result;
    while (attemptLock(path, host, grace, result) == Attempt::busy) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            break;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(retryInterval, deadline - now));
    }
    return result;
}

}  // namespace lantern::platform
