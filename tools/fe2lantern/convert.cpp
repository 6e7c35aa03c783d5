#include "tools/fe2lantern/convert.h"

#include <memory>

#include "platform/replaced_file.h"
#include "tools/cli/refused_link.h"
#include "tools/fe2lantern/fastecho_config.h"
#include "tools/fe2lantern/lantern_text.h"

namespace lantern {

int convertFastEchoFile(const char* inputPath, platform::FileSystem& fileSystem,
                        std::FILE* errors) {
    const std::unique_ptr<platform::File> input =
        fileSystem.open(inputPath, platform::OpenMode::read);
    if (!input) {
        std::fprintf(errors, "\nCan't open %s file.\n", inputPath);
        return exitInputNotOpened;
    }
    // An output written directly (a device) would empty the input; one that is replaced would
    // take its place.
    if (fileSystem.sameFile(inputPath, convertedFileName)) {
        std::fprintf(errors, "\nCan't open vrk_temp.cfg file\n");
        return exitOutputFailed;
    }
    // The links' packet and areafix passwords are in it.
    const platform::OpenedOutput opened =
        platform::ReplacedFile::open(fileSystem, convertedFileName, {.holdsPasswords = true});
    if (opened.refusedLink) {
        std::fprintf(errors, "%s\n",
                     cli::refusedLinkMessage("fe2lantern", *opened.refusedLink).c_str());
        return exitOutputFailed;
    }
    const std::unique_ptr<platform::ReplacedFile>& output = opened.output;
    if (!output) {
        std::fprintf(errors, "\nCan't open vrk_temp.cfg file\n");
        return exitOutputFailed;
    }
    FastEchoReadResult read = readFastEchoConfig(*input);
    if (read.status != FastEchoReadStatus::read) {
        // A file that is not the one meant must not cost the operator the previous conversion.
        std::fprintf(errors, "%s file is not fastecho.cfg 1.46\n", inputPath);
        return exitNotFastEcho;
    }
    const bool written = writeLanternConfig(*read.config, output->file(), errors);
    freeFastEchoConfig(std::move(read.config));
    if (!written || !output->commit()) {
        std::fprintf(errors, "\nCan't write vrk_temp.cfg file\n");
        return exitOutputFailed;
    }
    return exitConverted;
}

}  // namespace lantern
