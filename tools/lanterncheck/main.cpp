// lanterncheck [--json] [--show-secrets] [FILE]: loads the configuration as every tool does (or
// FILE), reports what the loader reports and, when it is sound, a short summary or the whole
// record as JSON.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "config/load.h"
#include "tools/lanterncheck/config_json.h"
#include "tools/lanterncheck/suggestion.h"
#include "tools/lanterncheck/summary.h"

namespace {

struct Arguments {
    bool json = false;
    bool showSecrets = false;
    std::optional<std::string> file;
};

std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            arguments.json = true;
        } else if (std::strcmp(argv[i], "--show-secrets") == 0) {
            arguments.showSecrets = true;
        } else if ((argv[i][0] == '-' && argv[i][1] != '\0') || arguments.file) {
            return std::nullopt;
        } else {
            arguments.file = argv[i];
        }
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
    options.mainFileMode = lantern::platform::OpenMode::readRegularOrPipe;
    return lantern::loadConfig(options, file);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::fprintf(stderr, "usage: lanterncheck [--json] [--show-secrets] [FILE]\n");
        return 2;
    }
    lantern::LoadOptions options;
    // In JSON mode standard output carries the document and nothing else.
    options.messages = arguments->json ? stderr : stdout;
    options.onUnknownKeyword = suggestKeyword;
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
