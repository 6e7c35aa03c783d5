/*
 * Turns the words of main into an Arguments value and runs a tool's body with it. scanWords()
 * sorts the words into options, operands and a first fault without printing or ending anything;
 * readCommandLine() then acts on what was found, in the order help, version, fault, and hands the
 * arguments on only when none of them ended the run. runTool() puts the checks of the standard
 * streams around both.
 */
#include "tools/cli/command_line.h"

#include <cstdio>

#include "tools/cli/standard_streams.h"
#include "tools/cli/version.h"

namespace lantern::cli {

namespace {

constexpr int usageErrorStatus = 2;

// What one scan of the words found, before anything is acted on: --help wins wherever it
// stands, so nothing is reported until every word has been seen.
struct Scan {
    Arguments arguments;
    bool help = false;
    bool version = false;
    std::optional<std::string> fault;
};

// An option without a second spelling has an empty alias, which is passed over so that it matches
// no word.
const Option* findOption(const ToolCommandLine& tool, std::string_view name) {
    for (const Option& option : tool.options) {
        if (name == option.name || (!option.alias.empty() && name == option.alias)) {
            return &option;
        }
    }
    return nullptr;
}

// The option that a word carrying its value begins with ("-oFILE", "--output=FILE").
const Option* findOptionWithValue(const ToolCommandLine& tool, std::string_view word,
                                  std::string_view& value) {
    for (const Option& option : tool.options) {
        if (!option.takesValue) {
            continue;
        }
        const bool isLong = option.name.starts_with("--");
        const std::string prefix = std::string(option.name) + (isLong ? "=" : "");
        // The word must be longer than the prefix: "--name=x" gives the value "x" and "-ofinal"
        // gives "final", while "--name=" has nothing after the prefix and ends as an unknown
        // option. Aliases are not tried here.
        if (word.size() > prefix.size() && word.starts_with(prefix)) {
            value = word.substr(prefix.size());
            return &option;
        }
    }
    return nullptr;
}

void noteFault(Scan& scan, std::string fault) {
    if (!scan.fault) {
        scan.fault = std::move(fault);
    }
}

Scan scanWords(std::span<const char* const> words, const ToolCommandLine& tool) {
    Scan scan;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        // Worked out again for each word, because the word before may have been the first operand.
        // From then on even "--" falls through to the operands.
        const bool optionsEnded = tool.optionsEndAtOperand && !scan.arguments.operands().empty();
        if (word == "--" && !optionsEnded) {
            for (++i; i < words.size(); ++i) {
                scan.arguments.addOperand(words[i]);
            }
            break;
        }
        if (word == "--help") {
            scan.help = true;
        } else if (word == "--version") {
            scan.version = true;
        } else if (optionsEnded || word.size() < 2 || word.front() != '-') {
            scan.arguments.addOperand(std::string(word));
        } else if (const Option* option = findOption(tool, word)) {
            if (!option->takesValue) {
                // Stored under the name in the table, so that the alias "-A" is found by
                // given("-a").
                scan.arguments.add(option->name, "");
            } else if (i + 1 < words.size()) {
                // The next word is taken whatever it looks like, so "-o --help" stores "--help" as
                // the value and prints no help.
                scan.arguments.add(option->name, words[++i]);
            } else {
                noteFault(scan, "option " + std::string(word) + " needs a value");
            }
        } else if (std::string_view value; (option = findOptionWithValue(tool, word, value))) {
            scan.arguments.add(option->name, std::string(value));
        } else {
            noteFault(scan, "unknown option " + std::string(word));
        }
    }
    return scan;
}

}  // namespace

std::optional<std::string> Arguments::value(std::string_view option) const {
    const auto found = values_.find(option);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void Arguments::add(std::string_view option, std::string value) {
    values_.insert_or_assign(std::string(option), std::move(value));
}

std::optional<Arguments> readCommandLine(int argc, const char* const* argv,
                                         const ToolCommandLine& tool, int& status) {
    // With argc 0 there is no program name to step over, and the span is empty.
    const std::span<const char* const> words(argv + (argc > 0 ? 1 : 0),
                                             argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    Scan scan = scanWords(words, tool);
    const std::string name(tool.help.name);
    if (scan.help) {
        std::fwrite(tool.help.text.data(), 1, tool.help.text.size(), stdout);
        status = 0;
        return std::nullopt;
    }
    if (scan.version) {
        std::printf("%s (lantern) %s\n", name.c_str(), projectVersion);
        status = 0;
        return std::nullopt;
    }
    if (scan.fault) {
        std::fprintf(stderr, "%s: %s\n%s\n", name.c_str(), scan.fault->c_str(),
                     std::string(tool.usage).c_str());
        status = usageErrorStatus;
        return std::nullopt;
    }
    return std::move(scan.arguments);
}

int runTool(int argc, const char* const* argv, const ToolCommandLine& tool,
            const std::function<int(const Arguments&)>& body) {
    // Set up before the command line is read, so that a body that ends through exit() is still
    // checked.
    checkStandardStreamsAtExit(tool.help.name);
    int status = 0;
    if (const std::optional<Arguments> arguments = readCommandLine(argc, argv, tool, status)) {
        status = body(*arguments);
    }
    // A run that ended with --help comes through here too: text that could not be written turns
    // its status 0 into 1.
    return checkStandardStreams(tool.help.name, status);
}

}  // namespace lantern::cli
