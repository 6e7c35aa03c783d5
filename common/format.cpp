/*
 * Builds printf-style strings in two passes, one to measure and one to write.
 */
#include "common/format.h"

#include <cstdio>

namespace lantern {

std::string vformatted(const char* format, std::va_list arguments) {
    std::va_list measuring;
    // Measuring uses up an argument list, so it works on a copy and leaves arguments for the
    // writing pass.
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

std::string formatted(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = vformatted(format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace lantern
