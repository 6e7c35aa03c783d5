#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lantern::platform {

// The lock that the programs of a node share: a file created exclusively, locked with flock for
// as long as it is held, with the holder's process id written into it once it is locked.
class LockFile {
  public:
    LockFile(int descriptor, std::string hostPath);
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&&) = delete;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    // Removes the file while the lock is still held, then lets the lock go.
    ~LockFile();

  private:
    int descriptor_;
    std::string hostPath_;
};

// What became of an attempt to take a lock.
struct LockResult {
    std::optional<LockFile> lock;  // set when the lock is held
    std::optional<long>
        staleHolder;    // the dead process (0: none written) whose lock was taken over
    long holder = 0;    // not held, no error: the live holder's id (0: not known)
    std::string error;  // not held: the system's error text, when that was the cause
    // Not held: the symbolic link at the lock's name that was not followed (see
    // FileSystem::refusedLink()).
    std::optional<std::string> refusedLink;
};

// Takes the lock file at path (as the configuration writes it). A file is stale, and taken
// over, only when no one has it locked and it either names a process that no longer exists or
// names none and is older than grace: a holder may have created it and not locked it yet.
// While it is held, the attempt is repeated until patience has run out.
inline constexpr std::chrono::seconds defaultLockGrace{10};
LockResult takeLockFile(std::string_view path, std::chrono::milliseconds patience,
                        std::chrono::seconds grace = defaultLockGrace);

}  // namespace lantern::platform
