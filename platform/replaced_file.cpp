#include "platform/replaced_file.h"

#include <cerrno>
#include <charconv>
#include <utility>

namespace lantern::platform {

namespace {

// Names of other runs, or left behind by a run that was killed, are passed over.
constexpr int temporaryNameTries = 100;
constexpr unsigned ownerOnly = 0600;

std::string temporaryName(const std::string& target, int attempt) {
    return target + '.' + std::to_string(processId()) + '-' + std::to_string(attempt) + ".tmp";
}

// The directory part of a path, its separator included; empty for a name without one.
std::string directoryPart(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string directoryOf(const std::string& path) {
    const std::string part = directoryPart(path);
    return part.empty() ? std::string(".") : part;
}

// The process number in a name that temporaryName() gave for base: base.PID-N.tmp.
std::optional<unsigned long> temporaryOwner(std::string_view name, std::string_view base) {
    constexpr std::string_view suffix = ".tmp";
    if (!name.starts_with(base) || !name.ends_with(suffix) || name.size() <= base.size() + 1 ||
        name[base.size()] != '.') {
        return std::nullopt;
    }
    const std::string_view middle =
        name.substr(base.size() + 1, name.size() - base.size() - 1 - suffix.size());
    unsigned long owner = 0;
    unsigned attempt = 0;
    const char* end = middle.data() + middle.size();
    const auto [dash, ownerError] = std::from_chars(middle.data(), end, owner);
    if (ownerError != std::errc() || dash == end || *dash != '-') {
        return std::nullopt;
    }
    const auto [stop, attemptError] = std::from_chars(dash + 1, end, attempt);
    if (attemptError != std::errc() || stop != end || dash + 1 == end) {
        return std::nullopt;
    }
    return owner;
}

// A run that was killed left its temporary behind, as large as the output it was writing;
// one of a process that still runs may be in use.
void removeStaleTemporaries(FileSystem& fileSystem, const std::string& target) {
    const std::string directory = directoryPart(target);
    const std::string base = target.substr(directory.size());
    for (const std::string& name : fileSystem.directoryEntries(directoryOf(target))) {
        const std::optional<unsigned long> owner = temporaryOwner(name, base);
        if (owner && *owner != processId() && !processExists(*owner) &&
            fileSystem.fileKind(directory + name) == FileKind::regular) {
            fileSystem.remove(directory + name);
        }
    }
}

// The bits, owner and group of the file replaced; for a new output, owner-only when it holds
// passwords, else what the umask gives.
std::optional<NewFileAccess> accessFor(FileSystem& fileSystem, const std::string& target,
                                       FileKind kind, const OutputOptions& options) {
    if (kind == FileKind::regular) {
        const std::optional<FileAccess> replaced = fileSystem.fileAccess(target);
        if (!replaced) {
            return std::nullopt;
        }
        return sameAccessAs(*replaced);
    }
    NewFileAccess access;
    if (options.holdsPasswords) {
        access.mode = ownerOnly;
    }
    return access;
}

// The system's names (standard output, a descriptor, a device) lead to what was opened for us,
// even where that is a regular file: a shell's >> file must keep its lines.
bool isReplacedWhole(FileSystem& fileSystem, const std::optional<std::string>& target) {
    if (!target || target->starts_with("/dev/") || target->starts_with("/proc/")) {
        return false;
    }
    const FileKind kind = fileSystem.fileKind(*target);
    return kind == FileKind::regular || kind == FileKind::missing;
}

}  // namespace

OpenedOutput ReplacedFile::open(FileSystem& fileSystem, std::string_view path,
                                const OutputOptions& options) {
    if (std::optional<std::string> refused = fileSystem.refusedLink(path)) {
        return {nullptr, std::move(refused)};
    }
    const std::optional<std::string> target = fileSystem.linkTarget(path);
    if (!isReplacedWhole(fileSystem, target)) {
        std::unique_ptr<File> direct = fileSystem.open(path, OpenMode::writeDirect);
        if (!direct) {
            return {};
        }
        return {std::make_unique<ReplacedFile>(fileSystem, std::move(direct), std::string(path),
                                               std::nullopt),
                std::nullopt};
    }
    removeStaleTemporaries(fileSystem, *target);
    const std::optional<NewFileAccess> access =
        accessFor(fileSystem, *target, fileSystem.fileKind(*target), options);
    if (!access) {
        return {};
    }
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        std::string temporary = temporaryName(*target, attempt);
        std::unique_ptr<File> file = fileSystem.createNew(temporary, *access);
        if (file) {
            return {std::make_unique<ReplacedFile>(fileSystem, std::move(file), *target,
                                                   std::move(temporary)),
                    std::nullopt};
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

ReplacedFile::ReplacedFile(FileSystem& fileSystem, std::unique_ptr<File> file, std::string target,
                           std::optional<std::string> temporary)
    : fileSystem_(fileSystem),
      file_(std::move(file)),
      target_(std::move(target)),
      temporary_(std::move(temporary)) {}

ReplacedFile::~ReplacedFile() {
    if (temporary_) {
        const int error = errno;
        file_->close();
        fileSystem_.remove(*temporary_);
        errno = error;
    }
}

bool ReplacedFile::commit() {
    if (!temporary_) {
        return file_->close();
    }
    const std::string temporary = *temporary_;
    if (!commitTemporary(temporary)) {
        return false;
    }
    temporary_.reset();
    // The rename is the commit: the new file is in place, and a directory that cannot be synced
    // only leaves its name to the system's own timing.
    fileSystem_.syncDirectory(directoryOf(target_));
    return true;
}

bool ReplacedFile::commitTemporary(const std::string& temporary) {
    return file_->sync() && file_->close() && fileSystem_.replace(temporary, target_);
}

}  // namespace lantern::platform
