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
                              const platform::OutputOptions& options) {
    std::unique_ptr<platform::File> defaults =
        fileSystem.open(defaultsName, platform::OpenMode::readRegular);
    if (!defaults) {
        report(errors, "Orig. file not found!");
        return {copyDefaultsNotOpened, nullptr, std::nullopt};
    }
    // An output written directly (a device, a pipe) would empty the defaults before they are
    // read; one that is replaced would take them away.
    if (fileSystem.sameFile(outputName, defaultsName)) {
        std::fprintf(errors, "Orig. file and dest. file are the same file!\n");
        return {copySameFile, nullptr, std::nullopt};
    }
    // The first piece is read before the output is started, so that a file that opens but
    // cannot be read is reported as no defaults file.
    std::array<char, pieceSize> piece{};
    std::size_t count = defaults->read(piece.data(), piece.size());
    if (defaults->readFailed()) {
        report(errors, "Orig. file not found!");
        return {copyDefaultsNotOpened, nullptr, std::nullopt};
    }
    platform::OpenedOutput opened = platform::ReplacedFile::open(fileSystem, outputName, options);
    if (opened.refusedLink) {
        return {copyOutputRefused, nullptr, std::move(opened.refusedLink)};
    }
    if (!opened.output) {
        report(errors, "Can't create dest. file!");
        return {copyOutputNotCreated, nullptr, std::nullopt};
    }
    std::unique_ptr<platform::ReplacedFile> output = std::move(opened.output);
    while (count > 0) {
        if (!output->file().write(std::string_view(piece.data(), count))) {
            return {copyWriteFailed, nullptr, std::nullopt};
        }
        count = defaults->read(piece.data(), piece.size());
    }
    if (defaults->readFailed()) {
        report(errors, "Can't read orig. file!");
        return {copyReadFailed, nullptr, std::nullopt};
    }
    return {copyDone, std::move(output), std::nullopt};
}

}  // namespace lantern
