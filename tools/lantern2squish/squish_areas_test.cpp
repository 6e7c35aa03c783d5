#include "tools/lantern2squish/squish_areas.h"

#include <gtest/gtest.h>

#include <memory>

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

// What writing the areas into the output "out", opened with mode, came to, done as the tool
// does it: the warnings come only once every line is in the file.
struct AreasRun {
    bool written = false;
    std::string warnings;
};

AreasRun run(platform::FileSystem& fs, const Config& config,
             platform::OpenMode mode = platform::OpenMode::append) {
    AreasRun done;
    done.warnings = testing::captured([&](std::FILE* warnings) {
        const std::unique_ptr<platform::File> output = fs.open("out", mode);
        done.written = output && writeSquishAreas(*output, config) && output->close();
        if (done.written) {
            reportJamAreas(config, warnings);
        }
    });
    return done;
}

// The line of one area and what was reported beside it.
struct Written {
    std::string line;
    std::string warnings;
    bool operator==(const Written&) const = default;
};

// The area is written as the only area of a node with the addresses of base, in the table of
// its kind.
Written written(const Config& base, const Area& area, AreaTable kind = AreaTable::echo) {
    Config config;
    config.addr = base.addr;
    switch (kind) {
        case AreaTable::net:
            config.netMailAreas = {area};
            break;
        case AreaTable::dupe:
            config.dupeArea = area;
            break;
        case AreaTable::bad:
            config.badArea = area;
            break;
        case AreaTable::echo:
            config.echoAreas = {area};
            break;
        case AreaTable::local:
            config.localAreas = {area};
            break;
    }
    platform::MemoryFileSystem fs;
    const AreasRun done = run(fs, config, platform::OpenMode::write);
    EXPECT_TRUE(done.written);
    return {fs.files["out"], done.warnings};
}

std::string lineOf(const Config& config, const Area& area, AreaTable kind = AreaTable::echo) {
    platform::MemoryFileSystem fs;
    auto output = fs.open("out", platform::OpenMode::write);
    EXPECT_TRUE(writeSquishArea(*output, config, area, kind));
    output->close();
    EXPECT_EQ(written(config, area, kind), (Written{fs.files["out"], ""}));
    return fs.files["out"];
}

Area described(Area area) {
    area.description = "Some talk";
    area.group = 'C';
    area.purge = 14;
    area.maxMsgs = 200;
    return area;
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

std::string jamWarning(const char* name) {
    return std::string("lantern2squish: area ") + name +
           ": written as a *.msg area, as a Squish area list cannot express a Jam base\n";
}

TEST(SquishArea, MessageBaseKinds) {
    const Config config = node();
    const struct {
        Area area;
        const char* line;
        std::string warnings;
    } cases[] = {
        {area("msg", "c:\\msg\\msg\\", msgBaseMsg), "EchoArea msg c:\\msg\\msg\\ -p2:123/456.0\n",
         ""},
        {area("jam", "c:\\msg\\jam", msgBaseJam), "EchoArea jam c:\\msg\\jam -p2:123/456.0\n",
         jamWarning("jam")},
        {area("odd", "c:\\msg\\odd", 3), "EchoArea odd c:\\msg\\odd -p2:123/456.0\n", ""},
        {area("sq", "c:\\msg\\sq", msgBaseSquish), "EchoArea sq c:\\msg\\sq -$ -p2:123/456.0\n",
         ""},
        {area("pass", nullptr, msgBasePassthrough), "EchoArea pass pass -0 -p2:123/456.0\n", ""},
        // A passthrough area turned into another type by -b still has no message base.
        {area("turned", nullptr, msgBaseSquish), "EchoArea turned turned -0 -p2:123/456.0\n", ""},
        {area("turned.jam", nullptr, msgBaseJam),
         "EchoArea turned.jam turned.jam -0 -p2:123/456.0\n", ""},
        // The "-$" options would make a Squish area of any other base, so only areas that are
        // Squish or have no base carry them.
        {described(area("msg", "c:\\msg\\msg\\", msgBaseMsg)),
         "EchoArea msg c:\\msg\\msg\\ -p2:123/456.0\n", ""},
        {described(area("jam", "c:\\msg\\jam", msgBaseJam)),
         "EchoArea jam c:\\msg\\jam -p2:123/456.0\n", jamWarning("jam")},
        {described(area("odd", "c:\\msg\\odd", 3)), "EchoArea odd c:\\msg\\odd -p2:123/456.0\n",
         ""},
        {described(area("sq", "c:\\msg\\sq", msgBaseSquish)),
         "EchoArea sq c:\\msg\\sq -$ -$n\"Some talk\" -$gC -$d14 -$m200 -p2:123/456.0\n", ""},
        {described(area("turned", nullptr, msgBaseMsg)),
         "EchoArea turned turned -0 -$n\"Some talk\" -$gC -$d14 -$m200 -p2:123/456.0\n", ""},
    };
    for (const auto& c : cases) {
        const Written result = written(config, c.area);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.warnings, c.warnings) << c.line;
    }
}

