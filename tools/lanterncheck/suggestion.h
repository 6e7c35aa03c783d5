#pragma once

#include <optional>
#include <string_view>

namespace lantern {

// The keyword of the table closest to word (at most two edits away, case ignored; the first
// in table order on a tie), or nothing.
std::optional<std::string_view> closestKeyword(std::string_view word);

}  // namespace lantern
