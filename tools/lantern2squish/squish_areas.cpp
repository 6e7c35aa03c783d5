#include "tools/lantern2squish/squish_areas.h"

#include <cstdint>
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
void appendMessageBase(std::string& line, const Area& area) {
    if (area.msgbType == msgBasePassthrough || !area.fileName) {
        line += " -0";
        return;
    }
    line += ' ';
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

std::string squishAreaLine(const Config& config, const Area& area, SquishAreaKind kind) {
    std::string line = firstWord(kind);
    line += area.areaName.value_or("");
    appendMessageBase(line, area);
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
    // Without an address of its own Squish uses its main address.
    if (const NetAddress* address = areaAddress(config, area)) {
        line += " -p" + pointAddressText(*address);
    }
    line += '\n';
    return line;
}

bool writeTable(platform::File& output, const Config& config, const std::vector<Area>& areas,
                SquishAreaKind kind) {
    for (const Area& area : areas) {
        if (!writeSquishArea(output, config, area, kind)) {
            return false;
        }
    }
    return true;
}

// The dupe and bad area get a line only when the configuration defined them.
bool writeSingle(platform::File& output, const Config& config, const Area& area,
                 SquishAreaKind kind) {
    return !isDefined(area) || writeSquishArea(output, config, area, kind);
}

bool writeAllAreas(platform::File& output, const Config& config) {
    return writeTable(output, config, config.netMailAreas, SquishAreaKind::net) &&
           writeSingle(output, config, config.dupeArea, SquishAreaKind::dupe) &&
           writeSingle(output, config, config.badArea, SquishAreaKind::bad) &&
           writeTable(output, config, config.echoAreas, SquishAreaKind::echo) &&
           writeTable(output, config, config.localAreas, SquishAreaKind::local);
}

}  // namespace

int writeSquishAreas(platform::FileSystem& fileSystem, const Config& config,
                     const std::string& outputName, platform::OpenMode mode, std::FILE* messages) {
    std::unique_ptr<platform::File> output = fileSystem.open(outputName, mode);
    const bool written = output && writeAllAreas(*output, config) && output->close();
    if (!written) {
        std::fprintf(messages, "Could not write %s\n", outputName.c_str());
        return 1;
    }
    return 0;
}

bool writeSquishArea(platform::File& output, const Config& config, const Area& area,
                     SquishAreaKind kind) {
    return output.write(squishAreaLine(config, area, kind));
}

}  // namespace lantern
