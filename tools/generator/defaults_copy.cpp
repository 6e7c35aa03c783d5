#include "tools/generator/defaults_copy.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>

namespace lantern {

namespace {

constexpr std::size_t pieceSize = 2047;

void report(std::FILE* errors, const char* what) {
    std::fprintf(errors, "%s: %s\n", what, platform::lastErrorText().c_str());
}

}  // namespace

DefaultsCopy copyDefaultsFile(platform::FileSystem& fileSystem, const std::string& outputName,
                              const std::string& defaultsName, std::FILE* errors,
                              platform::NewFileMode newFileMode) {
    std::unique_ptr<platform::File> defaults =
        fileSystem.open(defaultsName, platform::OpenMode::read);
    if (!defaults) {
        report(errors, "Orig. file not found!");
        return {copyDefaultsNotOpened, nullptr};
    }
    // An output written directly (a device, a pipe) would empty the defaults before they are
    // read; one that is replaced would take them away.
    if (fileSystem.sameFile(outputName, defaultsName)) {
        std::fprintf(errors, "Orig. file and dest. file are the same file!\n");
        return {copySameFile, nullptr};
    }
    // The first piece is read before the output is started, so that a name that opens but
    // cannot be read (a directory) is reported as no defaults file.
    std::array<char, pieceSize> piece{};
    std::size_t count = defaults->read(piece.data(), piece.size());
    if (defaults->readFailed()) {
        report(errors, "Orig. file not found!");
        return {copyDefaultsNotOpened, nullptr};
    }
    std::unique_ptr<platform::ReplacedFile> output =
        platform::ReplacedFile::open(fileSystem, outputName, newFileMode);
    if (!output) {
        report(errors, "Can't create dest. file!");
        return {copyOutputNotCreated, nullptr};
    }
    while (count > 0) {
        if (!output->file().write(std::string_view(piece.data(), count))) {
            return {copyWriteFailed, nullptr};
        }
        count = defaults->read(piece.data(), piece.size());
    }
    if (defaults->readFailed()) {
        report(errors, "Can't read orig. file!");
        return {copyReadFailed, nullptr};
    }
    return {copyDone, std::move(output)};
}

}  // namespace lantern
