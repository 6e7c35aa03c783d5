#pragma once

// Message areas: the netmail, echo, local, dupe and bad area statements, and the pieces of an
// area line that file areas share with them.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "config/arguments.h"
#include "config/keywords.h"
#include "config/links.h"

namespace lantern {

// "netMailarea", "netarea", "echoarea", "localarea": a new area at the end of table.
BoundHandler areaTableStatement(std::vector<Area> Config::*table);
// The same for the echo areas, a hub's largest table, which gets room from the main file's size
// at a generous echoAreaLineLength bytes an area.
BoundHandler echoAreaTableStatement();
constexpr std::uint64_t echoAreaLineLength = 256;

// "dupearea", "badarea": the record, replaced whole.
BoundHandler singleAreaStatement(Area Config::*record);

// Reads text, everything after the keyword, into area; returns the error count.
int parseAreaLine(Statement& statement, std::string_view text, Area& area);

// One option (the word without its "-"), taking its argument from statement; returns 0 or 1.
int parseAreaOption(Statement& statement, std::string_view option, Area& area);

// Applies a link option (the word without its "-"): 0 when it was one, else 1.
int parseAreaLinkOption(AreaLink& areaLink, std::string_view option);

// A word that names a link: a digit first, then a ':' and later a '/'.
bool isLinkAddress(std::string_view word);

// True when word names a link (see isLinkAddress), whose address numbers are then in address.
bool readLinkAddress(std::string_view word, AddressKey& address);

// A word of an area line: an empty text when the line has no more.
struct AreaWord {
    std::string_view text;
    bool isLinkAddress = false;  // as readLinkAddress tells; its numbers are then in address
    AddressKey address;
};

// Reads the next word of an area line into word. Most words of a hub's area lines are link
// addresses in the plain form, whose numbers are read in the scan itself. (The word is filled
// in place: a copy of it handed back would be read before its pieces are stored.)
void readAreaWord(Statement& statement, AreaWord& word);

// Adds the link that word names, found by links, to areaLinks, with its settings decided by
// the area's group as it stands, then reads the link options that follow; and so on for as
// long as the next word names a link (the group cannot change in between). word becomes the
// first word of another kind. When a link is not found, reports it and returns false.
bool readAreaLinks(Statement& statement, const LinkFinder& links, char group,
                   std::vector<AreaLink>& areaLinks, AreaWord& word);

// "Line %d: Error in areaOptions token=%s!\n" for a word that is neither option nor link.
void reportRejectedWord(Statement& statement, std::string_view word);

// What a word that is neither an option nor a link does to the rest of an area line.
enum class RejectedWord { skipped, endsLine };

// The words after an area's file name or path: options, handed to parseOption without their
// "-", and links with their link options. Returns the error count.
template <class AnyArea>
int readOptionsAndLinks(Statement& statement, AnyArea& area, std::vector<AreaLink>& areaLinks,
                        int (*parseOption)(Statement&, std::string_view, AnyArea&),
                        RejectedWord rejected) {
    const LinkFinder links(statement);
    int errors = 0;
    AreaWord word;
    readAreaWord(statement, word);
    while (!word.text.empty()) {
        if (word.text.front() == '-') {
            errors += parseOption(statement, word.text.substr(1), area);
            readAreaWord(statement, word);
        } else if (word.isLinkAddress) {
            if (!readAreaLinks(statement, links, area.group, areaLinks, word)) {
                return errors + 1;
            }
        } else {
            reportRejectedWord(statement, word.text);
            ++errors;
            if (rejected == RejectedWord::endsLine) {
                return errors;
            }
            readAreaWord(statement, word);
        }
    }
    return errors;
}

// "Line %d: There is an option missing after \"-\"!\n" for an option not known; returns 1.
int reportUnknownOption(Statement& statement);

// The argument readers of the options both kinds of area have; each returns 0 or 1.
int parseReadLevel(Statement& statement, std::int32_t& field);    // -lr
int parseWriteLevel(Statement& statement, std::int32_t& field);   // -lw
int parseWordArgument(Statement& statement, Text& field);         // -r, -w, -l
int parseGroupArgument(Statement& statement, char& group);        // -g
int parseDescriptionArgument(Statement& statement, Text& field);  // -d

// An option of one kind of area, and its reader.
template <class AnyArea>
struct AreaOption {
    std::string_view name;  // matched without regard to case
    int (*parse)(Statement& statement, AnyArea& area);
};

// Runs the option named option; an unknown one is reported and counts 1.
template <class AnyArea>
int parseOptionOf(std::span<const AreaOption<AnyArea>> options, Statement& statement,
                  std::string_view option, AnyArea& area) {
    for (const AreaOption<AnyArea>& known : options) {
        if (equalsIgnoringCase(option, known.name)) {
            return known.parse(statement, area);
        }
    }
    return reportUnknownOption(statement);
}

// Option readers bound to one field of an area.
template <auto field, class AnyArea>
int flagOption(Statement&, AnyArea& area) {
    area.*field = 1;
    return 0;
}
template <auto field, class AnyArea>
int wordOption(Statement& statement, AnyArea& area) {
    return parseWordArgument(statement, area.*field);
}
template <auto field, class AnyArea>
int groupOption(Statement& statement, AnyArea& area) {
    return parseGroupArgument(statement, area.*field);
}
template <auto field, class AnyArea>
int readLevelOption(Statement& statement, AnyArea& area) {
    return parseReadLevel(statement, area.*field);
}
template <auto field, class AnyArea>
int writeLevelOption(Statement& statement, AnyArea& area) {
    return parseWriteLevel(statement, area.*field);
}
template <auto field, class AnyArea>
int descriptionOption(Statement& statement, AnyArea& area) {
    return parseDescriptionArgument(statement, area.*field);
}

}  // namespace lantern
