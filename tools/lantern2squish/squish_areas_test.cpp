/*
 * Checks area lines byte for byte, together with the warnings that belong to them, on an in-memory
 * file system. Small helpers build areas and a node with two addresses; others write either a
 * whole configuration or a single area placed in the table of its kind, and hand back the text and
 * the warnings. Rules with many cases are tables of area, expected line and expected warnings that
 * a loop works through. The tests at the end cover the order of the tables, the open mode and a
 * failure at every file call.
 */
#include "tools/lantern2squish/squish_areas.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/testing.h"
#include "platform/memory_file_system.h"

namespace lantern {
namespace {

// The defaults keep a line short: group '0' is written as no group, and index 0 picks the node's
// first address. A null fileName leaves the area without a path and so without a message base,
// whatever type is given.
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

// The two addresses differ only in their point, so the end of the -p option, .0 or .7, shows which
// of them was taken.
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

// Append is the default mode, so what a test puts into "out" beforehand stays in front of the area
// lines.
AreasRun run(platform::FileSystem& fs, const Config& config,
             platform::OpenMode mode = platform::OpenMode::append,
             SquishListForm form = SquishListForm::extended) {
    AreasRun done;
    done.warnings = testing::captured([&](std::FILE* warnings) {
        const std::unique_ptr<platform::File> output = fs.open("out", mode);
        // The steps are joined so that the first failure ends the run with written false. A failed
        // close counts as well, since the output is complete only after it.
        done.written = output && writeSquishAreas(*output, config, form) && output->close();
        if (done.written) {
            reportSquishAreas(config, form, warnings);
        }
    });
    return done;
}

// The line of one area and what was reported beside it.
struct Written {
    std::string line;
    std::string warnings;
    // Lets a line and its warnings be compared in one expectation, so that an unexpected warning
    // fails a test about the line.
    bool operator==(const Written&) const = default;
};

// The area is written as the only area of a node with the addresses of base, in the table of
// its kind.
Written written(const Config& base, const Area& area, AreaTable kind = AreaTable::echo,
                SquishListForm form = SquishListForm::extended) {
    // Only the addresses are taken over. The dupe and bad areas of the new configuration have no
    // name and add no line of their own unless kind puts the area there.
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
    const AreasRun done = run(fs, config, platform::OpenMode::write, form);
    // This holds for an area that is left out too: having no line to write is not a failed write,
    // and the area then comes back with an empty line.
    EXPECT_TRUE(done.written);
    return {fs.files["out"], done.warnings};
}

// Writes the area twice, once directly with writeSquishArea and once as part of a whole
// configuration, and expects the same bytes from both. It also expects no warning, so an area that
// brings one, such as a Jam area with a path, has to be tested through written instead.
std::string lineOf(const Config& config, const Area& area, AreaTable kind = AreaTable::echo,
                   SquishListForm form = SquishListForm::extended) {
    platform::MemoryFileSystem fs;
    auto output = fs.open("out", platform::OpenMode::write);
    EXPECT_TRUE(writeSquishArea(*output, config, area, kind, form));
    output->close();
    // The second writing uses a file system of its own, so the two texts cannot mix.
    EXPECT_EQ(written(config, area, kind, form), (Written{fs.files["out"], ""}));
    return fs.files["out"];
}

// Sets every optional piece at once. If a line then shows none of them, the kind of message base
// has kept them out.
Area described(Area area) {
    area.description = "Some talk";
    area.group = 'C';
    area.purge = 14;
    area.maxMsgs = 200;
    return area;
}

// The form decides only about the group and the description. The numbers -$d30 and -$m500 depend
// on the message base alone and therefore stay in the line for the tosser.
TEST(SquishArea, EveryPieceInItsOrder) {
    const Config config = node();
    Area full = area("test.area", "c:\\msg\\test", msgBaseSquish);
    full.description = "Local chat";
    full.group = 'A';
    full.purge = 30;
    full.maxMsgs = 500;
    EXPECT_EQ(lineOf(config, full),
              "EchoArea test.area c:\\msg\\test -$ -$gA -$d30 -$m500 -p2:123/456.0 "
              "-$n\"Local chat\"\n");
    // For the tosser itself: neither GoldED's -$n nor its -$g.
    EXPECT_EQ(lineOf(config, full, AreaTable::echo, SquishListForm::tosser),
              "EchoArea test.area c:\\msg\\test -$ -$d30 -$m500 -p2:123/456.0\n");
}

// The wording is written out in full here, so a changed message in the generator fails the tests
// that expect it.
std::string jamWarning(const char* name) {
    return std::string("lantern2squish: area ") + name +
           ": written as a *.msg area, as a Squish area list cannot express a Jam base\n";
}

// Two things decide each row: whether the area has a path and whether its type is Squish. Without
// a path the name stands in for it and -0 follows, whatever the type. With a path, only Squish
// adds -$. A Jam area with a path differs from a *.msg area in its warning alone, and type 3 is
// written as a plain path with no warning.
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
         "EchoArea sq c:\\msg\\sq -$ -$gC -$d14 -$m200 -p2:123/456.0 -$n\"Some talk\"\n", ""},
        {described(area("turned", nullptr, msgBaseMsg)),
         "EchoArea turned turned -0 -$gC -$d14 -$m200 -p2:123/456.0 -$n\"Some talk\"\n", ""},
    };
    // These rows go through written, as lineOf would reject the ones that expect a warning.
    for (const auto& c : cases) {
        const Written result = written(config, c.area);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.warnings, c.warnings) << c.line;
    }
}

