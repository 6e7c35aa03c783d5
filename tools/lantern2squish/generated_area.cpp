/*
 * Answers what a generator needs to know to write an area: whether it was defined at all and which
 * of the node's addresses goes with it.
 */
#include "tools/lantern2squish/generated_area.h"

namespace lantern {

bool isDefined(const Area& area) {
    return area.areaName.has_value();
}

const NetAddress* areaAddress(const Config& config, const Area& area) {
    // useAka has to be below config.addr.size(); 0 is the main address.
    if (area.useAka) {
        return &config.addr[*area.useAka];
    }
    return config.addr.empty() ? nullptr : &config.addr.front();
}

std::string pointAddressText(const NetAddress& address) {
    return std::to_string(address.zone) + ':' + std::to_string(address.net) + '/' +
           std::to_string(address.node) + '.' + std::to_string(address.point);
}

}  // namespace lantern
