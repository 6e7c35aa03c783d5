#pragma once

#include <string>

#include "config/config.h"

namespace lantern {

// The whole record as one JSON object: every field in declaration order under its own name,
// tables as arrays, references as indexes. Passwords print as "********" unless showSecrets.
std::string configToJson(const Config& config, bool showSecrets);

}  // namespace lantern
