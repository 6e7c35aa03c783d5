/*
 * Checks the order, the omissions and the early stop of visitAreas. tables() builds a
 * configuration of seven named areas, and visited() records each visit as text and ends the walk
 * by returning false at a given count.
 */
#include "tools/generator/generated_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/testing.h"

namespace lantern {
namespace {

Area named(const char* name) {
    Area area;
    area.areaName = testing::kept(name);
    return area;
}

Config tables() {
    Config config;
    config.netMailAreas = {named("net1"), named("net2")};
    config.dupeArea = named("dupes");
    config.badArea = named("bad");
    config.echoAreas = {named("echo1")};
    config.localAreas = {named("local1"), named("local2")};
    return config;
}

const char* tableName(AreaTable table) {
    switch (table) {
        case AreaTable::net:
            return "net";
        case AreaTable::dupe:
            return "dupe";
        case AreaTable::bad:
            return "bad";
        case AreaTable::echo:
            return "echo";
        case AreaTable::local:
            return "local";
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // when a new one is not handled.
    return "?";
}

// The areas visited as "table:name", visiting at most limit of them.
std::vector<std::string> visited(const Config& config, std::size_t limit, bool& completed) {
    std::vector<std::string> seen;
    completed = visitAreas(config, [&](const Area& area, AreaTable table) {
        seen.push_back(std::string(tableName(table)) + ':' + std::string(*area.areaName));
        // The area is recorded before the limit is tested, so limit must be at least 1: with 3,
        // the visit to dupes is recorded and returns false.
        return seen.size() < limit;
    });
    return seen;
}

TEST(VisitAreas, InTheOrderOfTheLines) {
    bool completed = false;
    EXPECT_EQ(visited(tables(), 100, completed),
              (std::vector<std::string>{"net:net1", "net:net2", "dupe:dupes", "bad:bad",
                                        "echo:echo1", "local:local1", "local:local2"}));
    EXPECT_TRUE(completed);
}

TEST(VisitAreas, UndefinedDupeAndBadAreasAreLeftOut) {
    Config config = tables();
    // A default Area has no name, which is what makes it undefined.
    config.dupeArea = Area{};
    config.badArea = Area{};
    bool completed = false;
    EXPECT_EQ(visited(config, 100, completed),
              (std::vector<std::string>{"net:net1", "net:net2", "echo:echo1", "local:local1",
                                        "local:local2"}));
    EXPECT_TRUE(completed);
}

TEST(VisitAreas, StopsAtTheFirstFailedVisit) {
    // At 7 every area has been seen, yet the walk still counts as stopped, because the last visit
    // itself returned false.
    for (std::size_t limit = 1; limit <= 7; ++limit) {
        bool completed = true;
        EXPECT_EQ(visited(tables(), limit, completed).size(), limit);
        EXPECT_FALSE(completed) << limit;
    }
}

}  // namespace
}  // namespace lantern
