/*
 * Checks the GoldED lines and the warnings beside them byte for byte, with files kept in memory.
 * Small builders make areas and nodes, which take one of two paths. lineOf calls writeAreaDef
 * directly and so skips the checks that leave areas out, while run writes a whole configuration
 * and then, if that succeeded, collects what reportAreas says. The helpers written and generated
 * are built on run. The last test makes the file system calls fail one after another.
 */
#include "tools/lantern2golded/golded_config.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/testing.h"
#include "platform/memory_file_system.h"

namespace lantern {
namespace {

// The defaults keep a line plain: group '0' is written as 0 without a warning, and useAka 0 picks
// the node's first address. A null fileName leaves the path unset, which makes an area without a
// message base whatever its type.
Area area(const char* name, const char* fileName, std::int32_t type) {
    Area result;
    // Callers pass pointers into temporary strings, so the name goes through testing::kept instead
    // of straight into the area.
    result.areaName = testing::kept(name);
    if (fileName != nullptr) {
        result.fileName = testing::kept(fileName);
    }
    result.msgbType = type;
    result.group = '0';
    result.useAka = 0;
    return result;
}

// Two addresses let a test tell which one an area took: useAka 0 gives 1:2/3.0 and useAka 1 gives
// 2:5020/1.4. A point of 0 is written out too.
Config node() {
    Config config;
    config.sysop = "Jane Doe";
    config.addr.push_back(NetAddress{1, 2, 3, 0, {}});
    config.addr.push_back(NetAddress{2, 5020, 1, 4, {}});
    return config;
}

// Writes the line without checkAreaDef, so an area that the whole configuration would leave out
// still gets its line here, and no warnings are gathered.
std::string lineOf(const Config& config, const Area& area,
                   GoldedAreaKind kind = GoldedAreaKind::echo) {
    platform::MemoryFileSystem fs;
    auto output = fs.open("out", platform::OpenMode::write);
    EXPECT_TRUE(writeAreaDef(*output, config, area, kind));
    output->close();
    return fs.files["out"];
}

// What writing into the output "out", opened with mode, came to, done as the tool does it:
// the warnings come only once every line is in the file.
struct ConfigRun {
    // Stays false when opening, writing or closing failed.
    bool written = false;
    // Empty unless written is true, since reportAreas runs only after a complete output.
    std::string warnings;
};

// The default mode appends, so text already in "out" stays ahead of the generated lines, as a copy
// of the defaults does.
ConfigRun run(platform::FileSystem& fs, const Config& config, bool areasOnly,
              platform::OpenMode mode = platform::OpenMode::append) {
    ConfigRun done;
    done.warnings = testing::captured([&](std::FILE* warnings) {
        const std::unique_ptr<platform::File> output = fs.open("out", mode);
        // The chain stops at the first failure, so an output that did not open is not
        // dereferenced. Closing is part of success: if it fails, the run counts as not written and
        // the warnings are withheld.
        done.written = output && writeGoldedConfig(*output, config, areasOnly) && output->close();
        if (done.written) {
            reportAreas(config, warnings);
        }
    });
    return done;
}

// What one area's line comes to when it is the only echo area, and what is reported beside it.
struct Written {
    // Empty when the area was left out.
    std::string line;
    std::string warnings;
};

// The area is the only echo area of a node with the addresses of base.
Written written(const Config& base, const Area& area) {
    Config config;
    config.addr = base.addr;
    // With a single area there is no earlier name to clash with, so an area can be left out here
    // only for the length of its line.
    config.echoAreas = {area};
    platform::MemoryFileSystem fs;
    // Areas only, so the output is nothing but the area's line; the sysop's name need not be
    // copied from base.
    const ConfigRun done = run(fs, config, true, platform::OpenMode::write);
    EXPECT_TRUE(done.written);
    return {fs.files["out"], done.warnings};
}

// A null description leaves it unset and the name stands in for it; an empty string is a
// description of its own and gives "" in the line.
Area named(const char* name, const char* description) {
    Area result = area(name, "p", msgBaseMsg);
    if (description != nullptr) {
        result.description = testing::kept(description);
    }
    return result;
}

// Spells out the whole line on standard error, newline included, so it has to change together with
// the wording in cutOrReplacedPieces.
std::string longWarning(const char* name) {
    return std::string("lantern2golded: area ") + name +
           ": description longer than 80 characters; GoldED shows the first 80\n";
}

std::string longNameWarning(const char* name) {
    return std::string("lantern2golded: area ") + name +
           ": name longer than 80 characters; GoldED keeps the first 80\n";
}

TEST(AreaDef, NamesAndDescriptionsAsGoldedReadsThem) {
    // 80 characters is the longest text without a warning; one more brings the warning, yet the
    // line still holds the text whole.
    const std::string eighty(80, 'x');
    const std::string longer = eighty + "y";
    const struct {
        Area area;
        std::string line;
        std::string warnings;
    } cases[] = {
        {named("a", "Blanks  and\ttabs"), "areadef a \"Blanks  and\ttabs\" 0 echo Opus p 1:2/3.0\n",
         ""},
        {named("a", "Say \"hi\""), "areadef a \"Say \\\"hi\\\"\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a", "\""), "areadef a \"\\\"\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a", "c:\\msg\\"), "areadef a \"c:\\msg\\ \" 0 echo Opus p 1:2/3.0\n", ""},
        // A backslash before a quote stays itself; only the quote is marked.
        {named("a", "a\\\"b"), "areadef a \"a\\\\\"b\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a", "\\\\"), "areadef a \"\\\\ \" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a", "back\\slash"), "areadef a \"back\\slash\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a", ""), "areadef a \"\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a;b", nullptr), "areadef \"a;b\" \"a;b\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a\"b", "Quoted"), "areadef \"a\\\"b\" \"Quoted\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a\"b", nullptr), "areadef \"a\\\"b\" \"a\\\"b\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("x;\\", nullptr), "areadef \"x;\\ \" \"x;\\ \" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a\\b", nullptr), "areadef a\\b \"a\\b\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a#b", nullptr), "areadef a#b \"a#b\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a", eighty.c_str()), "areadef a \"" + eighty + "\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a", longer.c_str()), "areadef a \"" + longer + "\" 0 echo Opus p 1:2/3.0\n",
         longWarning("a")},
        // The quote's mark is no character of the description.
        {named("a", (eighty.substr(1) + '"').c_str()),
         "areadef a \"" + eighty.substr(1) + "\\\"\" 0 echo Opus p 1:2/3.0\n", ""},
        // Without a description the name stands in, and GoldED cuts it the same way.
        {named(longer.c_str(), nullptr),
         "areadef " + longer + " \"" + longer + "\" 0 echo Opus p 1:2/3.0\n",
         longNameWarning(longer.c_str()) + longWarning(longer.c_str())},
    };
    // Each row is checked along both paths. The checks only drop an area or warn about it and do
    // not alter its text, so written and lineOf must agree.
    for (const auto& c : cases) {
        const Written result = written(node(), c.area);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.warnings, c.warnings) << c.line;
        EXPECT_EQ(lineOf(node(), c.area), c.line);
    }
}