// The -0 takes the place of -$, and the other options follow as they do for a Squish area. maxMsgs
// was not set, so the line has no -$m.
TEST(SquishArea, PassthroughKeepsItsOtherPieces) {
    const Config config = node();
    Area pass = area("pass", nullptr, msgBasePassthrough);
    pass.description = "Just passing";
    pass.group = 'B';
    pass.purge = 5;
    EXPECT_EQ(lineOf(config, pass),
              "EchoArea pass pass -0 -$gB -$d5 -p2:123/456.0 -$n\"Just passing\"\n");
}

// Takes strings rather than literals, so that rows can pass tags and paths built to an exact
// length.
Area squish(const std::string& name, const std::string& path) {
    return area(name.c_str(), path.c_str(), msgBaseSquish);
}

// Name and path are fixed, so the line without its description is "EchoArea a p -$ -p2:123/456.0"
// in each row that uses this helper, and only the description makes a difference.
Area describedAs(const char* description) {
    Area result = squish("a", "p");
    result.description = testing::kept(description);
    return result;
}

Area groupedAs(char group) {
    Area result = squish("a", "p");
    result.group = group;
    return result;
}

// One warning is one full line with its newline, so the expected text for an area with several
// warnings is made by adding the results together.
std::string warning(const std::string& name, const std::string& reason) {
    return "lantern2squish: area " + name + ": " + reason + "\n";
}

// Only the description is dropped in this case: the area keeps its line, unlike a warning that
// begins with "left out:", which goes with an empty line.
std::string descriptionLeftOut(const std::string& reason) {
    return warning("a", "description left out: " + reason);
}

std::string groupLost(char group) {
    return warning("a", std::string("group ") + group +
                            " is read as no group by GoldED's reader of Squish area lists");
}

// The argument names the character and where it stands, such as "; in its name". The generator
// names the first such character it finds and looks at the name before the path, so "(a)" is
// reported for its opening parenthesis.
std::string bothCannotRead(const std::string& what) {
    return "left out: the Squish tosser and GoldED's reader of such lists cannot both read the " +
           what;
}

// A description of short words that makes the line of area "a" at path "p" size bytes long.
std::string descriptionForLineOf(std::size_t size) {
    // The fixed part, with both quotes and the newline, has 36 bytes. A line of 511 bytes thus
    // needs a description of 475 bytes and one of 512 needs 476. A size below 36 would make the
    // unsigned subtraction wrap round.
    const std::size_t rest = size - std::string("EchoArea a p -$ -p2:123/456.0 -$n\"\"\n").size();
    std::string description;
    while (description.size() < rest) {
        // Adds an x and a blank each time, or a lone x when a single byte is missing: 475 bytes
        // are 237 pairs and an x, 476 bytes are 238 pairs. Words of one letter keep clear of the
        // 64-byte limit, so that only the length of the line is tested.
        description += description.size() + 1 == rest ? "x" : "x ";
    }
    return description;
}

