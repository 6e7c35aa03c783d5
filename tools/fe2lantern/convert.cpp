#include "tools/fe2lantern/convert.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/replaced_file.h"
#include "tools/cli/refused_link.h"
#include "tools/fe2lantern/fastecho_config.h"
#include "tools/fe2lantern/lantern_text.h"

namespace lantern {

namespace {

constexpr unsigned noPacker = 15;

// The names of the packers that the links use, each once, in the order the links first name
// them: the output says "Packer NAME" for them, and FastEcho's packer block holds no command
// that a pack statement could be written from.
std::vector<std::string> packersUsedByLinks(const FastEchoConfig& config) {
    std::vector<std::string> names;
    const std::size_t packerCount = config.packers ? config.packers->size() : 0;
    for (const FastEchoNode& node : config.nodes) {
        const unsigned packer = node.packerBits >> 1 & 0x0F;
        if (packer == noPacker || packer >= packerCount) {
            continue;
        }
        const std::string& name = (*config.packers)[packer].name;
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

void reportPackersWithoutPackStatement(const FastEchoConfig& config, std::FILE* errors) {
    for (const std::string& name : packersUsedByLinks(config)) {
        std::fprintf(errors,
                     "fe2lantern: packer %s is used by links; add a pack statement for it before "
                     "loading\n",
                     name.c_str());
    }
}

}  // namespace

int convertFastEchoFile(const char* inputPath, platform::FileSystem& fileSystem, std::FILE* errors,
                        const char* outputName) {
    const std::unique_ptr<platform::File> input =
        fileSystem.open(inputPath, platform::OpenMode::read);
    if (!input) {
        std::fprintf(errors, "\nCan't open %s file.\n", inputPath);
        return exitInputNotOpened;
    }
    // An output written directly (a device) would empty the input; one that is replaced would
    // take its place.
    if (fileSystem.sameFile(inputPath, outputName)) {
        std::fprintf(errors, "\nCan't open %s file\n", outputName);
        return exitOutputFailed;
    }
    // The links' packet and areafix passwords are in it.
    const platform::OpenedOutput opened =
        platform::ReplacedFile::open(fileSystem, outputName, {.holdsPasswords = true});
    if (opened.refusedLink) {
        std::fprintf(errors, "%s\n",
                     cli::refusedLinkMessage("fe2lantern", *opened.refusedLink).c_str());
        return exitOutputFailed;
    }
    const std::unique_ptr<platform::ReplacedFile>& output = opened.output;
    if (!output) {
        std::fprintf(errors, "\nCan't open %s file\n", outputName);
        return exitOutputFailed;
    }
    FastEchoReadResult read = readFastEchoConfig(*input);
    if (read.status != FastEchoReadStatus::read) {
        // A file that is not the one meant must not cost the operator the previous conversion.
        std::fprintf(errors, "%s file is not fastecho.cfg 1.46\n", inputPath);
        return exitNotFastEcho;
    }
    const bool written = writeLanternConfig(*read.config, output->file(), errors);
    if (!written || !output->commit()) {
        std::fprintf(errors, "\nCan't write %s file\n", outputName);
        return exitOutputFailed;
    }
    reportPackersWithoutPackStatement(*read.config, errors);
    freeFastEchoConfig(std::move(read.config));
    return exitConverted;
}

}  // namespace lantern