// The general form of a warning; the reason is given without a newline, which is added here.
std::string warning(const std::string& name, const std::string& reason) {
    return "lantern2golded: area " + name + ": " + reason + "\n";
}

// The area has no description, so its name "a" appears twice in the expected line.
Area pathed(const char* path) {
    return area("a", path, msgBaseMsg);
}

// One row for each way GoldED reads a word of an areadef line: a name that starts with ( or '
// or holds , is dropped, a path is cut at ; and , (both are read whole between quotes), %NAME%
// in a path is the environment variable, 80 characters of a name are kept, 1023 bytes of a
// line are read.
TEST(AreaDef, EveryReaderRule) {
    // Both names share their first 80 characters but do not clash, because each row is written in
    // a configuration of its own.
    const std::string name80(80, 'n');
    const std::string name81 = name80 + 'x';
    // The path that makes the line of area "a" 1023 bytes long.
    const std::string path(1024 - std::string("areadef a \"a\" 0 echo Opus p 1:2/3.0\n").size(),
                           'p');
    // With a path of one letter the line is 36 bytes, newline included, so path holds 1024 - 36 =
    // 988 letters and its line has 35 + 988 = 1023 bytes, just allowed. One letter more makes
    // 1024, and the row expects no line at all.
    const struct {
        Area area;
        std::string line;
        std::string warnings;
    } cases[] = {
        // 7: names and paths that GoldED would drop or cut are quoted.
        {named("(a)", "A"), "areadef \"(a)\" \"A\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("'a'", "A"), "areadef \"'a'\" \"A\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a,b", "A"), "areadef \"a,b\" \"A\" 0 echo Opus p 1:2/3.0\n", ""},
        {named("a(b)'c", "A"), "areadef a(b)'c \"A\" 0 echo Opus p 1:2/3.0\n", ""},
        {pathed("c:\\msg;x"), "areadef a \"a\" 0 echo Opus \"c:\\msg;x\" 1:2/3.0\n", ""},
        {pathed("c:\\x,y\\"), "areadef a \"a\" 0 echo Opus \"c:\\x,y\\ \" 1:2/3.0\n", ""},
        {pathed("c:\\x\"y"), "areadef a \"a\" 0 echo Opus \"c:\\x\\\"y\" 1:2/3.0\n", ""},
        {pathed("(c)"), "areadef a \"a\" 0 echo Opus \"(c)\" 1:2/3.0\n", ""},
        {pathed("c:\\(x)'y"), "areadef a \"a\" 0 echo Opus c:\\(x)'y 1:2/3.0\n", ""},
        // 8: a % in a path is written, with a warning.
        {pathed("c:\\%HOME%\\msg"), "areadef a \"a\" 0 echo Opus c:\\%HOME%\\msg 1:2/3.0\n",
         warning("a",
                 "path holds %, and GoldED puts the environment variable NAME in place of %NAME%")},
        {pathed("c:\\100%"), "areadef a \"a\" 0 echo Opus c:\\100% 1:2/3.0\n",
         warning("a",
                 "path holds %, and GoldED puts the environment variable NAME in place of %NAME%")},
        // 9: 80 characters of a name are kept.
        {named(name80.c_str(), "A"), "areadef " + name80 + " \"A\" 0 echo Opus p 1:2/3.0\n", ""},
        {named(name81.c_str(), "A"), "areadef " + name81 + " \"A\" 0 echo Opus p 1:2/3.0\n",
         longNameWarning(name81.c_str())},
        // 10: 1023 bytes of a line, its end included, are read.
        {pathed(path.c_str()), "areadef a \"a\" 0 echo Opus " + path + " 1:2/3.0\n", ""},
        {pathed((path + 'p').c_str()), "",
         warning("a", "left out: its line would pass the 1023 bytes GoldED reads of a line")},
    };
    // lineOf is not compared here: it would write the overlong line that the checked path leaves
    // out.
    for (const auto& c : cases) {
        const Written result = written(node(), c.area);
        EXPECT_EQ(result.line, c.line) << c.warnings;
        EXPECT_EQ(result.warnings, c.warnings) << c.line;
    }
}

