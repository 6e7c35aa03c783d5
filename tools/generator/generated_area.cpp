/*
 * Answers questions about single areas and walks the areas of a configuration for the generators.
 * visitAreas chains the tables with &&, so a visit that returns false ends the walk at once and
 * becomes its result.
 */
#include "tools/generator/generated_area.h"

#include <vector>

namespace lantern {

namespace {

// A table area always has a name; the dupe and bad area have none when the configuration
// never defined them.
bool isDefined(const Area& area) {
    return area.areaName.has_value();
}

bool visitTable(const std::vector<Area>& areas, AreaTable table, const AreaVisit& visit) {
    for (const Area& area : areas) {
        if (!visit(area, table)) {
            return false;
        }
    }
    return true;
}

// An undefined area counts as a success, or the walk would stop before the areas behind it.
bool visitSingle(const Area& area, AreaTable table, const AreaVisit& visit) {
    return !isDefined(area) || visit(area, table);
}

}  // namespace

bool hasMessageBase(const Area& area) {
    return area.msgbType != msgBasePassthrough && area.fileName;
}

bool hasGroup(const Area& area) {
    return area.group != 0 && area.group != '0';
}

// The result points into config.addr, so it holds only while that list is unchanged; useAka must
// be a valid index there.
const NetAddress* areaAddress(const Config& config, const Area& area) {
    if (area.useAka) {
        return &config.addr[*area.useAka];
    }
    return config.addr.empty() ? nullptr : &config.addr.front();
}

// Zone 1, net 2, node 3, point 0 gives "1:2/3.0".
std::string pointAddressText(const NetAddress& address) {
    return std::to_string(address.zone) + ':' + std::to_string(address.net) + '/' +
           std::to_string(address.node) + '.' + std::to_string(address.point);
}

bool visitAreas(const Config& config, const AreaVisit& visit) {
    return visitTable(config.netMailAreas, AreaTable::net, visit) &&
           visitSingle(config.dupeArea, AreaTable::dupe, visit) &&
           visitSingle(config.badArea, AreaTable::bad, visit) &&
           visitTable(config.echoAreas, AreaTable::echo, visit) &&
           visitTable(config.localAreas, AreaTable::local, visit);
}

void printAreaWarnings(std::string_view tool, const Area& area,
                       const std::vector<std::string>& reasons, std::FILE* warnings) {
    for (const std::string& reason : reasons) {
        // tool need not end in a NUL, so its length is passed along; an area without a name prints
        // an empty one.
        std::fprintf(warnings, "%.*s: area %s: %s\n", static_cast<int>(tool.size()), tool.data(),
                     area.areaName.value_or("").c_str(), reason.c_str());
    }
}

}  // namespace lantern
