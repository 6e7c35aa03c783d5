#pragma once

// Where the fuzz targets send the messages of the code under test: nothing is kept, so that
// the runs stay fast and the terminal quiet.

#include <cstdio>

namespace lantern::fuzz {

inline std::FILE* nullStream() {
    static std::FILE* const stream = std::fopen("/dev/null", "w");
    return stream;
}

}  // namespace lantern::fuzz