// Names are compared by their first 80 characters across all the tables, in the order netmail,
// echo, local. An area claims its name only when it gets a line, so neither the overlong echo area
// nor "other" without a message base blocks a later area.
TEST(AreaDef, AreasGoldedWouldTakeForAnEarlierOneAreLeftOut) {
    const std::string name80(80, 'n');
    Config config = node();
    config.netMailAreas = {area((name80 + "1").c_str(), "n1", msgBaseMsg)};
    // The path of 1100 letters alone passes the limit of 1023. The next area agrees with this one
    // in its first 80 characters, x and 79 n, and is written all the same.
    config.echoAreas = {area(("x" + name80).c_str(), std::string(1100, 'p').c_str(), msgBaseMsg),
                        area(("x" + name80 + "2").c_str(), "e2", msgBaseMsg),
                        area((name80 + "2").c_str(), "e3", msgBaseMsg),
                        area("same", "e4", msgBaseMsg), area("other", nullptr, msgBasePassthrough)};
    // "same" is already taken by an echo area, so this one is left out though it lies in another
    // table; "other" is still free.
    config.localAreas = {area("same", "l1", msgBaseSquish), area("other", "l2", msgBaseJam)};
    platform::MemoryFileSystem fs;
    const ConfigRun done = run(fs, config, true);
    EXPECT_TRUE(done.written);
    // The line that is too long for GoldED keeps no name from the areas after it.
    EXPECT_EQ(fs.files["out"], "areadef " + name80 + "1 \"" + name80 +
                                   "1\" 0 net Opus n1 1:2/3.0\n" + "areadef x" + name80 + "2 \"x" +
                                   name80 + "2\" 0 echo Opus e2 1:2/3.0\n" +
                                   "areadef same \"same\" 0 echo Opus e4 1:2/3.0\n"
                                   "areadef other \"other\" 0 local Jam l2 1:2/3.0\n");
    // The areas have no description, so a name of more than 80 characters brings two warnings, one
    // for the name and one for the description it stands in for.
    const std::string cut = ": name longer than 80 characters; GoldED keeps the first 80\n";
    // The warnings follow the order of the areas, with those on written areas and those on left
    // out areas mixed.
    EXPECT_EQ(done.warnings,
              "lantern2golded: area " + name80 + "1" + cut + "lantern2golded: area " + name80 +
                  "1: description longer than 80 characters; GoldED shows the first 80\n" +
                  warning("x" + name80,
                          "left out: its line would pass the 1023 bytes GoldED reads of a line") +
                  "lantern2golded: area x" + name80 + "2" + cut + "lantern2golded: area x" +
                  name80 + "2: description longer than 80 characters; GoldED shows the first 80\n" +
                  warning(name80 + "2", "left out: GoldED would take it for area " + name80 +
                                            "1, whose name is the same up to 80 characters") +
                  warning("same",
                          "left out: GoldED would take it for area same, whose name is "
                          "the same up to 80 characters"));
}

