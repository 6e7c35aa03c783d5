#include "tools/lantern2squish/squish_areas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/generator/generated_area.h"
#include "tools/generator/golded_quoting.h"

namespace lantern {

namespace {

// The Squish tosser reads every word of an area line into a 64-byte buffer without a bound:
// a longer word crashes it.
constexpr std::size_t longestWord = 63;

// GoldED's reader of Squish-format lists reads 512 bytes of a line, its end included, and
// cuts the rest.
constexpr std::size_t longestLine = 511;

const char* firstWord(AreaTable table) {
    switch (table) {
        case AreaTable::net:
            return "NetArea ";
        case AreaTable::dupe:
            return "DupeArea ";
        case AreaTable::bad:
            return "BadArea ";
        case AreaTable::echo:
            return "EchoArea ";
        case AreaTable::local:
            return "LocalArea ";
    }
    return "EchoArea ";
}

// The line of one area, or none when the area is left out, and what the operator is told.
struct SquishLine {
    std::optional<std::string> text;
    std::vector<std::string> warnings;
};

SquishLine leftOut(const std::string& reason) {
    return {std::nullopt, {"left out: " + reason}};
}

// The third word of the line. The Squish tosser and the readers of its area lists take it as
// the path and every "-$" option as a switch to a Squish base. No base is ever made for an
// area without one, so it is written as a passthrough area, its name standing in as a path
// that nothing uses.
std::string_view pathWord(const Area& area) {
    return hasMessageBase(area) ? *area.fileName : *area.areaName;
}

// The tosser ends a line at ';'. GoldED's reader of such lists needs quotes around a word with
// ';', '(', '\'' or ',', and the tosser would keep the quotes as part of the word.
std::string_view unreadableCharacters(SquishListForm form) {
    return form == SquishListForm::extended ? ";('," : ";";
}

std::optional<std::string> characterFault(const char* what, std::string_view word,
                                          SquishListForm form) {
    const std::size_t found = word.find_first_of(unreadableCharacters(form));
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string where = std::string(1, word[found]) + " in its " + what;
    return form == SquishListForm::extended
               ? "the Squish tosser and GoldED's reader of such lists cannot both read the " + where
               : "the Squish tosser would end the line at the " + where;
}

// Why the tag or the path word cannot be written so that every reader reads it as meant.
std::optional<std::string> tagOrPathFault(const Area& area, SquishListForm form) {
    if (area.areaName->size() > longestWord) {
        return "its tag has 64 bytes or more, which crashes the Squish tosser";
    }
    if (pathWord(area).size() > longestWord) {
        return "its path has 64 bytes or more, which crashes the Squish tosser";
    }
    if (auto fault = characterFault("name", *area.areaName, form)) {
        return fault;
    }
    return characterFault("path", pathWord(area), form);
}

void appendMessageBase(std::string& line, const Area& area) {
    line += ' ';
    line += pathWord(area);
    if (!hasMessageBase(area)) {
        line += " -0";
    } else if (area.msgbType == msgBaseSquish) {
        line += " -$";
    }
}

bool isJamArea(const Area& area) {
    return area.msgbType == msgBaseJam && hasMessageBase(area);
}

void appendNumber(std::string& line, const char* option, std::int32_t value) {
    if (value != 0) {
        line += option;
        line += std::to_string(static_cast<std::uint32_t>(value));
    }
}

// The "-$" options would turn a *.msg or Jam area into a Squish one, so only areas that are
// Squish already, or have no base at all, carry them.
bool takesSquishOptions(const Area& area) {
    return !hasMessageBase(area) || area.msgbType == msgBaseSquish;
}

// GoldED's reader of such lists reads the groups 1 to 9, + and ! and any byte above 127 as
// no group.
bool isGroupGoldedLoses(char group) {
    const auto byte = static_cast<unsigned char>(group);
    return (byte >= '1' && byte <= '9') || byte == '+' || byte == '!' || byte > 127;
}

void appendGroup(std::string& line, const Area& area, std::vector<std::string>& warnings) {
    if (!hasGroup(area)) {
        return;
    }
    line += " -$g";
    line += area.group;
    if (isGroupGoldedLoses(area.group)) {
        warnings.push_back(std::string("group ") + area.group +
                           " is read as no group by GoldED's reader of Squish area lists");
    }
}

// The words of text as the tosser splits a line: at blanks and tabs.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t start = 0;
    while ((start = text.find_first_not_of(" \t", start)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        found.push_back(text.substr(start, end - start));
        start = end;
    }
    return found;
}

// What the tosser makes of a word of a description, which it reads as a word of the line.
std::optional<std::string> misreadWord(std::string_view word) {
    const char first = word.front();
    const std::string text(word);
    if ((first >= '0' && first <= '9') || first == '.') {
        return "the Squish tosser would take its word " + text + " for a link";
    }
    if (first == '#') {
        return "the Squish tosser would make the area passthrough for its word " + text;
    }
    if (first == '-' || first == '/') {
        return "the Squish tosser would take its word " + text + " for an option";
    }
    return std::nullopt;
}

// Why description, written as field, would not be read as one description: the tosser takes
// every word of it as a word of the line, and GoldED's reader takes any -0 after the path for
// a passthrough area.
std::optional<std::string> descriptionFault(std::string_view description, std::string_view field) {
    if (description.find(';') != std::string_view::npos) {
        return "the Squish tosser would end the line at its ;";
    }
    for (const std::string_view word : words(field)) {
        if (word.size() > longestWord) {
            return "its word " + std::string(word) +
                   " has 64 bytes or more, which crashes the Squish tosser";
        }
    }
    for (const std::string_view word : words(description)) {
        if (auto fault = misreadWord(word)) {
            return fault;
        }
    }
    if (description.find("-0") != std::string_view::npos) {
        return "GoldED's reader of Squish area lists would take its -0 for a passthrough area";
    }
    return std::nullopt;
}

// Last on the line, so that a reader that stops inside it has read everything else.
void appendDescription(std::string& line, std::string_view description,
                       std::vector<std::string>& warnings) {
    const std::string field = "-$n" + goldedQuoted(description);
    if (const std::optional<std::string> fault = descriptionFault(description, field)) {
        warnings.push_back("description left out: " + *fault);
        return;
    }
    line += ' ';
    line += field;
}

SquishLine squishLine(const Config& config, const Area& area, AreaTable table,
                      SquishListForm form) {
    if (const std::optional<std::string> fault = tagOrPathFault(area, form)) {
        return leftOut(*fault);
    }
    SquishLine result;
    std::string line = firstWord(table);
    line += *area.areaName;
    appendMessageBase(line, area);
    if (isJamArea(area)) {
        result.warnings.push_back(
            "written as a *.msg area, as a Squish area list cannot express a Jam base");
    }
    const bool extended = form == SquishListForm::extended && takesSquishOptions(area);
    if (extended) {
        appendGroup(line, area, result.warnings);
    }
    if (takesSquishOptions(area)) {
        appendNumber(line, " -$d", area.purge);
        appendNumber(line, " -$m", area.maxMsgs);
    }
    // Without an address of its own Squish uses its main address.
    if (const NetAddress* address = areaAddress(config, area)) {
        line += " -p" + pointAddressText(*address);
    }
    if (extended && area.description) {
        appendDescription(line, *area.description, result.warnings);
    }
    line += '\n';
    if (line.size() > longestLine) {
        return leftOut("its line would pass the 511 bytes GoldED reads of a line");
    }
    result.text = std::move(line);
    return result;
}

}  // namespace

bool writeSquishAreas(platform::File& output, const Config& config, SquishListForm form) {
    return visitAreas(config, [&](const Area& area, AreaTable table) {
        return writeSquishArea(output, config, area, table, form);
    });
}

void reportSquishAreas(const Config& config, SquishListForm form, std::FILE* warnings) {
    visitAreas(config, [&](const Area& area, AreaTable table) {
        printAreaWarnings("lantern2squish", area, squishLine(config, area, table, form).warnings,
                          warnings);
        return true;
    });
}

bool writeSquishArea(platform::File& output, const Config& config, const Area& area,
                     AreaTable table, SquishListForm form) {
    const SquishLine line = squishLine(config, area, table, form);
    return !line.text || output.write(*line.text);
}

}  // namespace lantern
