#include "platform/replaced_file.h"

#include <cerrno>
#include <utility>

namespace lantern::platform {

namespace {

// Names of other runs, or left behind by a run that was killed, are passed over.
constexpr int temporaryNameTries = 100;

std::string temporaryName(const std::string& target, int attempt) {
    return target + '.' + std::to_string(processId()) + '-' + std::to_string(attempt) + ".tmp";
}

std::string directoryOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator + 1);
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

std::unique_ptr<ReplacedFile> ReplacedFile::open(FileSystem& fileSystem, std::string_view path,
                                                 NewFileMode newFileMode) {
    const std::optional<std::string> target = fileSystem.linkTarget(path);
    if (!isReplacedWhole(fileSystem, target)) {
        std::unique_ptr<File> direct = fileSystem.open(path, OpenMode::writeDirect);
        if (!direct) {
            return nullptr;
        }
        return std::make_unique<ReplacedFile>(fileSystem, std::move(direct), std::string(path),
                                              std::nullopt);
    }
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        std::string temporary = temporaryName(*target, attempt);
        std::unique_ptr<File> file = fileSystem.open(
            temporary, newFileMode == NewFileMode::ownerOnly ? OpenMode::createNewPrivate
                                                             : OpenMode::createNew);
        if (file) {
            return std::make_unique<ReplacedFile>(fileSystem, std::move(file), *target,
                                                  std::move(temporary));
        }
        if (errno != EEXIST) {
            return nullptr;
        }
    }
    return nullptr;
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
    const bool existed = fileSystem_.fileKind(target_) == FileKind::regular;
    return file_->sync() && file_->close() &&
           (!existed || fileSystem_.copyMode(target_, temporary)) &&
           fileSystem_.replace(temporary, target_);
}

}  // namespace lantern::platform
