#include "tools/lantern2squish/squish_areas.h"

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
    config.addr.push_back(NetAddress{2, 123, 456, 0, {}});
    config.addr.push_back(NetAddress{2, 123, 456, 7, {}});
    return config;
}

std::string lineOf(const Config& config, const Area& area,
                   SquishAreaKind kind = SquishAreaKind::echo) {
    platform::MemoryFileSystem fs;
    auto output = fs.open("out", platform::OpenMode::write);
    EXPECT_TRUE(writeSquishArea(*output, config, area, kind));
    output->close();
    return fs.files["out"];
}

TEST(SquishArea, EveryPieceInItsOrder) {
    const Config config = node();
    Area full = area("test.area", "c:\\msg\\test", msgBaseSquish);
    full.description = "Local chat";
    full.group = 'A';
    full.purge = 30;
    full.maxMsgs = 500;
    EXPECT_EQ(lineOf(config, full),
              "EchoArea test.area c:\\msg\\test -$ -$n\"Local chat\" -$gA -$d30 -$m500 "
              "-p2:123/456.0\n");
}

TEST(SquishArea, MessageBaseKinds) {
    const Config config = node();
    const struct {
        Area area;
        const char* line;
    } cases[] = {
        {area("msg", "c:\\msg\\msg\\", msgBaseMsg), "EchoArea msg c:\\msg\\msg\\ -p2:123/456.0\n"},
        {area("jam", "c:\\msg\\jam", msgBaseJam), "EchoArea jam c:\\msg\\jam -p2:123/456.0\n"},
        {area("odd", "c:\\msg\\odd", 3), "EchoArea odd c:\\msg\\odd -p2:123/456.0\n"},
        {area("sq", "c:\\msg\\sq", msgBaseSquish), "EchoArea sq c:\\msg\\sq -$ -p2:123/456.0\n"},
        {area("pass", nullptr, msgBasePassthrough), "EchoArea pass -0 -p2:123/456.0\n"},
        // A passthrough area turned into Squish by -b still has no message base.
        {area("turned", nullptr, msgBaseSquish), "EchoArea turned -0 -p2:123/456.0\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lineOf(config, c.area), c.line);
    }
}

TEST(SquishArea, PassthroughKeepsItsOtherPieces) {
    const Config config = node();
    Area pass = area("pass", nullptr, msgBasePassthrough);
    pass.description = "Just passing";
    pass.group = 'B';
    pass.purge = 5;
    EXPECT_EQ(lineOf(config, pass),
              "EchoArea pass -0 -$n\"Just passing\" -$gB -$d5 -p2:123/456.0\n");
}

TEST(SquishArea, FirstWordOfEachKind) {
    const Config config = node();
    const Area plain = area("a", "p", msgBaseMsg);
    EXPECT_EQ(lineOf(config, plain, SquishAreaKind::net), "NetArea a p -p2:123/456.0\n");
    EXPECT_EQ(lineOf(config, plain, SquishAreaKind::dupe), "DupeArea a p -p2:123/456.0\n");
    EXPECT_EQ(lineOf(config, plain, SquishAreaKind::bad), "BadArea a p -p2:123/456.0\n");
    EXPECT_EQ(lineOf(config, plain, SquishAreaKind::echo), "EchoArea a p -p2:123/456.0\n");
    EXPECT_EQ(lineOf(config, plain, SquishAreaKind::local), "LocalArea a p -p2:123/456.0\n");
}

TEST(SquishArea, GroupZeroInBothFormsIsLeftOut) {
    const Config config = node();
    Area zero = area("a", "p", msgBaseMsg);
    zero.group = 0;
    EXPECT_EQ(lineOf(config, zero), "EchoArea a p -p2:123/456.0\n");
    zero.group = '0';
    EXPECT_EQ(lineOf(config, zero), "EchoArea a p -p2:123/456.0\n");
}

TEST(SquishArea, NumbersAreWrittenUnsigned) {
    const Config config = node();
    Area negative = area("a", "p", msgBaseMsg);
    negative.purge = -1;
    EXPECT_EQ(lineOf(config, negative), "EchoArea a p -$d4294967295 -p2:123/456.0\n");
}

TEST(SquishArea, AddressOfTheArea) {
    Config config = node();
    Area point = area("a", "p", msgBaseMsg);
    point.useAka = 1;
    EXPECT_EQ(lineOf(config, point), "EchoArea a p -p2:123/456.7\n");
    // Defined before any address: the node's main address.
    Area early = area("a", "p", msgBaseMsg);
    early.useAka.reset();
    EXPECT_EQ(lineOf(config, early), "EchoArea a p -p2:123/456.0\n");
    config.addr.clear();
    EXPECT_EQ(lineOf(config, early), "EchoArea a p\n");
}

Config tables() {
    Config config = node();
    config.netMailAreas = {area("net1", "n1", msgBaseMsg), area("net2", "n2", msgBaseMsg)};
    config.dupeArea = area("dupes", "d", msgBaseMsg);
    config.badArea = area("bad", "b", msgBaseMsg);
    config.echoAreas = {area("echo1", "e1", msgBaseSquish),
                        area("echo2", nullptr, msgBasePassthrough)};
    config.localAreas = {area("local1", "l1", msgBaseJam)};
    return config;
}

TEST(SquishAreas, AppendsEveryAreaInTableOrder) {
    platform::MemoryFileSystem fs;
    fs.files["out"] = "; defaults\n";
    const std::string messages = testing::captured([&](std::FILE* out) {
        EXPECT_EQ(writeSquishAreas(fs, tables(), "out", platform::OpenMode::append, out), 0);
    });
    EXPECT_EQ(messages, "");
    EXPECT_EQ(fs.files["out"],
              "; defaults\n"
              "NetArea net1 n1 -p2:123/456.0\n"
              "NetArea net2 n2 -p2:123/456.0\n"
              "DupeArea dupes d -p2:123/456.0\n"
              "BadArea bad b -p2:123/456.0\n"
              "EchoArea echo1 e1 -$ -p2:123/456.0\n"
              "EchoArea echo2 -0 -p2:123/456.0\n"
              "LocalArea local1 l1 -p2:123/456.0\n");
}

TEST(SquishAreas, OpensWithTheModeGiven) {
    platform::MemoryFileSystem fs;
    fs.files["out"] = "old\n";
    Config config = node();
    config.localAreas = {area("local1", "l1", msgBaseJam)};
    testing::captured([&](std::FILE* out) {
        EXPECT_EQ(writeSquishAreas(fs, config, "out", platform::OpenMode::write, out), 0);
    });
    EXPECT_EQ(fs.files["out"], "LocalArea local1 l1 -p2:123/456.0\n");
}

TEST(SquishAreas, UndefinedDupeAndBadAreasGetNoLine) {
    Config config = tables();
    config.dupeArea = Area{};
    config.badArea = Area{};
    platform::MemoryFileSystem fs;
    testing::captured([&](std::FILE* out) {
        writeSquishAreas(fs, config, "out", platform::OpenMode::append, out);
    });
    EXPECT_EQ(fs.files["out"],
              "NetArea net1 n1 -p2:123/456.0\n"
              "NetArea net2 n2 -p2:123/456.0\n"
              "EchoArea echo1 e1 -$ -p2:123/456.0\n"
              "EchoArea echo2 -0 -p2:123/456.0\n"
              "LocalArea local1 l1 -p2:123/456.0\n");
}

TEST(SquishAreas, EveryFailingCallIsReported) {
    const Config config = tables();
    platform::MemoryFileSystem clean;
    testing::captured([&](std::FILE* out) {
        writeSquishAreas(clean, config, "out", platform::OpenMode::append, out);
    });
    const std::string complete = clean.files["out"];
    for (std::uint64_t failing = 1;; ++failing) {
        platform::MemoryFileSystem fs;
        fs.failCall(failing);
        int result = -1;
        const std::string messages = testing::captured([&](std::FILE* out) {
            result = writeSquishAreas(fs, config, "out", platform::OpenMode::append, out);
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
