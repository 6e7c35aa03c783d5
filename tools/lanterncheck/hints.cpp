#include "tools/lanterncheck/hints.h"

#include "platform/environment.h"
#include "platform/host_path.h"

namespace lantern {

namespace {

void hintMissingDirectory(std::string_view path, std::FILE* hints) {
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

bool DirectoryHintingFileSystem::directoryExists(std::string_view path) {
    const bool exists = base_.directoryExists(path);
    if (!exists && !hinted_) {
        hinted_ = true;
        hintMissingDirectory(path, hints_);
    }
    return exists;
}

void PasswordFileWarnings::noteFile(const std::string& file) {
    constexpr unsigned readableByOthers = 04;
    if (!noted_.insert(file).second) {
        return;
    }
    const std::optional<platform::FileAccess> access = fileSystem_.fileAccess(file);
    if (access && (access->mode & readableByOthers) != 0) {
        std::fprintf(warnings_,
                     "lanterncheck: warning: %s holds passwords and other users can read it\n",
                     file.c_str());
    }
}

}  // namespace lantern
