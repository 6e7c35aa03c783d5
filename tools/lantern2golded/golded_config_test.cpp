#include "tools/lantern2golded/golded_config.h"

#include <gtest/gtest.h>

#include "config/testing.h"
#include "platform/memory_file_system.h"

namespace lantern {
namespace {

Area area(const char* name, const char* fileName, std::int32_t type) {
    Area result;
    result.areaName = testing::kept(name);
    if (fileName != nullptr) {
        result.fileName = testing::kept(fileName);
    }
    result.msgbType = type;
    result.group = '0';
    result.useAka = 0;
    return result;
}

Config node() {
    Config config;
    config.sysop = "Jane Doe";
    config.addr.push_back(NetAddress{1, 2, 3, 0, {}});
    config.addr.push_back(NetAddress{2, 5020, 1, 4, {}});
    return config;
}

std::string lineOf(const Config& config, const Area& area,
                   GoldedAreaKind kind = GoldedAreaKind::echo) {
    platform::MemoryFileSystem fs;
    auto output = fs.open("out", platform::OpenMode::write);
    EXPECT_TRUE(writeAreaDef(*output, config, area, kind));
    output->close();
    return fs.files["out"];
}

TEST(AreaDef, EveryPieceInItsOrder) {
    const Config config = node();
    Area echo = area("fido.ger", "c:\\msg\\ger", msgBaseSquish);
    echo.description = "German chat";
    echo.group = 'B';
    echo.useAka = 1;
    EXPECT_EQ(lineOf(config, echo),
              "areadef fido.ger \"German chat\" B echo Squish c:\\msg\\ger 2:5020/1.4\n");
}

TEST(AreaDef, WithoutDescriptionTheNameStandsTwice) {
    EXPECT_EQ(lineOf(node(), area("fido.ger", "c:\\msg\\ger", msgBaseJam)),
              "areadef fido.ger \"fido.ger\" 0 echo Jam c:\\msg\\ger 1:2/3.0\n");
}

TEST(AreaDef, KindAndMessageBaseWords) {
    const Config config = node();
    const struct {
        Area area;
        GoldedAreaKind kind;
        const char* line;
    } cases[] = {
        {area("n", "p", msgBaseMsg), GoldedAreaKind::net, "areadef n \"n\" 0 net Opus p 1:2/3.0\n"},
        {area("l", "p", msgBaseJam), GoldedAreaKind::local,
         "areadef l \"l\" 0 local Jam p 1:2/3.0\n"},
        {area("e", "p", msgBaseSquish), GoldedAreaKind::echo,
         "areadef e \"e\" 0 echo Squish p 1:2/3.0\n"},
        {area("o", "p", 3), GoldedAreaKind::echo, "areadef o \"o\" 0 echo Opus p 1:2/3.0\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lineOf(config, c.area, c.kind), c.line);
    }
}

TEST(AreaDef, GroupValueZeroIsWrittenAsTheCharacter) {
    Area zero = area("a", "p", msgBaseMsg);
    zero.group = 0;
    EXPECT_EQ(lineOf(node(), zero), "areadef a \"a\" 0 echo Opus p 1:2/3.0\n");
}

TEST(AreaDef, AddressOfTheArea) {
    Config config = node();
    Area early = area("a", "p", msgBaseMsg);
    early.useAka.reset();
    EXPECT_EQ(lineOf(config, early), "areadef a \"a\" 0 echo Opus p 1:2/3.0\n");
    config.addr.clear();
    EXPECT_EQ(lineOf(config, early), "areadef a \"a\" 0 echo Opus p\n");
}

Config tables() {
    Config config = node();
    config.netMailAreas = {area("net1", "n1", msgBaseMsg),
                           area("netpass", nullptr, msgBasePassthrough)};
    config.dupeArea = area("dupes", "d", msgBaseSquish);
    config.badArea = area("bad", "b", msgBaseJam);
    config.echoAreas = {area("echo1", "e1", msgBaseSquish),
                        area("echo2", nullptr, msgBasePassthrough),
                        area("turned", nullptr, msgBaseJam), area("echo3", "e3", msgBaseMsg)};
    config.localAreas = {area("local1", "l1", msgBaseJam)};
    return config;
}

std::string generated(const Config& config, bool areasOnly, const std::string& before = "") {
    platform::MemoryFileSystem fs;
    fs.files["out"] = before;
    const std::string messages = testing::captured([&](std::FILE* out) {
        EXPECT_EQ(writeGoldedConfig(fs, config, "out", areasOnly, platform::OpenMode::append, out),
                  0);
    });
    EXPECT_EQ(messages, "");
    return fs.files["out"];
}

constexpr const char* allAreaLines =
    "areadef net1 \"net1\" 0 net Opus n1 1:2/3.0\n"
    "areadef dupes \"dupes\" 0 local Squish d 1:2/3.0\n"
    "areadef bad \"bad\" 0 local Jam b 1:2/3.0\n"
    "areadef echo1 \"echo1\" 0 echo Squish e1 1:2/3.0\n"
    "areadef echo3 \"echo3\" 0 echo Opus e3 1:2/3.0\n"
    "areadef local1 \"local1\" 0 local Jam l1 1:2/3.0\n";

TEST(GoldedConfig, NodeLinesThenTheAreasWithAMessageBase) {
    EXPECT_EQ(generated(tables(), false, "; defaults\n"), std::string("; defaults\n"
                                                                      "username Jane Doe\n\n"
                                                                      "Address 1:2/3.0\n"
                                                                      "Address 2:5020/1.4\n"
                                                                      "\n") +
                                                              allAreaLines);
}

TEST(GoldedConfig, AreasOnly) {
    EXPECT_EQ(generated(tables(), true, "; defaults\n"),
              std::string("; defaults\n") + allAreaLines);
}

TEST(GoldedConfig, WithoutAddressesTheBlankLineFollowsAtOnce) {
    Config config;
    config.sysop = "Jane Doe";
    EXPECT_EQ(generated(config, false), "username Jane Doe\n\n\n");
}

TEST(GoldedConfig, WithoutSysopNoUserName) {
    Config config = node();
    config.sysop.reset();
    EXPECT_EQ(generated(config, false), "Address 1:2/3.0\nAddress 2:5020/1.4\n\n");
}

TEST(GoldedConfig, UndefinedDupeAndBadAreasGetNoLine) {
    Config config = tables();
    config.dupeArea = Area{};
    config.badArea = Area{};
    EXPECT_EQ(generated(config, true),
              "areadef net1 \"net1\" 0 net Opus n1 1:2/3.0\n"
              "areadef echo1 \"echo1\" 0 echo Squish e1 1:2/3.0\n"
              "areadef echo3 \"echo3\" 0 echo Opus e3 1:2/3.0\n"
              "areadef local1 \"local1\" 0 local Jam l1 1:2/3.0\n");
}

TEST(GoldedConfig, EveryFailingCallIsReported) {
    const Config config = tables();
    const std::string complete = generated(config, false);
    for (std::uint64_t failing = 1;; ++failing) {
        platform::MemoryFileSystem fs;
        fs.failCall(failing);
        int result = -1;
        const std::string messages = testing::captured([&](std::FILE* out) {
            result = writeGoldedConfig(fs, config, "out", false, platform::OpenMode::append, out);
        });
        if (fs.calls() < failing) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(fs.files["out"], complete);
            break;
        }
        EXPECT_EQ(result, 1) << failing;
        EXPECT_EQ(messages, "Could not write out\n") << failing;
        EXPECT_EQ(complete.compare(0, fs.files["out"].size(), fs.files["out"]), 0) << failing;
    }
}

}  // namespace
}  // namespace lantern
