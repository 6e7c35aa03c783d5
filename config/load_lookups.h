#pragma once

#include "config/address_index.h"
#include "config/link_area_settings.h"

namespace lantern {

// What one load keeps beside the record to find links and our own addresses by address: a
// hub's area lines name millions of links. The tables cover every link but the last, which
// the link statements can still change, and the addresses read so far.
struct LoadLookups {
    AddressIndex links;
    AddressIndex ourAkas;
    LinkAreaSettingsTable linkAreaSettings;  // the links' settings for area links, side by side
};

}  // namespace lantern
