#pragma once

// The run both generators share: banner, operands, loading the configuration, the output
// started from the defaults or from nothing, the lines, the output put in place, warnings.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "config/config.h"
#include "platform/file_system.h"
#include "tools/cli/command_line.h"

namespace lantern {

// What one generator adds to the shared run.
struct Generator {
    // The tool's name, which is also its banner.
    std::string_view name;
    void (*printUsage)();
    // Writes the generated lines into the started output; false when a write failed.
    std::function<bool(platform::File& output, const Config& config)> writeLines;
    // Reports on warnings what the written output could not express; called only once the
    // output is complete and in place.
    std::function<void(const Config& config, std::FILE* warnings)> reportWarnings;
    // The output holds passwords: a new one is created 0600, and a warning says so when the
    // output (which keeps its mode) can be read by its group or by others.
    bool holdsPasswords = false;
};

// Runs a generator on the operands of its command line (output name, defaults name; any
// further ones are ignored); the result is the exit status: 0 written, 1 no output name or no
// configuration, 2 the defaults or the output failed.
int runGenerator(const std::vector<std::string>& operands, const Generator& generator);

}  // namespace lantern
