#include "tools/lantern2golded/golded_config.h"

#include <memory>
#include <vector>

#include "tools/lantern2squish/generated_area.h"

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

// The editor can only show an area that keeps its messages: passthrough areas, and areas
// left without a file name, get no line.
bool hasMessageBase(const Area& area) {
    return isDefined(area) && area.msgbType != msgBasePassthrough && area.fileName;
}

std::string areaDefLine(const Config& config, const Area& area, GoldedAreaKind kind) {
    std::string line = "areadef ";
    line += *area.areaName;
    line += " \"";
    line += area.description ? *area.description : *area.areaName;
    line += "\" ";
    line += area.group == 0 ? '0' : area.group;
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

bool writeArea(platform::File& output, const Config& config, const Area& area,
               GoldedAreaKind kind) {
    return !hasMessageBase(area) || writeAreaDef(output, config, area, kind);
}

bool writeAreas(platform::File& output, const Config& config, const std::vector<Area>& areas,
                GoldedAreaKind kind) {
    for (const Area& area : areas) {
        if (!writeArea(output, config, area, kind)) {
            return false;
        }
    }
    return true;
}

bool writeAllAreas(platform::File& output, const Config& config) {
    return writeAreas(output, config, config.netMailAreas, GoldedAreaKind::net) &&
           writeArea(output, config, config.dupeArea, GoldedAreaKind::local) &&
           writeArea(output, config, config.badArea, GoldedAreaKind::local) &&
           writeAreas(output, config, config.echoAreas, GoldedAreaKind::echo) &&
           writeAreas(output, config, config.localAreas, GoldedAreaKind::local);
}

bool writeEverything(platform::File& output, const Config& config, bool areasOnly) {
    return (areasOnly || output.write(nodeLines(config))) && writeAllAreas(output, config);
}

}  // namespace

int writeGoldedConfig(platform::FileSystem& fileSystem, const Config& config,
                      const std::string& outputName, bool areasOnly, platform::OpenMode mode,
                      std::FILE* messages) {
    std::unique_ptr<platform::File> output = fileSystem.open(outputName, mode);
    const bool written = output && writeEverything(*output, config, areasOnly) && output->close();
    if (!written) {
        std::fprintf(messages, "Could not write %s\n", outputName.c_str());
        return 1;
    }
    return 0;
}

bool writeAreaDef(platform::File& output, const Config& config, const Area& area,
                  GoldedAreaKind kind) {
    return output.write(areaDefLine(config, area, kind));
}

}  // namespace lantern
