// The configuration reader on arbitrary bytes. The input is the main file and is also found
// under the names that an "include" line of it may give, so that it can include itself, once
// or in a cycle; a few directories and a file exist for the statements that look for them.
// Every reference of the record it builds, sound or faulty, must lead into its table: the tools
// follow them without a check.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/load.h"
#include "fuzz/null_stream.h"
#include "platform/memory_file_system.h"

namespace {

constexpr const char* mainFile = "config";
constexpr const char* includedNames[] = {"self.cfg", "c:\\fido\\carbons.cfg"};
constexpr const char* directories[] = {"c:\\fido\\in", "c:\\fido\\in\\", "sub"};
constexpr const char* otherFile = "c:\\fido\\tab.chs";

using lantern::Config;
using lantern::Index;

void requireInto(const Index& reference, std::size_t tableSize) {
    if (reference && *reference >= tableSize) {
        std::abort();
    }
}

template <class AnyArea>
void checkArea(const AnyArea& area, const Config& config) {
    requireInto(area.useAka, config.addr.size());
    for (const lantern::AreaLink& link : area.areaLinks) {
        requireInto(link.link, config.links.size());
    }
}

template <class Table>
void checkAreas(const Table& areas, const Config& config) {
    for (const auto& area : areas) {
        checkArea(area, config);
    }
}

void checkRoutes(const std::vector<lantern::Route>& routes, const Config& config) {
    for (const lantern::Route& route : routes) {
        requireInto(route.target, config.links.size());
    }
}

std::size_t areaTableSize(const Config& config, lantern::AreaRef::Table table) {
    switch (table) {
        case lantern::AreaRef::Table::echoAreas:
            return config.echoAreas.size();
        case lantern::AreaRef::Table::localAreas:
            return config.localAreas.size();
        case lantern::AreaRef::Table::netMailAreas:
            return config.netMailAreas.size();
        case lantern::AreaRef::Table::badArea:
            return 1;
    }
    std::abort();
}

void checkReferences(const Config& config) {
    checkArea(config.dupeArea, config);
    checkArea(config.badArea, config);
    checkAreas(config.netMailAreas, config);
    checkAreas(config.echoAreas, config);
    checkAreas(config.localAreas, config);
    checkAreas(config.fileAreas, config);
    for (const lantern::Link& link : config.links) {
        requireInto(link.ourAka, config.addr.size());
        requireInto(link.packer, config.packs.size());
    }
    checkRoutes(config.routes, config);
    checkRoutes(config.routeFile, config);
    checkRoutes(config.routeMail, config);
    for (const lantern::CarbonRule& rule : config.carbons) {
        if (rule.area && rule.area->table != lantern::AreaRef::Table::badArea) {
            requireInto(rule.area->index, areaTableSize(config, rule.area->table));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lantern;
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::MemoryFileSystem fileSystem;
    fileSystem.files[mainFile] = text;
    for (const char* name : includedNames) {
        fileSystem.files[name] = text;
    }
    fileSystem.directories.insert(std::begin(directories), std::end(directories));
    fileSystem.files[otherFile] = "";

    LoadOptions options;
    options.messages = fuzz::nullStream();
    options.fileSystem = &fileSystem;
    LoadResult result = readConfiguration(mainFile, options);
    if (result.config) {
        checkReferences(*result.config);
        freeConfig(std::move(result.config));
    }
    return 0;
}
