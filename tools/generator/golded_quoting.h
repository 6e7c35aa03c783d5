#pragma once

#include <string>
#include <string_view>

namespace lantern {

// text as one quoted field the way GoldED reads one, in its configuration and in the -$n of a
// Squish-format area list: between double quotes, each " as \". GoldED takes no other escape,
// so a final backslash gets a blank after it to keep the closing quote.
std::string goldedQuoted(std::string_view text);

}  // namespace lantern
