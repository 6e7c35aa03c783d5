#pragma once

#include <optional>
#include <string_view>

namespace lantern::cli {

// What a tool says about itself: its name and its --help text (printed as it is).
struct ToolHelp {
    std::string_view name;
    std::string_view text;
};

// Answers --help and --version when one of them is the only argument: the help text, or the
// line "TOOL (lantern) X.Y.Z", on standard output; the result is then the exit status 0.
// Otherwise nothing is printed and the result is empty, so that the tool's own argument
// handling stays as it is for every other command line.
std::optional<int> answerStandardOption(int argc, const char* const* argv, const ToolHelp& help);

}  // namespace lantern::cli
