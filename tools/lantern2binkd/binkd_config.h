#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "platform/file_system.h"

namespace lantern {

// What binkd is told about the hosts of a link: none (the link calls us), or to look the
// link's address up in DNS.
enum class LinkHosts { none, lookedUp };

// The binkd configuration of the node, and what it could not say.
struct BinkdConfig {
    std::string text;
    // One line each (with its line feed), for standard error.
    std::vector<std::string> warnings;
};

BinkdConfig makeBinkdConfig(const Config& config, LinkHosts hosts);

// value as one word of binkd's configuration: \, ", # and % escaped, quoted when it holds a
// blank or is empty.
std::string binkdWord(std::string_view value);

// Writes the configuration into an open output; false when the write failed.
bool writeBinkdConfig(platform::File& output, const Config& config, LinkHosts hosts);

// Writes what the configuration could not say (the same whatever the hosts of the links).
void reportBinkdWarnings(const Config& config, std::FILE* warnings);

}  // namespace lantern
