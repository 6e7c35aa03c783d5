// lanternedit [--config FILE] [--dry-run] OPERATION ARGS...: changes one statement of the
// configuration, keeping every other byte, and writes it only when it still loads.

#include <getopt.h>

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/edit.h"
#include "tools/lanternedit/edit_arguments.h"
#include "tools/lanternedit/help.h"

namespace {

constexpr int misuseStatus = 2;

struct Arguments {
    std::optional<std::string> file;
    bool dryRun = false;
    lantern::Edit edit;
};

enum OptionCode { configOption = 1, dryRunOption };

constexpr option longOptions[] = {
    {"config", required_argument, nullptr, configOption},
    {"dry-run", no_argument, nullptr, dryRunOption},
    {nullptr, 0, nullptr, 0},
};

// The options end at the operation: the area words after it may begin with "-".
std::optional<Arguments> parseArguments(int argc, char** argv) {
    static char programName[] = "lanternedit";
    std::vector<char*> words(argv, argv + argc + 1);
    words[0] = programName;
    Arguments arguments;
    bool misused = false;
    for (int code; (code = getopt_long(argc, words.data(), "+", longOptions, nullptr)) != -1;) {
        if (code == configOption) {
            arguments.file = optarg;
        } else if (code == dryRunOption) {
            arguments.dryRun = true;
        } else {
            misused = true;
        }
    }
    if (misused) {
        return std::nullopt;
    }
    const auto operands = std::span<const char* const>(words.data(), words.size() - 1)
                              .subspan(static_cast<std::size_t>(optind));
    std::optional<lantern::Edit> edit = lantern::readEditOperation(operands, stderr);
    if (!edit) {
        return std::nullopt;
    }
    arguments.edit = std::move(*edit);
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status =
            lantern::cli::answerStandardOption(argc, argv, lantern::lanterneditHelp)) {
        return *status;
    }
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::fprintf(stderr, "usage: lanternedit [--config FILE] [--dry-run] OPERATION ARGS...\n");
        return misuseStatus;
    }
    lantern::EditOptions options;
    options.dryRun = arguments->dryRun;
    const lantern::EditResult result =
        lantern::editConfiguration(arguments->file, arguments->edit, options);
    std::fflush(stdout);
    const bool done = result.status == lantern::EditStatus::done;
    if (options.dryRun && done) {
        std::fputs(result.diff.c_str(), stdout);
    } else {
        for (const std::string& report : result.reports) {
            std::fprintf(done ? stdout : stderr, "lanternedit: %s\n", report.c_str());
        }
    }
    return static_cast<int>(result.status);
}
