/*
 * Guards the manual page against falling behind the keyword table: it collects the names the page
 * describes and looks up each keyword among them, ignoring case. The check runs one way, so an
 * entry for an unknown keyword passes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "config/keywords.h"

namespace lantern {
namespace {

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The keywords the page describes: the first word of the bold line that heads each entry
// (".TP" then ".B keyword ..." or ".BI "keyword " argument").
std::set<std::string> describedKeywords(std::istream& page) {
    std::set<std::string> keywords;
    std::string line;
    bool entryStarts = false;
    while (std::getline(page, line)) {
        if (entryStarts && (line.rfind(".B ", 0) == 0 || line.rfind(".BI ", 0) == 0)) {
            // For .BI "name " argument, the leading quote is dropped and the word ends at the next
            // space or quote, leaving name.
            std::string word = line.substr(line.find(' ') + 1);
            if (!word.empty() && word[0] == '"') {
                word.erase(0, 1);
            }
            keywords.insert(lowerCase(word.substr(0, word.find_first_of(" \""))));
        }
        // Set after the check above, so it tells whether the previous line was .TP.
        entryStarts = line == ".TP";
    }
    return keywords;
}

TEST(FormatPage, DescribesEveryKeywordOfTheTable) {
    std::ifstream page(LANTERN_FORMAT_PAGE);
    ASSERT_TRUE(page) << LANTERN_FORMAT_PAGE;
    const std::set<std::string> described = describedKeywords(page);
    for (const Keyword& keyword : keywordTable()) {
        EXPECT_TRUE(described.count(lowerCase(std::string(keyword.name))) == 1)
            << "lantern(5) has no entry for " << keyword.name;
    }
}

}  // namespace
}  // namespace lantern
