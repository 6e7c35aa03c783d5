/*
 * Takes a generator from its operands to an exit status. runGenerator loads the configuration
 * before writeOutput touches the output, so a configuration that fails to load leaves an existing
 * output alone. writeOutput then starts the output, has the generator write its lines, finishes it
 * and only after that prints warnings.
 */
#include "tools/generator/generator_run.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "tools/cli/refused_link.h"
#include "tools/cli/standard_streams.h"
#include "tools/generator/output_start.h"

namespace lantern {

namespace {

// A missing operand and a failed configuration share status 1; 2 means that the configuration was
// loaded but the output failed.
constexpr int usageStatus = 1;
constexpr int noConfigStatus = 1;
constexpr int writeFailedStatus = 2;

void printBanner(std::string_view name) {
    std::printf("%s\n", std::string(name).c_str());
    std::printf("------------\n");
}

// The Parts' messages name no cause; a directory given for a file is the one they hide most.
void explainDirectories(const Generator& generator, const std::string& outputName,
                        const std::optional<std::string>& defaultsName) {
    platform::FileSystem& fileSystem = platform::hostFileSystem();
    for (const std::optional<std::string>& name : {std::optional(outputName), defaultsName}) {
        // Runs after any failed start, so it prints only for names that really are directories;
        // absent defaults are skipped.
        if (name && fileSystem.directoryExists(*name)) {
            std::fprintf(stderr, "%s: %s is a directory, not a file\n",
                         std::string(generator.name).c_str(), name->c_str());
        }
    }
}

// Read permission for the group (040) and for others (004): mode 0640 leaves 040 and is reported,
// 0600 leaves 0 and is not.
constexpr unsigned readableByOthers = 044;

void reportReadablePasswords(std::string_view tool, const std::string& outputName) {
    const std::optional<unsigned> mode = platform::regularFileMode(outputName);
    if (mode && (*mode & readableByOthers) != 0) {
        std::fprintf(stderr,
                     "%s: %s holds passwords and can be read by its group or others (mode "
                     "%04o)\n",
                     std::string(tool).c_str(), outputName.c_str(), *mode);
    }
}

int writeOutput(const Generator& generator, const Config& config, const std::string& outputName,
                const std::optional<std::string>& defaultsName) {
    // The output may be standard output itself (/dev/stdout): the messages so far go first.
    cli::flushStandardOutput();
    const StartedOutput started =
        startOutput(platform::hostFileSystem(), outputName, defaultsName, stdout, stderr,
                    {.holdsPasswords = generator.holdsPasswords});
    if (started.refusedLink) {
        std::fprintf(stderr, "%s\n",
                     cli::refusedLinkMessage(generator.name, *started.refusedLink).c_str());
    }
    if (started.failed()) {
        explainDirectories(generator, outputName, defaultsName);
        return writeFailedStatus;
    }
    const bool written = generator.writeLines(started.output->file(), config);
    // Called even when writing the lines failed: written carries that outcome into finishOutput,
    // whose result alone decides the status.
    if (!finishOutput(*started.output, written, outputName, stdout)) {
        return writeFailedStatus;
    }
    generator.reportWarnings(config, stderr);
    if (generator.holdsPasswords) {
        // Checked once the output is finished, so the mode is that of the file now under this
        // name; the warning does not change the status.
        reportReadablePasswords(generator.name, outputName);
    }
    return 0;
}

}  // namespace

int runGenerator(const std::vector<std::string>& operands, const Generator& generator) {
    printBanner(generator.name);
    if (operands.empty()) {
        generator.printUsage();
        return usageStatus;
    }
    const std::string& outputName = operands[0];
    const std::optional<std::string> defaultsName =
        operands.size() > 1 ? std::optional<std::string>(operands[1]) : std::nullopt;
    std::printf("Generating Config-file %s\n", outputName.c_str());

    std::unique_ptr<Config> config = loadConfig();
    if (!config) {
        return noConfigStatus;
    }
    const int status = writeOutput(generator, *config, outputName, defaultsName);
    // The status is kept in a variable so that the configuration is released after a failed write
    // too.
    freeConfig(std::move(config));
    return status;
}

}  // namespace lantern
