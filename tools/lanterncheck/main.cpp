// lanterncheck [--json] [--show-secrets] [FILE]: loads the configuration as every tool does (or
// FILE), reports what the loader reports and, when it is sound, a short summary or the whole
// record as JSON.

#include <getopt.h>

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/load.h"
#include "tools/lanterncheck/config_json.h"
#include "tools/lanterncheck/help.h"
#include "tools/lanterncheck/hints.h"
#include "tools/lanterncheck/suggestion.h"
#include "tools/lanterncheck/summary.h"

namespace {

constexpr int misuseStatus = 2;

struct Arguments {
    bool json = false;
    bool showSecrets = false;
    std::optional<std::string> file;
};

enum OptionCode { jsonOption = 1, showSecretsOption };

constexpr option longOptions[] = {
    {"json", no_argument, nullptr, jsonOption},
    {"show-secrets", no_argument, nullptr, showSecretsOption},
    {nullptr, 0, nullptr, 0},
};

// Every fault of the command line is reported (getopt_long writes its own messages) before the
// usage line; nothing when there was none.
std::optional<Arguments> parseArguments(int argc, char** argv) {
    // getopt_long names the program after the first argument: the tool's name rather than the
    // path it was started by.
    static char programName[] = "lanterncheck";
    std::vector<char*> words(argv, argv + argc + 1);
    words[0] = programName;
    Arguments arguments;
    bool misused = false;
    for (int code; (code = getopt_long(argc, words.data(), "", longOptions, nullptr)) != -1;) {
        if (code == jsonOption) {
            arguments.json = true;
        } else if (code == showSecretsOption) {
            arguments.showSecrets = true;
        } else {
            misused = true;
        }
    }
    const auto operands = std::span(words).subspan(static_cast<std::size_t>(optind),
                                                   static_cast<std::size_t>(argc - optind));
    if (operands.size() > 1) {
        std::fprintf(stderr, "lanterncheck: extra operand '%s'\n", operands[1]);
        misused = true;
    } else if (operands.size() == 1) {
        arguments.file = operands[0];
    }
    if (misused) {
        return std::nullopt;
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

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status =
            lantern::cli::answerStandardOption(argc, argv, lantern::lanterncheckHelp)) {
        return *status;
    }
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::fprintf(stderr, "usage: lanterncheck [--json] [--show-secrets] [FILE]\n");
        return misuseStatus;
    }
    lantern::DirectoryHintingFileSystem fileSystem(lantern::platform::hostFileSystem(), stderr);
    lantern::LoadOptions options;
    // In JSON mode standard output carries the document and nothing else.
    options.messages = arguments->json ? stderr : stdout;
    options.fileSystem = &fileSystem;
    options.onUnknownKeyword = suggestKeyword;
    options.onNoConfigFile = [](const std::vector<std::string>& tried) {
        lantern::hintConfigFileCandidates(tried, stderr);
    };
    lantern::PasswordFileWarnings passwordWarnings(fileSystem, stderr);
    options.onPasswordStatement = [&](const std::string& file) {
        if (file != "-") {
            passwordWarnings.noteFile(file);
        }
    };
    std::unique_ptr<lantern::Config> config = load(arguments->file, options);
    if (!config) {
        return 1;
    }
    if (arguments->json) {
        std::fflush(stderr);
        std::printf("%s\n", lantern::configToJson(*config, arguments->showSecrets).c_str());
    } else {
        lantern::printSummary(*config, stdout);
    }
    lantern::freeConfig(std::move(config));
    return 0;
}
