#include "tools/generator/generator_run.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "tools/cli/refused_link.h"
#include "tools/generator/output_start.h"

namespace lantern {

namespace {

constexpr int usageStatus = 1;
constexpr int noConfigStatus = 1;
constexpr int writeFailedStatus = 2;

void printBanner(const cli::ToolHelp& help) {
    std::printf("%s\n", std::string(help.name).c_str());
    std::printf("------------\n");
}

constexpr unsigned readableByOthers = 044;

void reportReadablePasswords(const cli::ToolHelp& help, const std::string& outputName) {
    const std::optional<unsigned> mode = platform::regularFileMode(outputName);
    if (mode && (*mode & readableByOthers) != 0) {
        std::fprintf(stderr,
                     "%s: %s holds passwords and can be read by its group or others (mode "
                     "%04o)\n",
                     std::string(help.name).c_str(), outputName.c_str(), *mode);
    }
}

int writeOutput(const Generator& generator, const Config& config, const std::string& outputName,
                const std::optional<std::string>& defaultsName) {
    // The output may be standard output itself (/dev/stdout): the messages so far go first.
    std::fflush(stdout);
    const StartedOutput started =
        startOutput(platform::hostFileSystem(), outputName, defaultsName, stdout, stderr,
                    {.holdsPasswords = generator.holdsPasswords});
    if (started.refusedLink) {
        std::fprintf(stderr, "%s\n",
                     cli::refusedLinkMessage(generator.help.name, *started.refusedLink).c_str());
    }
    if (started.failed()) {
        return writeFailedStatus;
    }
    const bool written = generator.writeLines(started.output->file(), config);
    if (!finishOutput(*started.output, written, outputName, stdout)) {
        return writeFailedStatus;
    }
    generator.reportWarnings(config, stderr);
    if (generator.holdsPasswords) {
        reportReadablePasswords(generator.help, outputName);
    }
    return 0;
}

}  // namespace

int runGenerator(int argc, char** argv, const Generator& generator) {
    if (const std::optional<int> status = cli::answerStandardOption(argc, argv, generator.help)) {
        return *status;
    }
    printBanner(generator.help);
    const int first = 1 + generator.optionCount;
    if (argc <= first) {
        generator.printUsage();
        return usageStatus;
    }
    const std::string outputName = argv[first];
    const std::optional<std::string> defaultsName =
        argc > first + 1 ? std::optional<std::string>(argv[first + 1]) : std::nullopt;
    std::printf("Generating Config-file %s\n", outputName.c_str());

    std::unique_ptr<Config> config = loadConfig();
    if (!config) {
        return noConfigStatus;
    }
    const int status = writeOutput(generator, *config, outputName, defaultsName);
    freeConfig(std::move(config));
    return status;
}

}  // namespace lantern
