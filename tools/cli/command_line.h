#pragma once

// The one reader of every tool's command line. The rules are getopt_long's, kept the same for
// every tool: options may stand anywhere among the operands, "--" ends them, a word that starts
// with '-' and is no option of the tool is a usage error, and "-" alone is an operand. --help
// and --version are every tool's own and win over everything else (--help over --version).

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/cli/standard_options.h"

namespace lantern::cli {

// One option of a tool, as it is written on the command line.
struct Option {
    std::string_view name;  // "-a", "--json"
    // Another spelling of the same option ("-A" beside "-a").
    std::string_view alias = {};
    // The option takes the next word as its value ("-o FILE"); "-oFILE" and "--name=VALUE"
    // give it in the same word.
    bool takesValue = false;
};

// What a tool's command line is made of: its --help text, its usage line (shown after a usage
// error) and the table of its own options.
struct ToolCommandLine {
    ToolHelp help;
    std::string_view usage;
    std::span<const Option> options = {};
    // The first operand ends the options: the words after it are operands even when they
    // begin with '-' (a tool whose operands are a command of their own). --help and --version
    // still win wherever they stand.
    bool optionsEndAtOperand = false;
};

// The options and operands of one command line.
class Arguments {
  public:
    // True when the option (by its name in the table) was given.
    bool given(std::string_view option) const { return values_.contains(option); }
    // The value given with the option the last time; nothing when it was not given.
    std::optional<std::string> value(std::string_view option) const;
    // The words that are no options, in their order.
    const std::vector<std::string>& operands() const { return operands_; }

    void add(std::string_view option, std::string value);
    void addOperand(std::string operand) { operands_.push_back(std::move(operand)); }

  private:
    std::map<std::string, std::string, std::less<>> values_;
    std::vector<std::string> operands_;
};

// Reads the command line of main; nothing when the run ends here, and the exit status is then
// in status: 0 after --help or --version (printed on standard output), 2 after a usage error
// ("TOOL: unknown option -x" and the usage line on standard error).
std::optional<Arguments> readCommandLine(int argc, const char* const* argv,
                                         const ToolCommandLine& tool, int& status);

// The whole run of a tool: reads its command line, runs body with the arguments unless the run
// ends there, and checks that standard output and standard error took everything written to
// them (standard_streams.h). The result is main's exit status.
int runTool(int argc, const char* const* argv, const ToolCommandLine& tool,
            const std::function<int(const Arguments&)>& body);

}  // namespace lantern::cli
