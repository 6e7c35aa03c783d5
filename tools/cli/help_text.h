#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace lantern::cli {

// Pieces of --help texts joined into one text when the program is compiled, so that paragraphs
// that are the same for several tools are written once.
template <const std::string_view&... pieces>
class JoinedText {
    static constexpr std::size_t size = (pieces.size() + ...);
    static constexpr std::array<char, size> characters = [] {
        std::array<char, size> joined{};
        auto end = joined.begin();
        ((end = std::copy(pieces.begin(), pieces.end(), end)), ...);
        return joined;
    }();

  public:
    static constexpr std::string_view text{characters.data(), characters.size()};
};

template <const std::string_view&... pieces>
inline constexpr const std::string_view& joinedText = JoinedText<pieces...>::text;

// The lines of a tool whose option words are no longer than --version.
inline constexpr std::string_view standardOptionsHelp =
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

}  // namespace lantern::cli