// One row for each way the readers of the list take a word: the Squish tosser (every word in
// a 64-byte buffer; the words of -$n"..." as links, passthrough and options; ';' as the end),
// and GoldED's reader of such lists (-0 as passthrough; \" and a final backslash; the groups it
// loses; 512 bytes of a line; no form of ; ( ' or , that the tosser reads too).
TEST(SquishArea, EveryReaderRule) {
    const std::string tag63(63, 't');
    const std::string tag64(64, 't');
    // The drive, the colon and one backslash are 3 bytes, which with 60 letters make 63, the
    // longest path word that is written.
    const std::string path63 = "c:\\" + std::string(60, 'p');
    const std::string path64 = path63 + 'p';
    // A description of one word is written as a single word with -$n and both quotes, 5 bytes more
    // than its text. So 58 bytes come to 63 and are kept, while 59 come to 64 and are left out.
    const std::string word58(58, 'w');
    const std::string word59(59, 'w');
    // Used as the second word of a description, where -$n no longer counts towards its length: the
    // escaped quote is 2 bytes, the text 61 and the closing quote 1, together 64.
    const std::string word61(61, 'w');
    // At 511 bytes the line is written whole. One byte more drops the entire area and not just its
    // description, because the length is checked after the line has been put together.
    const std::string fits = descriptionForLineOf(511);
    const std::string passes = descriptionForLineOf(512);
    const SquishListForm extended = SquishListForm::extended;
    const SquishListForm tosser = SquishListForm::tosser;
    // Where a description breaks several rules, the first check that fails gives the warning. The
    // words are checked before the search for -0, so "Call 555-0100" is reported as a link, while
    // "Room-0100" begins with a letter and gets as far as the -0 rule. Among the words the first
    // bad one is named, as 1/2 is in the row that holds it.
    const struct {
        Area area;
        SquishListForm form;
        std::string line;
        std::string warnings;
    } cases[] = {
        // 1: 63 bytes a word are safe, 64 crash the tosser.
        {squish(tag63, "p"), extended, "EchoArea " + tag63 + " p -$ -p2:123/456.0\n", ""},
        {squish(tag64, "p"), extended, "",
         warning(tag64, "left out: its tag has 64 bytes or more, which crashes the Squish tosser")},
        {squish(tag64, "p"), tosser, "",
         warning(tag64, "left out: its tag has 64 bytes or more, which crashes the Squish tosser")},
        {area(tag64.c_str(), nullptr, msgBasePassthrough), extended, "",
         warning(tag64, "left out: its tag has 64 bytes or more, which crashes the Squish tosser")},
        {squish("a", path63), extended, "EchoArea a " + path63 + " -$ -p2:123/456.0\n", ""},
        {squish("a", path64), tosser, "",
         warning("a", "left out: its path has 64 bytes or more, which crashes the Squish tosser")},
        {describedAs(word58.c_str()), extended,
         "EchoArea a p -$ -p2:123/456.0 -$n\"" + word58 + "\"\n", ""},
        {describedAs(word59.c_str()), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut("its word -$n\"" + word59 +
                            "\" has 64 bytes or more, which crashes the Squish tosser")},
        // Counted as written: the mark of the quote and the closing quote make 64 of 62 bytes.
        {describedAs(("x \"" + word61).c_str()), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut("its word \\\"" + word61 +
                            "\" has 64 bytes or more, which crashes the Squish tosser")},
        // 2: the tosser reads the words of the description as its own.
        {describedAs("Sysops of region 50"), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut("the Squish tosser would take its word 50 for a link")},
        {describedAs("News 2024-05"), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut("the Squish tosser would take its word 2024-05 for a link")},
        {describedAs("2024 news"), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut("the Squish tosser would take its word 2024 for a link")},
        {describedAs("Files .zip"), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut("the Squish tosser would take its word .zip for a link")},
        {describedAs("Tag #fido"), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut(
             "the Squish tosser would make the area passthrough for its word #fido")},
        {describedAs("Ask - anyone"), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut("the Squish tosser would take its word - for an option")},
        {describedAs("Either /or"), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut("the Squish tosser would take its word /or for an option")},
        {describedAs("Chat; no ads"), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut("the Squish tosser would end the line at its ;")},
        {describedAs("Well-known a.b 1/2 x#1 x-1"), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut("the Squish tosser would take its word 1/2 for a link")},
        {describedAs("Well-known a.b x/2 x#1 x-1"), extended,
         "EchoArea a p -$ -p2:123/456.0 -$n\"Well-known a.b x/2 x#1 x-1\"\n", ""},
        // 3: GoldED's reader takes any -0 after the path for passthrough.
        {describedAs("Room-0100"), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut(
             "GoldED's reader of Squish area lists would take its -0 for a passthrough area")},
        {describedAs("Call 555-0100"), extended, "EchoArea a p -$ -p2:123/456.0\n",
         descriptionLeftOut("the Squish tosser would take its word 555-0100 for a link")},
        // 4: quotes and a final backslash, escaped as GoldED reads them.
        {describedAs("Say \"hi there\""), extended,
         "EchoArea a p -$ -p2:123/456.0 -$n\"Say \\\"hi there\\\"\"\n", ""},
        {describedAs("Files in c:\\files\\"), extended,
         "EchoArea a p -$ -p2:123/456.0 -$n\"Files in c:\\files\\ \"\n", ""},
        // 5: groups GoldED's reader loses are written all the same, with a warning.
        {groupedAs('A'), extended, "EchoArea a p -$ -$gA -p2:123/456.0\n", ""},
        {groupedAs('q'), extended, "EchoArea a p -$ -$gq -p2:123/456.0\n", ""},
        {groupedAs('1'), extended, "EchoArea a p -$ -$g1 -p2:123/456.0\n", groupLost('1')},
        {groupedAs('9'), extended, "EchoArea a p -$ -$g9 -p2:123/456.0\n", groupLost('9')},
        {groupedAs('+'), extended, "EchoArea a p -$ -$g+ -p2:123/456.0\n", groupLost('+')},
        {groupedAs('!'), extended, "EchoArea a p -$ -$g! -p2:123/456.0\n", groupLost('!')},
        {groupedAs('\xe4'), extended, "EchoArea a p -$ -$g\xe4 -p2:123/456.0\n", groupLost('\xe4')},
        {groupedAs('1'), tosser, "EchoArea a p -$ -p2:123/456.0\n", ""},
        // 6: GoldED's reader reads 511 bytes of a line and its end.
        {describedAs(fits.c_str()), extended, "EchoArea a p -$ -p2:123/456.0 -$n\"" + fits + "\"\n",
         ""},
        {describedAs(passes.c_str()), extended, "",
         warning("a", "left out: its line would pass the 511 bytes GoldED reads of a line")},
        // 11: ; ( ' and , need quotes for GoldED's reader, which the tosser would keep.
        {squish("a;b", "p"), extended, "", warning("a;b", bothCannotRead("; in its name"))},
        {squish("(a)", "p"), extended, "", warning("(a)", bothCannotRead("( in its name"))},
        {squish("jane's", "p"), extended, "", warning("jane's", bothCannotRead("' in its name"))},
        {area("a,b", nullptr, msgBasePassthrough), extended, "",
         warning("a,b", bothCannotRead(", in its name"))},
        {squish("a", "c:\\msg;x"), extended, "", warning("a", bothCannotRead("; in its path"))},
        {squish("a", "c:\\(x)"), extended, "", warning("a", bothCannotRead("( in its path"))},
        {squish("a", "c:\\x'y"), extended, "", warning("a", bothCannotRead("' in its path"))},
        {squish("a", "c:\\x,y"), extended, "", warning("a", bothCannotRead(", in its path"))},
        // For the tosser alone only its end of the line counts.
        {squish("(a),jane's", "c:\\(x),'y"), tosser,
         "EchoArea (a),jane's c:\\(x),'y -$ -p2:123/456.0\n", ""},
        {squish("a;b", "p"), tosser, "",
         warning("a;b", "left out: the Squish tosser would end the line at the ; in its name")},
        {squish("a", "c:\\msg;x"), tosser, "",
         warning("a", "left out: the Squish tosser would end the line at the ; in its path")},
        // The tosser gets no description, so none is left out.
        {describedAs("Sysops of region 50"), tosser, "EchoArea a p -$ -p2:123/456.0\n", ""},
    };
    // Each comparison prints the other expected value when it fails. For an area that is left out
    // the expected line is empty, so the warning is what identifies the row.
    for (const auto& c : cases) {
        const Written result = written(node(), c.area, AreaTable::echo, c.form);
        EXPECT_EQ(result.line, c.line) << c.warnings;
        EXPECT_EQ(result.warnings, c.warnings) << c.line;
    }
}

