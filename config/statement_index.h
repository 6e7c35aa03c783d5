#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lantern {

// Where one statement stands: its file and the bytes of its line, line end not counted.
struct StatementSpan {
    std::uint32_t file = 0;  // in StatementIndex::files
    std::uint32_t lineNumber = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// Every statement of one load in the order read (an include's statements follow the include
// line), so that an edit can splice new lines into a file's own bytes.
struct StatementIndex {
    std::vector<std::string> files;  // as they were named, in the order they were opened
    std::vector<StatementSpan> statements;
};

}  // namespace lantern
