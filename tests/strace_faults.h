#pragma once

// Whether faults can be injected into the tools' system calls with strace here.

#include <cstdlib>
#include <string>

namespace lantern::testing {

// Why a test that injects faults of the given kind ("faults", "kills") with strace cannot run,
// or empty when it can.
inline std::string whyStraceCannotInject([[maybe_unused]] const std::string& injected) {
#ifdef LANTERN_SANITIZED_TOOLS
    return "the sanitizer runtime makes system calls of its own, which the injected " + injected +
           " would hit (and it cannot check leaks under ptrace)";
#else
    if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0) {
        return "strace cannot trace here";
    }
    return {};
#endif
}

}  // namespace lantern::testing
