#include "tools/lantern2golded/golded_config.h"

#include <cstddef>
#include <functional>

#include "tools/generator/generated_area.h"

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

// GoldED ends a quoted field at the first double quote without a backslash before it and
// reads \" as a quote; nothing else is an escape, so a final backslash needs a blank after it
// to keep the closing quote.
std::string quoted(std::string_view text) {
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"') {
            field += '\\';
        }
        field += c;
    }
    if (!text.empty() && text.back() == '\\') {
        field += ' ';
    }
    field += '"';
    return field;
}

// Outside quotes GoldED takes ';' as the start of a comment and '"' as the start of a field.
std::string nameField(std::string_view name) {
    return name.find_first_of(";\"") == std::string_view::npos ? std::string(name) : quoted(name);
}

std::string_view descriptionText(const Area& area) {
    return area.description ? *area.description : *area.areaName;
}

constexpr std::size_t shownDescriptionLength = 80;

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
    std::string line = "areadef " + nameField(*area.areaName) + ' ';
    line += quoted(descriptionText(area));
    line += ' ';
    line += groupField(area.group);
    line += ' ';
    line += kindWord(kind);
    line += messageBaseWord(area.msgbType);
    line += *area.fileName;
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

// Visits every area that gets a line, in the order of the lines, until a visit fails. The
// editor can only show an area that keeps its messages, so the others get no line.
bool visitWrittenAreas(const Config& config,
                       const std::function<bool(const Area&, GoldedAreaKind)>& visit) {
    return visitAreas(config, [&](const Area& area, AreaTable table) {
        return !hasMessageBase(area) || visit(area, goldedKind(table));
    });
}

bool writeAllAreas(platform::File& output, const Config& config) {
    return visitWrittenAreas(config, [&](const Area& area, GoldedAreaKind kind) {
        return writeAreaDef(output, config, area, kind);
    });
}

void reportArea(const Area& area, std::FILE* warnings) {
    const char* name = area.areaName.c_str();
    if (descriptionText(area).size() > shownDescriptionLength) {
        std::fprintf(warnings,
                     "lantern2golded: area %s: description longer than 80 characters; GoldED "
                     "shows the first 80\n",
                     name);
    }
    if (hasGroup(area) && !hasGoldedGroup(area.group)) {
        std::fprintf(warnings,
                     "lantern2golded: area %s: group %c is not a GoldED group; written as no "
                     "group (0)\n",
                     name, area.group);
    }
}

}  // namespace

void reportAreas(const Config& config, std::FILE* warnings) {
    visitWrittenAreas(config, [&](const Area& area, GoldedAreaKind) {
        reportArea(area, warnings);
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
