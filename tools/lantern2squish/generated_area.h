#pragma once

// What both generators need to know about an area beyond its fields.

#include <string>

#include "config/config.h"

namespace lantern {

// A table area always has a name; the dupe and bad area have none when the configuration
// never defined them.
bool isDefined(const Area& area);

// The address the area is written with: its own, or for an area defined before the first
// address, the node's main (first) address; nothing when the node has no address at all.
const NetAddress* areaAddress(const Config& config, const Area& area);

// zone:net/node.point, the point always written.
std::string pointAddressText(const NetAddress& address);

}  // namespace lantern