TEST(SquishArea, EveryWarningOfAnAreaInTheOrderOfItsLine) {
    Area jam = area("j", "p", msgBaseJam);
    jam.group = '+';
    jam.description = "50 ways";
    // A Jam area with a path takes no Squish options, so its group and description are never
    // looked at. Neither the '+' nor the word 50 brings a warning, and the one about the Jam base
    // is all that is left.
    EXPECT_EQ(written(node(), jam).warnings, jamWarning("j"));
    Area pass = area("p", nullptr, msgBasePassthrough);
    pass.group = '+';
    pass.description = "50 ways";
    // Without a base the area takes the options, so both checks run, the group first as it stands
    // earlier in the line. The group is written in spite of its warning; the description is not.
    EXPECT_EQ(written(node(), pass),
              (Written{"EchoArea p p -0 -$g+ -p2:123/456.0\n",
                       warning("p",
                               "group + is read as no group by GoldED's reader of Squish "
                               "area lists") +
                           warning("p",
                                   "description left out: the Squish tosser would take its "
                                   "word 50 for a link")}));
}

// The table an area comes from changes the first word and nothing after it. The area with a path
// is a *.msg one because lineOf accepts no warnings, which rules out a Jam area here.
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

// Echo is missing from the list because the Jam rows of MessageBaseKinds are written as echo areas
// already.
TEST(SquishArea, JamAreasOfEveryKindAreReported) {
    const Config config = node();
    const Area jam = area("j", "p", msgBaseJam);
    for (const AreaTable kind :
         {AreaTable::net, AreaTable::dupe, AreaTable::bad, AreaTable::local}) {
        EXPECT_EQ(written(config, jam, kind).warnings, jamWarning("j"));
    }
}

