/*
 * Loads one small configuration afresh for each fixture test and asks its lookup tables for areas,
 * links and our own addresses. The text repeats names and addresses, so an expected result shows
 * which duplicate wins and not just that something was found. Areas are compared as pointers into
 * the record, links and own addresses by their position in definition order. The last test builds
 * the tables from an empty record.
 */
#include "config/lookups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/testing.h"

namespace lantern {
namespace {

// Areas of one name in several tables, links that share an address, and our addresses.
constexpr const char* hub =
    "msgbasedir passthrough\n"
    "address 2:5020/1\n"
    "address 2:5020/1.5@fidonet\n"
    "address 2:5020/1@othernet\n"
    "link First\naka 2:5020/10@fidonet\n"
    "link Second\naka 2:5020/10@othernet\n"
    "link Third\naka 2:5020/20\n"
    "link Point\naka 2:5020/20.7\n"
    "dupearea dupes passthrough\n"
    "badarea shared passthrough\n"
    "localarea Shared passthrough\n"
    "echoarea SHARED passthrough\n"
    "echoarea Fido.Ger passthrough\n"
    "netmailarea netmail passthrough\n"
    "localarea local passthrough\n";

class Lookups : public ::testing::Test {
  protected:
    // The order of these three members matters: config refers into loaded, and lookups is built
    // from config. Members are initialized from top to bottom and destroyed in reverse, so the
    // record is there before the tables and outlives them.
    testing::Loaded loaded = testing::loadText(hub);
    const Config& config = *loaded.config;
    ConfigLookups lookups{config};
};

TEST_F(Lookups, FindAnAreaByNameInTheOrderOfTheTablesWhateverTheCaseOfAToZ) {
    // A failed load ends the test here, before the cases below index areas that would not exist.
    ASSERT_EQ(loaded.status, LoadStatus::loaded) << loaded.messages;
    struct Case {
        std::string name;
        const Area* found;
    };
    const std::vector<Case> cases = {
        {"shared", &config.echoAreas[0]},  // echo before local and bad
        {"ShArEd", &config.echoAreas[0]},
        {"fido.ger", &config.echoAreas[1]},
        {"FIDO.GER", &config.echoAreas[1]},
        {"netmail", &config.netMailAreas[0]},
        {"local", &config.localAreas[1]},
        {"dupes", &config.dupeArea},
        {"fido.ge", nullptr},
        {"fido.gerx", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookups.findArea(c.name), c.found) << c.name;
    }
}

TEST_F(Lookups, FindTheFirstLinkWithTheAddressWithOrWithoutADomain) {
    struct Case {
        std::string address;
        Index found;
    };
    // First and Second differ in their domain alone, so even the text with Second's domain finds
    // index 0. A point of 0 equals no point, while point 7 tells Point (3) from Third (2).
    const std::vector<Case> cases = {
        {"2:5020/10", 0},
        {"2:5020/10@othernet", 0},
        {"2:5020/10@fidonet", 0},
        {"2:5020/20", 2},
        {"2:5020/20.0", 2},
        {"2:5020/20.7", 3},
        {"2:5020/30", std::nullopt},
        {"no address", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookups.findLink(c.address), c.found) << c.address;
    }
    EXPECT_EQ(lookups.findLink(NetAddress{2, 5020, 20, 7, "any"}), Index{3});
    EXPECT_EQ(lookups.findLink(NetAddress{2, 5020, 21, 0, {}}), std::nullopt);
}

TEST_F(Lookups, FindTheFirstOfOurAddresses) {
    // The third address is the one written with this domain, yet the first wins because the domain
    // is not compared.
    EXPECT_EQ(lookups.findOurAka("2:5020/1@othernet"), Index{0});
    EXPECT_EQ(lookups.findOurAka("2:5020/1.5"), Index{1});
    EXPECT_EQ(lookups.findOurAka("2:5020/2"), std::nullopt);
    EXPECT_EQ(lookups.findOurAka("garbage"), std::nullopt);
    EXPECT_EQ(lookups.findOurAka(NetAddress{2, 5020, 1, 5, {}}), Index{1});
}

TEST(LookupsOfAnEmptyRecord, FindNothing) {
    const Config config;
    const ConfigLookups lookups(config);
    EXPECT_EQ(lookups.findArea("any"), nullptr);
    EXPECT_EQ(lookups.findLink("2:5020/1"), std::nullopt);
    EXPECT_EQ(lookups.findOurAka("2:5020/1"), std::nullopt);
}

}  // namespace
}  // namespace lantern
