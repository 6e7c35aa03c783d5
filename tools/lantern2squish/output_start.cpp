/*
 * Decides from the state of the output's name how a generator goes on: whether a failure was
 * reported, whether area lines are still due, and in which mode the file is opened for them. With
 * defaults the result of the copy decides, without them the kind of file at that name. It has to
 * run before the output is opened for the area lines, since it may delete or replace what is
 * there.
 */
#include "tools/lantern2squish/output_start.h"

#include "tools/lantern2squish/defaults_copy.h"

namespace lantern {

namespace {

StartedOutput startFromDefaults(platform::FileSystem& fileSystem, const std::string& outputName,
                                const std::string& defaultsName, std::FILE* out,
                                std::FILE* errors) {
    switch (copyDefaultsFile(fileSystem, outputName, defaultsName, errors)) {
        case copyDone:
            return {};
        case copyOutputNotCreated:
            // The append that follows fails too as a rule, and says so.
            return {.failed = true};
        // The copy reports nothing when a write fails, so the message is printed here.
        case copyWriteFailed:
            std::fprintf(out, "Could not write %s\n", outputName.c_str());
            return {.failed = true, .writeAreas = false};
        case copyDefaultsNotOpened:
        case copySameFile:
        case copyReadFailed:
            break;
    }
    return {.failed = true, .writeAreas = false};
}

StartedOutput startFromNothing(platform::FileSystem& fileSystem, const std::string& outputName) {
    switch (fileSystem.fileKind(outputName)) {
        case platform::FileKind::regular:
            if (fileSystem.remove(outputName)) {
                return {};
            }
            // A file that stays would otherwise get every area a second time.
            return {.mode = platform::OpenMode::write};
        case platform::FileKind::other:
            return {.mode = platform::OpenMode::write};
        case platform::FileKind::missing:
        case platform::FileKind::directory:
            break;
    }
    // With no old content to get rid of, the areas are simply appended.
    return {};
}

}  // namespace

StartedOutput startOutput(platform::FileSystem& fileSystem, const std::string& outputName,
                          const std::optional<std::string>& defaultsName, std::FILE* out,
                          std::FILE* errors) {
    if (defaultsName) {
        return startFromDefaults(fileSystem, outputName, *defaultsName, out, errors);
    }
    return startFromNothing(fileSystem, outputName);
}

}  // namespace lantern
