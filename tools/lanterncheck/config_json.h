#pragma once

#include <cstdio>
#include <string>

#include "config/config.h"

namespace lantern {

// The whole record as one JSON object: every field in declaration order under its own name,
// tables as arrays, references as indexes, null for what was not given. Passwords print as
// "********" unless showSecrets.
std::string configToJson(const Config& config, bool showSecrets);

// The same written to out as it is made, in pieces, whatever its size; false when out did not
// take all of it.
bool writeConfigJson(const Config& config, bool showSecrets, std::FILE* out);

}  // namespace lantern
