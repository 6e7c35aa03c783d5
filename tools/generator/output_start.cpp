/*
 * Begins and ends the writing of a generator's output file. startOutput() either copies a defaults
 * file or opens a bare replacement, and both routes hand back a StartedOutput whose ReplacedFile
 * the caller writes its lines to. finishOutput() then commits that file, so the order is start,
 * write, finish. Until the commit the old output keeps its content.
 */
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
                                const platform::OutputOptions& options) {
    DefaultsCopy copy = copyDefaultsFile(fileSystem, outputName, defaultsName, errors, options);
    switch (copy.result) {
        case copyDone:
            return {std::move(copy.output), std::nullopt};
        // A refused link prints nothing here: its name goes back in refusedLink, and the caller
        // words the message.
        case copyOutputRefused:
            return {nullptr, std::move(copy.refusedLink)};
        case copyOutputNotCreated:
        case copyWriteFailed:
            reportNotWritten(outputName, out);
            break;
        // These results concern DEFAULTS rather than the writing of the output, so out stays
        // empty.
        case copyDefaultsNotOpened:
        case copySameFile:
        case copyReadFailed:
            break;
    }
    return {};
}

StartedOutput startFromNothing(platform::FileSystem& fileSystem, const std::string& outputName,
                               std::FILE* out, const platform::OutputOptions& options) {
    platform::OpenedOutput opened = platform::ReplacedFile::open(fileSystem, outputName, options);
    // No output has two causes; only the one without a refused link is reported here, or the
    // caller would report it a second time.
    if (!opened.output && !opened.refusedLink) {
        reportNotWritten(outputName, out);
    }
    return {std::move(opened.output), std::move(opened.refusedLink)};
}

}  // namespace

StartedOutput startOutput(platform::FileSystem& fileSystem, const std::string& outputName,
                          const std::optional<std::string>& defaultsName, std::FILE* out,
                          std::FILE* errors, const platform::OutputOptions& options) {
    if (defaultsName) {
        return startFromDefaults(fileSystem, outputName, *defaultsName, out, errors, options);
    }
    return startFromNothing(fileSystem, outputName, out, options);
}

bool finishOutput(platform::ReplacedFile& output, bool written, const std::string& outputName,
                  std::FILE* out) {
    // When written is false, || skips commit(), so a partly written file does not replace the old
    // output.
    if (!written || !output.commit()) {
        reportNotWritten(outputName, out);
        return false;
    }
    return true;
}

}  // namespace lantern
