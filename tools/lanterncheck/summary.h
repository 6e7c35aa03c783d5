#pragma once

#include <cstdio>

#include "config/config.h"

namespace lantern {

// How many of each kind of thing the configuration holds, then "Configuration OK".
void printSummary(const Config& config, std::FILE* out);

}  // namespace lantern
