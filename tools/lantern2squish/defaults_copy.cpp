#include "tools/lantern2squish/defaults_copy.h"

#include <array>
#include <memory>
#include <string_view>

namespace lantern {

namespace {

constexpr std::size_t pieceSize = 2047;

void report(std::FILE* errors, const char* what) {
    std::fprintf(errors, "%s: %s\n", what, platform::lastErrorText().c_str());
}

}  // namespace

CopyResult copyDefaultsFile(platform::FileSystem& fileSystem, const std::string& outputName,
                            const std::string& defaultsName, std::FILE* errors) {
    std::unique_ptr<platform::File> defaults =
        fileSystem.open(defaultsName, platform::OpenMode::read);
    if (!defaults) {
        report(errors, "Orig. file not found!");
        return copyDefaultsNotOpened;
    }
    // Emptying the output would empty the defaults before they are read.
    if (fileSystem.sameFile(outputName, defaultsName)) {
        std::fprintf(errors, "Orig. file and dest. file are the same file!\n");
        return copySameFile;
    }
    // The first piece is read before the output is emptied, so that a name that opens but
    // cannot be read (a directory) leaves the output as it was.
    std::array<char, pieceSize> piece{};
    std::size_t count = defaults->read(piece.data(), piece.size());
    if (defaults->readFailed()) {
        report(errors, "Orig. file not found!");
        return copyDefaultsNotOpened;
    }
    std::unique_ptr<platform::File> output = fileSystem.open(outputName, platform::OpenMode::write);
    if (!output) {
        report(errors, "Can't create dest. file!");
        return copyOutputNotCreated;
    }
    while (count > 0) {
        if (!output->write(std::string_view(piece.data(), count))) {
            return copyWriteFailed;
        }
        count = defaults->read(piece.data(), piece.size());
    }
    if (defaults->readFailed()) {
        report(errors, "Can't read orig. file!");
        return copyReadFailed;
    }
    return output->close() ? copyDone : copyWriteFailed;
}

}  // namespace lantern
