/*
 * Prints the hints of lanterncheck to the stream it is given, turning DOS paths into host paths on
 * the way. DirectoryHintingFileSystem stands in front of another file system and returns that
 * one's results unchanged. On the side it records why an open failed, for openFailure to hand out
 * later, and prints a hint for the first missing directory only.
 */
#include "tools/lanterncheck/hints.h"

#include "platform/environment.h"
#include "platform/host_path.h"

namespace lantern {

namespace {

void hintMissingDirectory(std::string_view path, std::FILE* hints) {
    // The view need not end in a null character, which %s relies on, hence the copy.
    const std::string configured(path);
    const std::string host = platform::hostPath(path);
    const std::optional<std::string> variable = platform::driveVariable(path);
    if (!variable) {
        std::fprintf(hints, "lanterncheck: hint: %s was looked for as %s\n", configured.c_str(),
                     host.c_str());
        return;
    }
    const std::optional<std::string> drive = platform::environmentVariable(variable->c_str());
    if (drive) {
        std::fprintf(hints, "lanterncheck: hint: %s was looked for as %s (%s is %s)\n",
                     configured.c_str(), host.c_str(), variable->c_str(), drive->c_str());
    } else {
        // The %.2s prints just the first two characters of the path, so c:\fido gives c: as the
        // drive.
        std::fprintf(hints,
                     "lanterncheck: hint: %s was looked for as %s; set %s to the host "
                     "directory that stands for %.2s\n",
                     configured.c_str(), host.c_str(), variable->c_str(), configured.c_str());
    }
}

}  // namespace

void hintConfigFileCandidates(const std::vector<std::string>& tried, std::FILE* hints) {
    for (const std::string& candidate : tried) {
        const std::string host = platform::hostPath(candidate);
        // When the mapping changes nothing, the path is printed once instead of being repeated in
        // brackets.
        if (host == candidate) {
            std::fprintf(hints, "lanterncheck: hint: tried %s\n", host.c_str());
        } else {
            std::fprintf(hints, "lanterncheck: hint: tried %s (%s)\n", host.c_str(),
                         candidate.c_str());
        }
    }
    if (!platform::environmentVariable("LANTERN")) {
        std::fprintf(hints,
                     "lanterncheck: hint: LANTERN is not set; it names the configuration file\n");
    }
}

void hintNamedFileNotRead(const std::string& path, platform::FileKind kind,
                          const std::string& reason, std::FILE* hints) {
    const std::string host = platform::hostPath(path);
    const std::string shown = host == path ? path : path + " (" + host + ")";
    // A device or a socket opens, or waits; the reason the loader gives is only that it is none
    // of the files it reads.
    const std::string why = kind == platform::FileKind::other ? "not a regular file" : reason;
    std::fprintf(hints, "lanterncheck: hint: cannot read %s: %s\n", shown.c_str(), why.c_str());
}

void hintIncludedLine(const std::string& file, int lineNumber, std::FILE* hints) {
    std::fprintf(hints, "lanterncheck: hint: line %d is in %s\n", lineNumber, file.c_str());
}

std::unique_ptr<platform::File> DirectoryHintingFileSystem::open(std::string_view path,
                                                                 platform::OpenMode mode) {
    std::unique_ptr<platform::File> file = base().open(path, mode);
    if (!file) {
        // The error text is fetched here because a later call could replace it. A second failure
        // on the same path overwrites the first, and a later successful open leaves the entry in
        // place.
        openFailures_.insert_or_assign(std::string(path), platform::lastErrorText());
    }
    return file;
}

std::optional<std::string> DirectoryHintingFileSystem::openFailure(const std::string& path) const {
    const auto found = openFailures_.find(path);
    if (found == openFailures_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool DirectoryHintingFileSystem::directoryExists(std::string_view path) {
    const bool exists = base().directoryExists(path);
    // The flag is set at the first miss, so further missing directories are still reported to the
    // caller but print nothing.
    if (!exists && !hinted_) {
        hinted_ = true;
        hintMissingDirectory(path, hints_);
    }
    return exists;
}

}  // namespace lantern