TEST(SquishArea, PassthroughKeepsItsOtherPieces) {
    const Config config = node();
    Area pass = area("pass", nullptr, msgBasePassthrough);
    pass.description = "Just passing";
    pass.group = 'B';
    pass.purge = 5;
    EXPECT_EQ(lineOf(config, pass),
              "EchoArea pass pass -0 -$n\"Just passing\" -$gB -$d5 -p2:123/456.0\n");
}

TEST(SquishArea, FirstWordOfEachKind) {
    const Config config = node();
    const Area plain = area("a", "p", msgBaseMsg);
    const Area pass = area("pass", nullptr, msgBasePassthrough);
    const struct {
        AreaTable kind;
        const char* plainLine;
        const char* passLine;
    } cases[] = {
        {AreaTable::net, "NetArea a p -p2:123/456.0\n", "NetArea pass pass -0 -p2:123/456.0\n"},
        {AreaTable::dupe, "DupeArea a p -p2:123/456.0\n", "DupeArea pass pass -0 -p2:123/456.0\n"},
        {AreaTable::bad, "BadArea a p -p2:123/456.0\n", "BadArea pass pass -0 -p2:123/456.0\n"},
        {AreaTable::echo, "EchoArea a p -p2:123/456.0\n", "EchoArea pass pass -0 -p2:123/456.0\n"},
        {AreaTable::local, "LocalArea a p -p2:123/456.0\n",
         "LocalArea pass pass -0 -p2:123/456.0\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lineOf(config, plain, c.kind), c.plainLine);
        EXPECT_EQ(lineOf(config, pass, c.kind), c.passLine);
    }
}

TEST(SquishArea, JamAreasOfEveryKindAreReported) {
    const Config config = node();
    const Area jam = area("j", "p", msgBaseJam);
    for (const AreaTable kind :
         {AreaTable::net, AreaTable::dupe, AreaTable::bad, AreaTable::local}) {
        EXPECT_EQ(written(config, jam, kind).warnings, jamWarning("j"));
    }
}

TEST(SquishArea, GroupZeroInBothFormsIsLeftOut) {
    const Config config = node();
    Area zero = area("a", "p", msgBaseSquish);
    zero.group = 0;
    EXPECT_EQ(lineOf(config, zero), "EchoArea a p -$ -p2:123/456.0\n");
    zero.group = '0';
    EXPECT_EQ(lineOf(config, zero), "EchoArea a p -$ -p2:123/456.0\n");
}

TEST(SquishArea, NumbersAreWrittenUnsigned) {
    const Config config = node();
    Area negative = area("a", "p", msgBaseSquish);
    negative.purge = -1;
    EXPECT_EQ(lineOf(config, negative), "EchoArea a p -$ -$d4294967295 -p2:123/456.0\n");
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
    const AreasRun done = run(fs, tables());
    EXPECT_TRUE(done.written);
    EXPECT_EQ(done.warnings, jamWarning("local1"));
    EXPECT_EQ(fs.files["out"],
              "; defaults\n"
              "NetArea net1 n1 -p2:123/456.0\n"
              "NetArea net2 n2 -p2:123/456.0\n"
              "DupeArea dupes d -p2:123/456.0\n"
              "BadArea bad b -p2:123/456.0\n"
              "EchoArea echo1 e1 -$ -p2:123/456.0\n"
              "EchoArea echo2 echo2 -0 -p2:123/456.0\n"
              "LocalArea local1 l1 -p2:123/456.0\n");
}

TEST(SquishAreas, OpensWithTheModeGiven) {
    platform::MemoryFileSystem fs;
    fs.files["out"] = "old\n";
    Config config = node();
    config.localAreas = {area("local1", "l1", msgBaseMsg)};
    EXPECT_TRUE(run(fs, config, platform::OpenMode::write).written);
    EXPECT_EQ(fs.files["out"], "LocalArea local1 l1 -p2:123/456.0\n");
}

TEST(SquishAreas, UndefinedDupeAndBadAreasGetNoLine) {
    Config config = tables();
    config.dupeArea = Area{};
    config.badArea = Area{};
    platform::MemoryFileSystem fs;
    run(fs, config);
    EXPECT_EQ(fs.files["out"],
              "NetArea net1 n1 -p2:123/456.0\n"
              "NetArea net2 n2 -p2:123/456.0\n"
              "EchoArea echo1 e1 -$ -p2:123/456.0\n"
              "EchoArea echo2 echo2 -0 -p2:123/456.0\n"
              "LocalArea local1 l1 -p2:123/456.0\n");
}

TEST(SquishAreas, EveryFailingCallIsReported) {
    // Warnings come only with a complete output.
    const Config config = tables();
    platform::MemoryFileSystem clean;
    EXPECT_EQ(run(clean, config).warnings, jamWarning("local1"));
    const std::string complete = clean.files["out"];
    for (std::uint64_t failing = 1;; ++failing) {
        platform::MemoryFileSystem fs;
        fs.failCall(failing);
        const AreasRun done = run(fs, config);
        if (fs.calls() < failing) {
            EXPECT_TRUE(done.written);
            EXPECT_EQ(fs.files["out"], complete);
            break;
        }
        EXPECT_FALSE(done.written) << failing;
        EXPECT_EQ(done.warnings, "") << failing;
        EXPECT_EQ(complete.compare(0, fs.files["out"].size(), fs.files["out"]), 0) << failing;
    }
}

}  // namespace
}  // namespace lantern