Area grouped(char group) {
    Area result = area("a", "p", msgBaseMsg);
    result.group = group;
    return result;
}

// The group is put in as the raw character, so a byte above 127 appears unchanged in the warning.
std::string groupWarning(char group) {
    return std::string("lantern2golded: area a: group ") + group +
           " is not a GoldED group; written as no group (0)\n";
}

// Both '0' and the value 0 mean no group and bring no warning. Other characters outside the
// letters and 1 to 9 are also written as 0, but with a warning. A small letter is shifted to its
// capital, 'z' to Z, and a digit gets a # before it.
TEST(AreaDef, GroupsAsGoldedReadsThem) {
    const struct {
        char group;
        const char* field;
        std::string warnings;
    } cases[] = {
        {'0', "0", ""},
        {0, "0", ""},
        {'A', "A", ""},
        {'Z', "Z", ""},
        {'a', "A", ""},
        {'z', "Z", ""},
        {'1', "#1", ""},
        {'9', "#9", ""},
        {'#', "0", groupWarning('#')},
        {'!', "0", groupWarning('!')},
        {'"', "0", groupWarning('"')},
        {'\xe4', "0", groupWarning('\xe4')},
    };
    for (const auto& c : cases) {
        const std::string line =
            std::string("areadef a \"a\" ") + c.field + " echo Opus p 1:2/3.0\n";
        const Written result = written(node(), grouped(c.group));
        EXPECT_EQ(result.line, line);
        EXPECT_EQ(result.warnings, c.warnings) << line;
        EXPECT_EQ(lineOf(node(), grouped(c.group)), line);
    }
}

// A description of 81 characters and a group GoldED does not know: both are reported, the
// description first, as it comes first in the line.
TEST(AreaDef, EveryWarningOfAnAreaInTheOrderOfItsLine) {
    Area both = named("a", std::string(81, 'x').c_str());
    both.group = '+';
    EXPECT_EQ(written(node(), both).warnings, longWarning("a") + groupWarning('+'));
}

// The description, group and address all differ from the builder's defaults, so a piece that was
// dropped or misplaced would show.
TEST(AreaDef, EveryPieceInItsOrder) {
    const Config config = node();
    Area echo = area("fido.ger", "c:\\msg\\ger", msgBaseSquish);
    echo.description = "German chat";
    echo.group = 'B';
    echo.useAka = 1;
    EXPECT_EQ(lineOf(config, echo),
              "areadef fido.ger \"German chat\" B echo Squish c:\\msg\\ger 2:5020/1.4\n");
}

// As a description the name is put in quotes even when, as the area's name, it needs none.
TEST(AreaDef, WithoutDescriptionTheNameStandsTwice) {
    EXPECT_EQ(lineOf(node(), area("fido.ger", "c:\\msg\\ger", msgBaseJam)),
              "areadef fido.ger \"fido.ger\" 0 echo Jam c:\\msg\\ger 1:2/3.0\n");
}

// Type 3 is neither Squish nor Jam and so falls to the default word, Opus.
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

// Written as it is, the value 0 would put a NUL byte into the line; it has to come out as the
// digit.
TEST(AreaDef, GroupValueZeroIsWrittenAsTheCharacter) {
    Area zero = area("a", "p", msgBaseMsg);
    zero.group = 0;
    EXPECT_EQ(lineOf(node(), zero), "areadef a \"a\" 0 echo Opus p 1:2/3.0\n");
}

// An area with no useAka takes the node's first address. When the node has no addresses either,
// the line ends right after the path, with no blank before the newline.
TEST(AreaDef, AddressOfTheArea) {
    Config config = node();
    Area early = area("a", "p", msgBaseMsg);
    early.useAka.reset();
    EXPECT_EQ(lineOf(config, early), "areadef a \"a\" 0 echo Opus p 1:2/3.0\n");
    config.addr.clear();
    EXPECT_EQ(lineOf(config, early), "areadef a \"a\" 0 echo Opus p\n");
}

