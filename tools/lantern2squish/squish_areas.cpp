#include "tools/lantern2squish/squish_areas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tools/lantern2squish/generated_area.h"

namespace lantern {

namespace {

const char* firstWord(SquishAreaKind kind) {
    switch (kind) {
        case SquishAreaKind::net:
            return "NetArea ";
        case SquishAreaKind::dupe:
            return "DupeArea ";
        case SquishAreaKind::bad:
            return "BadArea ";
        case SquishAreaKind::echo:
            return "EchoArea ";
        case SquishAreaKind::local:
            return "LocalArea ";
    }
    return "EchoArea ";
}

// An area without a file name has no message base whatever its type says (a passthrough
// area turned into another type by -b), so it is written as a passthrough area.
bool hasNoMessageBase(const Area& area) {
    return area.msgbType == msgBasePassthrough || !area.fileName;
}

// The Squish tosser and the readers of its area lists take the third word as the path and
// every "-$" option as a switch to a Squish base. No base is ever made for a passthrough
// area, so its name stands in as a path that nothing uses.
void appendMessageBase(std::string& line, const Area& area) {
    line += ' ';
    if (hasNoMessageBase(area)) {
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
    return hasNoMessageBase(area) || area.msgbType == msgBaseSquish;
}

void appendSquishOptions(std::string& line, const Area& area) {
    if (area.description) {
        line += " -$n\"";
        line += *area.description;
        line += '"';
    }
    if (area.group != '0' && area.group != 0) {
        line += " -$g";
        line += area.group;
    }
    appendNumber(line, " -$d", area.purge);
    appendNumber(line, " -$m", area.maxMsgs);
}

std::string squishAreaLine(const Config& config, const Area& area, SquishAreaKind kind) {
    std::string line = firstWord(kind);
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
    return area.msgbType == msgBaseJam && !hasNoMessageBase(area);
}

using AreaVisit = std::function<bool(const Area&, SquishAreaKind)>;

bool visitTable(const std::vector<Area>& areas, SquishAreaKind kind, const AreaVisit& visit) {
    for (const Area& area : areas) {
        if (!visit(area, kind)) {
            return false;
        }
    }
    return true;
}

// The dupe and bad area get a line only when the configuration defined them.
bool visitSingle(const Area& area, SquishAreaKind kind, const AreaVisit& visit) {
    return !isDefined(area) || visit(area, kind);
}

// Visits every area that gets a line, in the order of the lines, until a visit fails.
bool visitAreas(const Config& config, const AreaVisit& visit) {
    return visitTable(config.netMailAreas, SquishAreaKind::net, visit) &&
           visitSingle(config.dupeArea, SquishAreaKind::dupe, visit) &&
           visitSingle(config.badArea, SquishAreaKind::bad, visit) &&
           visitTable(config.echoAreas, SquishAreaKind::echo, visit) &&
           visitTable(config.localAreas, SquishAreaKind::local, visit);
}

bool writeAllAreas(platform::File& output, const Config& config) {
    return visitAreas(config, [&](const Area& area, SquishAreaKind kind) {
        return writeSquishArea(output, config, area, kind);
    });
}

}  // namespace

void reportJamAreas(const Config& config, std::FILE* warnings) {
    visitAreas(config, [&](const Area& area, SquishAreaKind) {
        if (isJamArea(area)) {
            std::fprintf(warnings,
                         "lantern2squish: area %s: written as a *.msg area, as a Squish area "
                         "list cannot express a Jam base\n",
                         area.areaName.value_or("").c_str());
        }
        return true;
    });
}

int writeSquishAreas(platform::FileSystem& fileSystem, const Config& config,
                     const std::string& outputName, platform::OpenMode mode, std::FILE* messages,
                     std::FILE* warnings) {
    std::unique_ptr<platform::File> output = fileSystem.open(outputName, mode);
    const bool written = output && writeAllAreas(*output, config) && output->close();
    if (!written) {
        std::fprintf(messages, "Could not write %s\n", outputName.c_str());
        return 1;
    }
    reportJamAreas(config, warnings);
    return 0;
}

bool writeSquishAreas(platform::File& output, const Config& config) {
    return writeAllAreas(output, config);
}

bool writeSquishArea(platform::File& output, const Config& config, const Area& area,
                     SquishAreaKind kind) {
    return output.write(squishAreaLine(config, area, kind));
}

}  // namespace lantern
