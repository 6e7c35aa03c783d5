// tokenise_pass FILE: the floor a whole-process load of FILE is measured against. Reads FILE
// with std::getline, splits every line into words separated by blanks and tabs, keeping the
// words of a line in one reused list, and prints the number of words.

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

void splitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t position = 0;
    while (true) {
        while (position < line.size() && isBlank(line[position])) {
            ++position;
        }
        if (position == line.size()) {
            return;
        }
        const std::size_t start = position;
        while (position < line.size() && !isBlank(line[position])) {
            ++position;
        }
        words.push_back(line.substr(start, position - start));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tokenise_pass FILE\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "tokenise_pass: cannot open %s\n", argv[1]);
        return 1;
    }
    std::string line;
    std::vector<std::string_view> words;
    unsigned long long wordCount = 0;
    while (std::getline(in, line)) {
        splitWords(line, words);
        wordCount += words.size();
    }
    std::printf("%llu words\n", wordCount);
    return 0;
}
