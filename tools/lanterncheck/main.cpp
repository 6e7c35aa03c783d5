// lanterncheck [--json] [--show-secrets] [--strict] [FILE]: loads the configuration as every
// tool does (or FILE), reports what the loader reports and what loads but cannot be meant and,
// when it is sound, a short summary or the whole record as JSON.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "config/load.h"
#include "tools/cli/standard_streams.h"
#include "tools/lanterncheck/config_json.h"
#include "tools/lanterncheck/help.h"
#include "tools/lanterncheck/hints.h"
#include "tools/lanterncheck/suggestion.h"
#include "tools/lanterncheck/summary.h"
#include "tools/lanterncheck/warnings.h"

namespace {

constexpr int misuseStatus = 2;
constexpr int faultyStatus = 1;

struct Arguments {
    bool json = false;
    bool showSecrets = false;
    bool strict = false;
    std::optional<std::string> file;
};

std::optional<Arguments> checkArguments(const lantern::cli::Arguments& given) {
    const std::vector<std::string>& operands = given.operands();
    if (operands.size() > 1) {
        std::fprintf(stderr, "lanterncheck: extra operand '%s'\n%s\n", operands[1].c_str(),
                     std::string(lantern::lanterncheckCommandLine.usage).c_str());
        return std::nullopt;
    }
    Arguments arguments;
    arguments.json = given.given("--json");
    arguments.showSecrets = given.given("--show-secrets");
    arguments.strict = given.given("--strict");
    if (!operands.empty()) {
        arguments.file = operands[0];
    }
    return arguments;
}

void suggestKeyword(const std::string& file, int lineNumber, std::string_view keyword) {
    if (const auto closest = lantern::closestKeyword(keyword)) {
        std::fprintf(stderr, "lanterncheck: %s:%d: did you mean \"%s\"?\n", file.c_str(),
                     lineNumber, std::string(*closest).c_str());
    }
}

// FILE may be standard input ("-") or a pipe, given on purpose; a located file must be regular.
std::unique_ptr<lantern::Config> load(const std::optional<std::string>& file,
                                      lantern::LoadOptions options) {
    if (file == "-") {
        lantern::LoadResult result =
            lantern::readConfiguration(*file, *lantern::platform::standardInput(), options);
        return result.status == lantern::LoadStatus::loaded ? std::move(result.config) : nullptr;
    }
    options.mainFileMayBePipe = true;
    return lantern::loadConfig(options, file);
}

// The loader says only that the file was not found; the hint says which file and why.
void hintUnreadFile(const std::optional<std::string>& file,
                    lantern::DirectoryHintingFileSystem& fileSystem) {
    if (!file || file == "-") {
        return;
    }
    if (const std::optional<std::string> reason = fileSystem.openFailure(*file)) {
        lantern::cli::flushStandardOutput();
        lantern::hintNamedFileNotRead(*file, fileSystem.fileKind(*file), *reason, stderr);
    }
}

int check(const lantern::cli::Arguments& given) {
    const std::optional<Arguments> arguments = checkArguments(given);
    if (!arguments) {
        return misuseStatus;
    }
    lantern::DirectoryHintingFileSystem fileSystem(lantern::platform::hostFileSystem(), stderr);
    lantern::Warnings warnings(stderr);
    lantern::LoadOptions options;
    // In JSON mode standard output carries the document and nothing else.
    options.messages = arguments->json ? stderr : stdout;
    options.fileSystem = &fileSystem;
    options.onUnknownKeyword = suggestKeyword;
    options.onNoConfigFile = [](const std::vector<std::string>& tried) {
        lantern::hintConfigFileCandidates(tried, stderr);
    };
    // Standard input has no permission bits to look at.
    options.onPasswordStatement = [&warnings, &fileSystem](const std::string& file) {
        if (file != "-") {
            warnings.checkPasswordFile(fileSystem, file);
        }
    };
    options.onFaultyIncludedLine = [](const std::string& file, int lineNumber) {
        lantern::cli::flushStandardOutput();
        lantern::hintIncludedLine(file, lineNumber, stderr);
    };
    options.onAddressText = [&warnings](const std::string& file, int lineNumber,
                                        std::string_view keyword, std::string_view text) {
        warnings.checkAddressText(file, lineNumber, keyword, text);
    };
    std::unique_ptr<lantern::Config> config = load(arguments->file, options);
    if (!config) {
        hintUnreadFile(arguments->file, fileSystem);
        return faultyStatus;
    }
    warnings.checkRecord(*config);
    if (arguments->json) {
        std::fflush(stderr);
        lantern::writeConfigJson(*config, arguments->showSecrets, stdout);
        std::fputc('\n', stdout);
    } else {
        lantern::printSummary(*config, stdout);
    }
    lantern::freeConfig(std::move(config));
    return arguments->strict && warnings.count() > 0 ? faultyStatus : 0;
}

}  // namespace

int main(int argc, char** argv) {
    return lantern::cli::runTool(argc, argv, lantern::lanterncheckCommandLine, check);
}