// A group of byte 0 and the character '0' both count as no group, so neither may leave a -$g in
// the line.
TEST(SquishArea, GroupZeroInBothFormsIsLeftOut) {
    const Config config = node();
    Area zero = area("a", "p", msgBaseSquish);
    zero.group = 0;
    EXPECT_EQ(lineOf(config, zero), "EchoArea a p -$ -p2:123/456.0\n");
    zero.group = '0';
    EXPECT_EQ(lineOf(config, zero), "EchoArea a p -$ -p2:123/456.0\n");
}

// Only zero drops the option. A purge of -1 is converted to 32 bits unsigned before it is written,
// which gives 4294967295, that is 2 to the power of 32 less 1.
TEST(SquishArea, NumbersAreWrittenUnsigned) {
    const Config config = node();
    Area negative = area("a", "p", msgBaseSquish);
    negative.purge = -1;
    EXPECT_EQ(lineOf(config, negative), "EchoArea a p -$ -$d4294967295 -p2:123/456.0\n");
}

TEST(SquishArea, AddressOfTheArea) {
    Config config = node();
    Area point = area("a", "p", msgBaseMsg);
    // Index 1 is the second address of the node, the one with point 7.
    point.useAka = 1;
    EXPECT_EQ(lineOf(config, point), "EchoArea a p -p2:123/456.7\n");
    // Defined before any address: the node's main address.
    Area early = area("a", "p", msgBaseMsg);
    early.useAka.reset();
    EXPECT_EQ(lineOf(config, early), "EchoArea a p -p2:123/456.0\n");
    // This works only for an area without an index of its own: useAka would need an element to
    // point at. With no address to fall back on, the whole -p option is left out.
    config.addr.clear();
    EXPECT_EQ(lineOf(config, early), "EchoArea a p\n");
}

// Every table gets at least one area, each with its own name and path, so that a line in the wrong
// place or a missing one shows. local1 is the only Jam area, which makes its warning the only one
// a full run gives.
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

// The line that was in the file first has to stay in front, as a copy of the defaults would.
// local1 still gets its line; the Jam warning is in addition to it.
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

// Write mode drops the old line. startOutput asks for this mode when a previous file could not be
// deleted, and appending would then leave the old areas in the output.
TEST(SquishAreas, OpensWithTheModeGiven) {
    platform::MemoryFileSystem fs;
    fs.files["out"] = "old\n";
    Config config = node();
    config.localAreas = {area("local1", "l1", msgBaseMsg)};
    EXPECT_TRUE(run(fs, config, platform::OpenMode::write).written);
    EXPECT_EQ(fs.files["out"], "LocalArea local1 l1 -p2:123/456.0\n");
}

// An Area made by default has no name. Building a line reads the name without asking whether there
// is one, so the visit of the areas has to pass over these two before that point.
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
    // A run without failures supplies the text that the failing runs are measured against.
    platform::MemoryFileSystem clean;
    EXPECT_EQ(run(clean, config).warnings, jamWarning("local1"));
    const std::string complete = clean.files["out"];
    // Each round starts with an empty file system and makes one later call fail than the round
    // before. The loop has no limit of its own, so a change in the number of file calls needs no
    // change here.
    for (std::uint64_t failing = 1;; ++failing) {
        platform::MemoryFileSystem fs;
        fs.failCall(failing);
        const AreasRun done = run(fs, config);
        // Fewer calls than the number set to fail means that the failure never came about. By then
        // every call of a full run has failed once, and this last run must be complete.
        if (fs.calls() < failing) {
            EXPECT_TRUE(done.written);
            EXPECT_EQ(fs.files["out"], complete);
            break;
        }
        EXPECT_FALSE(done.written) << failing;
        EXPECT_EQ(done.warnings, "") << failing;
        // What did reach the file has to be an unchanged beginning of the complete text: comparing
        // its first n bytes with the n bytes written gives 0 only when they are equal. An output
        // that was never opened reads as empty here and passes as well.
        EXPECT_EQ(complete.compare(0, fs.files["out"].size(), fs.files["out"]), 0) << failing;
    }
}

}  // namespace
}  // namespace lantern
