#include "tools/lantern2squish/squish_areas.h"

#include <cstdint>

#include "tools/generator/generated_area.h"

namespace lantern {

namespace {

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

// The Squish tosser and the readers of its area lists take the third word as the path and
// every "-$" option as a switch to a Squish base. No base is ever made for an area without
// one, so it is written as a passthrough area, its name standing in as a path that nothing
// uses.
void appendMessageBase(std::string& line, const Area& area) {
    line += ' ';
    if (!hasMessageBase(area)) {
        line += area.areaName.value_or("");
        line += " -0";
        return;
    }
    line += *area.fileName;
    if (area.msgbType == msgBaseSquish) {
        line += " -$";
    }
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

void appendSquishOptions(std::string& line, const Area& area) {
    if (area.description) {
        line += " -$n\"";
        line += *area.description;
        line += '"';
    }
    if (hasGroup(area)) {
        line += " -$g";
        line += area.group;
    }
    appendNumber(line, " -$d", area.purge);
    appendNumber(line, " -$m", area.maxMsgs);
}

std::string squishAreaLine(const Config& config, const Area& area, AreaTable table) {
    std::string line = firstWord(table);
    line += area.areaName.value_or("");
    appendMessageBase(line, area);
    if (takesSquishOptions(area)) {
        appendSquishOptions(line, area);
    }
    // Without an address of its own Squish uses its main address.
    if (const NetAddress* address = areaAddress(config, area)) {
        line += " -p" + pointAddressText(*address);
    }
    line += '\n';
    return line;
}

bool isJamArea(const Area& area) {
    return area.msgbType == msgBaseJam && hasMessageBase(area);
}

}  // namespace

void reportJamAreas(const Config& config, std::FILE* warnings) {
    visitAreas(config, [&](const Area& area, AreaTable) {
        if (isJamArea(area)) {
            std::fprintf(warnings,
                         "lantern2squish: area %s: written as a *.msg area, as a Squish area "
                         "list cannot express a Jam base\n",
                         area.areaName.value_or("").c_str());
        }
        return true;
    });
}

bool writeSquishAreas(platform::File& output, const Config& config) {
    return visitAreas(config, [&](const Area& area, AreaTable table) {
        return writeSquishArea(output, config, area, table);
    });
}

bool writeSquishArea(platform::File& output, const Config& config, const Area& area,
                     AreaTable table) {
    return output.write(squishAreaLine(config, area, table));
}

}  // namespace lantern
