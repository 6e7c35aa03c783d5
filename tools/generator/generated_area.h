#pragma once

// What both generators need to know about an area beyond its fields, and the order in which
// they write the areas.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"

namespace lantern {

// An area keeps no messages when it is a passthrough area, or has no file name whatever its
// type says (a passthrough area turned into another type by -b).
bool hasMessageBase(const Area& area);

// Group 0, like no group letter at all, puts the area in no group.
bool hasGroup(const Area& area);

// The address the area is written with: its own, or for an area defined before the first
// address, the node's main (first) address; nothing when the node has no address at all.
const NetAddress* areaAddress(const Config& config, const Area& area);

// zone:net/node.point, the point always written.
std::string pointAddressText(const NetAddress& address);

// The part of the configuration an area comes from; each generator words its lines by it.
enum class AreaTable { net, dupe, bad, echo, local };

using AreaVisit = std::function<bool(const Area&, AreaTable)>;

// Visits every defined area in the order of the generated lines (the netmail areas, the dupe
// area, the bad area, the echo areas, the local areas) until a visit fails; false then.
bool visitAreas(const Config& config, const AreaVisit& visit);

// Prints each reason as one warning line "TOOL: area NAME: REASON".
void printAreaWarnings(std::string_view tool, const Area& area,
                       const std::vector<std::string>& reasons, std::FILE* warnings);

}  // namespace lantern
