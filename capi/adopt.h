#pragma once

// What the C interface hands out for a load made in C++: for a program of this project that
// loads through its own file system (the fuzz target) and reads through the C interface.

#include "capi/lantern.h"
#include "config/load.h"

namespace lantern::capi {

// The configuration handle of what a load gave; lantern_free() releases it.
lantern_config* adopt(LoadResult result);

}  // namespace lantern::capi
