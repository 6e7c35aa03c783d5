#include "tools/generator/output_start.h"

#include <utility>

#include "tools/generator/defaults_copy.h"

namespace lantern {

namespace {

void reportNotWritten(const std::string& outputName, std::FILE* out) {
    std::fprintf(out, "Could not write %s\n", outputName.c_str());
}

StartedOutput startFromDefaults(platform::FileSystem& fileSystem, const std::string& outputName,
                                const std::string& defaultsName, std::FILE* out, std::FILE* errors,
                                platform::NewFileMode newFileMode) {
    DefaultsCopy copy = copyDefaultsFile(fileSystem, outputName, defaultsName, errors, newFileMode);
    switch (copy.result) {
        case copyDone:
            return {std::move(copy.output)};
        case copyOutputNotCreated:
        case copyWriteFailed:
            reportNotWritten(outputName, out);
            break;
        case copyDefaultsNotOpened:
        case copySameFile:
        case copyReadFailed:
            break;
    }
    return {};
}

StartedOutput startFromNothing(platform::FileSystem& fileSystem, const std::string& outputName,
                               std::FILE* out, platform::NewFileMode newFileMode) {
    std::unique_ptr<platform::ReplacedFile> output =
        platform::ReplacedFile::open(fileSystem, outputName, newFileMode);
    if (!output) {
        reportNotWritten(outputName, out);
        return {};
    }
    return {std::move(output)};
}

}  // namespace

StartedOutput startOutput(platform::FileSystem& fileSystem, const std::string& outputName,
                          const std::optional<std::string>& defaultsName, std::FILE* out,
                          std::FILE* errors, platform::NewFileMode newFileMode) {
    if (defaultsName) {
        return startFromDefaults(fileSystem, outputName, *defaultsName, out, errors, newFileMode);
    }
    return startFromNothing(fileSystem, outputName, out, newFileMode);
}

bool finishOutput(platform::ReplacedFile& output, bool written, const std::string& outputName,
                  std::FILE* out) {
    if (!written || !output.commit()) {
        reportNotWritten(outputName, out);
        return false;
    }
    return true;
}

}  // namespace lantern
