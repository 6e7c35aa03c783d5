#pragma once

#include <cstdarg>
#include <string>

namespace lantern {

// What std::printf would print for format and its arguments, as a string.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string vformatted(const char* format, std::va_list arguments);

}  // namespace lantern
