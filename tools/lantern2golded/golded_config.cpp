#include "tools/lantern2golded/golded_config.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/generator/generated_area.h"
#include "tools/generator/golded_quoting.h"

namespace lantern {

namespace {

const char* kindWord(GoldedAreaKind kind) {
    switch (kind) {
        case GoldedAreaKind::echo:
            return "echo ";
        case GoldedAreaKind::net:
            return "net ";
        case GoldedAreaKind::local:
            return "local ";
    }
    return "echo ";
}

const char* messageBaseWord(std::int32_t msgbType) {
    switch (msgbType) {
        case msgBaseSquish:
            return "Squish ";
        case msgBaseJam:
            return "Jam ";
        default:
            return "Opus ";
    }
}

// Outside quotes GoldED drops a name that starts with '(' or '\'' or holds ',', cuts a path
// at ',', and takes ';' for the start of a comment and '"' for the start of a quoted field.
// Between quotes it reads them all.
bool needsQuotes(std::string_view word) {
    return word.starts_with('(') || word.starts_with('\'') ||
           word.find_first_of(",;\"") != std::string_view::npos;
}

std::string wordField(std::string_view word) {
    return needsQuotes(word) ? goldedQuoted(word) : std::string(word);
}

std::string_view descriptionText(const Area& area) {
    return area.description ? *area.description : *area.areaName;
}

// GoldED shows 80 characters of a description and keeps 80 of a name.
constexpr std::size_t shownLength = 80;

// GoldED reads 1023 bytes of a line, its end included, and cuts the rest.
constexpr std::size_t longestLine = 1023;

bool isLowerCaseLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// GoldED knows the groups A to Z and #number; the letters a to z and the digits 1 to 9 can be
// written as one of these.
bool hasGoldedGroup(char group) {
    return isLowerCaseLetter(group) || (group >= 'A' && group <= 'Z') ||
           (group >= '1' && group <= '9');
}

std::string groupField(char group) {
    if (!hasGoldedGroup(group)) {
        return "0";
    }
    if (isLowerCaseLetter(group)) {
        return std::string(1, static_cast<char>(group - 'a' + 'A'));
    }
    if (group >= 'A' && group <= 'Z') {
        return std::string(1, group);
    }
    return std::string("#") + group;
}

std::string areaDefLine(const Config& config, const Area& area, GoldedAreaKind kind) {
    std::string line = "areadef " + wordField(*area.areaName) + ' ';
    line += goldedQuoted(descriptionText(area));
    line += ' ';
    line += groupField(area.group);
    line += ' ';
    line += kindWord(kind);
    line += messageBaseWord(area.msgbType);
    line += wordField(*area.fileName);
    // Without an address of its own GoldED uses its main address.
    if (const NetAddress* address = areaAddress(config, area)) {
        line += ' ' + pointAddressText(*address);
    }
    line += '\n';
    return line;
}

// Without a sysop name the user name is left to GoldED's own defaults.
std::string nodeLines(const Config& config) {
    std::string lines;
    if (config.sysop) {
        lines += "username ";
        lines += *config.sysop;
        lines += "\n\n";
    }
    for (const NetAddress& address : config.addr) {
        lines += "Address " + pointAddressText(address) + '\n';
    }
    lines += '\n';
    return lines;
}

GoldedAreaKind goldedKind(AreaTable table) {
    switch (table) {
        case AreaTable::net:
            return GoldedAreaKind::net;
        case AreaTable::echo:
            return GoldedAreaKind::echo;
        case AreaTable::dupe:
        case AreaTable::bad:
        case AreaTable::local:
            return GoldedAreaKind::local;
    }
    return GoldedAreaKind::local;
}

// Visits every area that keeps its messages, in the order of the lines, until a visit fails.
// The editor can only show such an area, so the others get no line.
bool visitAreasWithBase(const Config& config,
                        const std::function<bool(const Area&, GoldedAreaKind)>& visit) {
    return visitAreas(config, [&](const Area& area, AreaTable table) {
        return !hasMessageBase(area) || visit(area, goldedKind(table));
    });
}

// What GoldED will make of the line of an area: whether it is left out, and what the operator
// is told.
struct AreaDefCheck {
    bool leftOut = false;
    std::vector<std::string> warnings;
};

// What GoldED cuts or reads otherwise in the line of an area it reads.
std::vector<std::string> cutOrReplacedPieces(const Area& area) {
    std::vector<std::string> warnings;
    if (area.areaName->size() > shownLength) {
        warnings.emplace_back("name longer than 80 characters; GoldED keeps the first 80");
    }
    if (descriptionText(area).size() > shownLength) {
        warnings.emplace_back("description longer than 80 characters; GoldED shows the first 80");
    }
    if (hasGroup(area) && !hasGoldedGroup(area.group)) {
        warnings.push_back(std::string("group ") + area.group +
                           " is not a GoldED group; written as no group (0)");
    }
    if (area.fileName->find('%') != std::string_view::npos) {
        warnings.emplace_back(
            "path holds %, and GoldED puts the environment variable NAME in place of %NAME%");
    }
    return warnings;
}

// The names of the areas written so far, by their first 80 characters, which is all GoldED
// tells areas apart by. The views point into the configuration.
using KeptNames = std::unordered_map<std::string_view, std::string_view>;

AreaDefCheck checkAreaDef(const Config& config, const Area& area, GoldedAreaKind kind,
                          KeptNames& kept) {
    if (areaDefLine(config, area, kind).size() > longestLine) {
        return {true, {"left out: its line would pass the 1023 bytes GoldED reads of a line"}};
    }
    const std::string_view name = *area.areaName;
    const auto [same, added] = kept.try_emplace(name.substr(0, shownLength), name);
    if (!added) {
        return {true,
                {"left out: GoldED would take it for area " + std::string(same->second) +
                 ", whose name is the same up to 80 characters"}};
    }
    return {false, cutOrReplacedPieces(area)};
}

// Visits every area that keeps its messages, in the order of the lines, with what GoldED will
// make of its line, until a visit fails.
bool visitCheckedAreas(
    const Config& config,
    const std::function<bool(const Area&, GoldedAreaKind, const AreaDefCheck&)>& visit) {
    KeptNames kept;
    const std::size_t dupeAndBad = 2;
    kept.reserve(config.netMailAreas.size() + dupeAndBad + config.echoAreas.size() +
                 config.localAreas.size());
    return visitAreasWithBase(config, [&](const Area& area, GoldedAreaKind kind) {
        return visit(area, kind, checkAreaDef(config, area, kind, kept));
    });
}

bool writeAllAreas(platform::File& output, const Config& config) {
    return visitCheckedAreas(config,
                             [&](const Area& area, GoldedAreaKind kind, const AreaDefCheck& check) {
                                 return check.leftOut || writeAreaDef(output, config, area, kind);
                             });
}

}  // namespace

void reportAreas(const Config& config, std::FILE* warnings) {
    visitCheckedAreas(config, [&](const Area& area, GoldedAreaKind, const AreaDefCheck& check) {
        printAreaWarnings("lantern2golded", area, check.warnings, warnings);
        return true;
    });
}

bool writeGoldedConfig(platform::File& output, const Config& config, bool areasOnly) {
    return (areasOnly || output.write(nodeLines(config))) && writeAllAreas(output, config);
}

bool writeAreaDef(platform::File& output, const Config& config, const Area& area,
                  GoldedAreaKind kind) {
    return output.write(areaDefLine(config, area, kind));
}

}  // namespace lantern
