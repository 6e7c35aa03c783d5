/*
 * Looks variables up with getenv and hands their values out as owned strings.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace lantern::platform {

std::optional<std::string> environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Copied, as a later setenv may invalidate the pointer; a variable set but empty gives "", not
    // nullopt.
    return std::string(value);
}

}  // namespace lantern::platform
