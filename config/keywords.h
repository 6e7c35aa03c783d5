#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "config/reader.h"

namespace lantern {

// Reads the rest of one statement into the record; returns 0 or the statement's error code.
using Handler = std::function<int(Statement&)>;

struct Keyword {
    std::string_view name;  // as the table writes it; matched without regard to case
    Handler handler;
    bool secret = false;  // its argument is a password, never repeated in a message
};

// The table of every keyword, in its test order.
const std::vector<Keyword>& keywordTable();

// The entry whose name equals word without regard to the case of A-Z, or nullptr.
const Keyword* findKeyword(std::string_view word);

}  // namespace lantern
