#pragma once

#include <string_view>

namespace lantern::cli {

// What a tool says about itself: its name and its --help text (printed as it is).
struct ToolHelp {
    std::string_view name;
    std::string_view text;
};

}  // namespace lantern::cli
