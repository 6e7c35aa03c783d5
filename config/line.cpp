#include "config/line.h"

#include <string_view>

namespace lantern {

std::optional<std::string> readConfigLine(platform::File& file) {
    std::string line;
    if (!file.readLine(line)) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
        // Files carried over from DOS end their lines with CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
    return line;
}

void trimConfigLine(std::string& line) {
    constexpr std::string_view leading = " \t\xFE";
    constexpr std::string_view trailing = " \t\n\v\f\r";
    line.erase(0, std::min(line.find_first_not_of(leading), line.size()));
    const std::size_t last = line.find_last_not_of(trailing);
    line.resize(last == std::string::npos ? std::min<std::size_t>(line.size(), 1) : last + 1);
}

void stripComment(std::string& line) {
    const std::size_t hash = line.find('#');
    if (hash == 0) {
        line.clear();
    } else if (hash != std::string::npos && line[hash - 1] == ' ') {
        line.resize(hash);
    }
}

}  // namespace lantern
