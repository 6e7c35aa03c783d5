#include "tools/fe2lantern/convert.h"

#include <memory>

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
    // Creating the output would empty the input.
    if (fileSystem.sameFile(inputPath, convertedFileName)) {
        std::fprintf(errors, "\nCan't open vrk_temp.cfg file\n");
        return exitOutputFailed;
    }
    const std::unique_ptr<platform::File> output =
        fileSystem.open(convertedFileName, platform::OpenMode::write);
    if (!output) {
        std::fprintf(errors, "\nCan't open vrk_temp.cfg file\n");
        return exitOutputFailed;
    }
    FastEchoReadResult read = readFastEchoConfig(*input);
    if (read.status != FastEchoReadStatus::read) {
        std::fprintf(errors, "%s file is not fastecho.cfg 1.46\n", inputPath);
        return exitNotFastEcho;
    }
    const bool written = writeLanternConfig(*read.config, *output, errors);
    freeFastEchoConfig(std::move(read.config));
    if (!output->close() || !written) {
        std::fprintf(errors, "\nCan't write vrk_temp.cfg file\n");
        return exitOutputFailed;
    }
    return exitConverted;
}

}  // namespace lantern
