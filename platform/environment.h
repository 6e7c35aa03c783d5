#pragma once

#include <optional>
#include <string>

namespace lantern::platform {

// The value of an environment variable, or nothing when it is not set.
std::optional<std::string> environmentVariable(const char* name);

}  // namespace lantern::platform