// Fills every table and mixes in three areas without a path. "turned" has the Jam type but no
// path, which shows that the type alone does not earn a line. The names are short and distinct, so
// no warning is due.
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

// The text in before stands for the copied defaults, which the appended lines must leave in place.
// Use it only with configurations that bring no warnings, since it expects none.
std::string generated(const Config& config, bool areasOnly, const std::string& before = "") {
    platform::MemoryFileSystem fs;
    fs.files["out"] = before;
    const ConfigRun done = run(fs, config, areasOnly);
    EXPECT_TRUE(done.written);
    EXPECT_EQ(done.warnings, "");
    return fs.files["out"];
}

// The six areas of tables() that have a path, in the order netmail, dupe, bad, echo, local. The
// dupe and bad areas are written with the word local.
constexpr const char* allAreaLines =
    "areadef net1 \"net1\" 0 net Opus n1 1:2/3.0\n"
    "areadef dupes \"dupes\" 0 local Squish d 1:2/3.0\n"
    "areadef bad \"bad\" 0 local Jam b 1:2/3.0\n"
    "areadef echo1 \"echo1\" 0 echo Squish e1 1:2/3.0\n"
    "areadef echo3 \"echo3\" 0 echo Opus e3 1:2/3.0\n"
    "areadef local1 \"local1\" 0 local Jam l1 1:2/3.0\n";

// One blank line follows the user name and another closes the address list, ahead of the first
// area.
TEST(GoldedConfig, NodeLinesThenTheAreasWithAMessageBase) {
    EXPECT_EQ(generated(tables(), false, "; defaults\n"), std::string("; defaults\n"
                                                                      "username Jane Doe\n\n"
                                                                      "Address 1:2/3.0\n"
                                                                      "Address 2:5020/1.4\n"
                                                                      "\n") +
                                                              allAreaLines);
}

// The areas follow the defaults directly, without even the blank lines of the node part.
TEST(GoldedConfig, AreasOnly) {
    EXPECT_EQ(generated(tables(), true, "; defaults\n"),
              std::string("; defaults\n") + allAreaLines);
}

// The first two newlines belong to the user name; the third closes the address list, though it is
// empty.
TEST(GoldedConfig, WithoutAddressesTheBlankLineFollowsAtOnce) {
    Config config;
    config.sysop = "Jane Doe";
    EXPECT_EQ(generated(config, false), "username Jane Doe\n\n\n");
}

// The blank line after the user name goes with it, so the output starts at the first address.
TEST(GoldedConfig, WithoutSysopNoUserName) {
    Config config = node();
    config.sysop.reset();
    EXPECT_EQ(generated(config, false), "Address 1:2/3.0\nAddress 2:5020/1.4\n\n");
}

// A default Area has no path and so no message base. It has to be skipped before its line is
// built, because building reads the name and the path without asking whether they are set.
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

// Lets call 1 fail, then call 2 and so on, each time in a fresh file system, until a run needs
// fewer calls than the number set to fail.
TEST(GoldedConfig, EveryFailingCallIsReported) {
    // Warnings come only with a complete output.
    Config config = tables();
    // Gives the configuration a warning to withhold; without one, the check for empty warnings
    // after a failure would prove nothing.
    config.echoAreas.front().group = '+';
    platform::MemoryFileSystem clean;
    const ConfigRun cleanRun = run(clean, config, false);
    EXPECT_EQ(cleanRun.warnings,
              "lantern2golded: area echo1: group + is not a GoldED group; written as no group "
              "(0)\n");
    const std::string complete = clean.files["out"];
    // The loop has no upper bound and ends only by the break. If a run makes N calls, round N + 1
    // is the one in which nothing fails.
    for (std::uint64_t failing = 1;; ++failing) {
        platform::MemoryFileSystem fs;
        fs.failCall(failing);
        const ConfigRun done = run(fs, config, false);
        // The failing call was not reached, so this run must succeed and match the clean output.
        if (fs.calls() < failing) {
            EXPECT_TRUE(done.written);
            EXPECT_EQ(fs.files["out"], complete);
            break;
        }
        EXPECT_FALSE(done.written) << failing;
        EXPECT_EQ(done.warnings, "") << failing;
        // What a failed run leaves in "out" must be a beginning of the complete text; an empty
        // file passes as well.
        EXPECT_EQ(complete.compare(0, fs.files["out"].size(), fs.files["out"]), 0) << failing;
    }
}

}  // namespace
}  // namespace lantern
