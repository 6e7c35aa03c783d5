#include "config/line.h"

namespace lantern {

bool readConfigLine(platform::File& file, std::string& line) {
    line.clear();
    if (!file.readLine(line)) {
        return false;
    }
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
        // Files carried over from DOS end their lines with CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
    return true;
}

namespace {

bool isLeadingFill(char c) {
    return c == ' ' || c == '\t' || c == '\xFE';
}

bool isTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void trimConfigLine(std::string& line) {
    std::size_t first = 0;
    while (first < line.size() && isLeadingFill(line[first])) {
        ++first;
    }
    std::size_t end = line.size();
    while (end > first + 1 && isTrailingSpace(line[end - 1])) {
        --end;
    }
    line.erase(end).erase(0, first);
}

void stripComment(std::string& line) {
    // A plain loop: lines are short, and a library search costs more to set up than to run.
    std::size_t hash = 0;
    while (hash < line.size() && line[hash] != '#') {
        ++hash;
    }
    if (hash == 0) {
        line.clear();
    } else if (hash < line.size() && line[hash - 1] == ' ') {
        line.resize(hash);
    }
}

}  // namespace lantern
