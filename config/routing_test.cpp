/*
 * Feeds configuration text to a ConfigReader and checks both the record it leaves and the exact
 * messages it prints. Most tests are tables whose rows pair a statement with the expected fields
 * and messages, and each row starts from a fresh Config, so rows can't affect each other.
 * readInto() runs a sample on a record the test prepared; withLinks() supplies that record where a
 * statement needs links. Failing rows matter as much as good ones, since they fix how much of a
 * faulty statement stays in the record.
 */
#include "config/routing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/testing.h"

namespace lantern {
namespace {

// Reads text as the file "config" into a record the test prepared (links, packers), and
// returns every message, the dispatcher's summary lines included.
std::string readInto(Config& config, const std::string& text) {
    // The file system, the file and the reader are gone when this function returns, while the
    // tests inspect config afterwards. A value stored by a statement must therefore not refer to
    // the line it was read from.
    platform::MemoryFileSystem fs;
    fs.files["config"] = text;
    // The messages stream is handed to the callback, so the reader that writes to it is created
    // and used inside.
    return testing::captured([&](std::FILE* messages) {
        ConfigReader reader(messages, fs);
        const std::unique_ptr<platform::File> file = fs.open("config", platform::OpenMode::read);
        reader.readConfigFile("config", *file, config);
    });
}

// A record with the links 1:100/1 (position 0) and 2:5020/1 (position 1).
Config withLinks() {
    // The order of the addresses matters: routes and tests name these links by position, so a new
    // link belongs at the end. Statements about the last link act on position 1.
    Config config;
    for (const char* address : {"1:100/1", "2:5020/1"}) {
        Link& link = config.links.emplace_back();
        parseAddress(address, link.hisAka);
    }
    return config;
}

// One route as "flavour enc target routeVia pattern", with "-" for no target.
std::string describe(const Route& route) {
    return std::to_string(route.flavour) + " " + std::to_string(route.enc) + " " +
           (route.target ? std::to_string(*route.target) : "-") + " " +
           std::to_string(route.routeVia) + " " + route.pattern.value_or("(none)");
}

// Keeps the order of the table, so comparing the result checks the number and order of the entries
// too.
std::vector<std::string> describe(const std::vector<Route>& routes) {
    std::vector<std::string> lines;
    for (const Route& route : routes) {
        lines.push_back(describe(route));
    }
    return lines;
}

// Words of a route statement act on a current entry. Without a routeVia word, the first address
// names the target link and the later ones are patterns; after hub, host, boss or noroute, no
// target is needed and the first address is already a pattern. Each further pattern starts as a
// copy of the entry before it.
TEST(Route, CurrentEntryRule) {
    struct Case {
        const char* line;
        std::vector<std::string> routes;
        const char* messages;
    };
    const Case cases[] = {
        {"route crash 1:100/1 1:100/*", {"2 0 0 0 1:100/*"}, ""},
        {"route hub 1:100/10", {"0 0 - 2 1:100/10.0"}, ""},
        {"route direct 1:100/1 1:100/* 1:200/*", {"3 0 0 0 1:100/*", "3 0 0 0 1:200/*"}, ""},
        // hold changes the first entry before the second is copied from it.
        {"route direct 1:100/1 1:100/* hold 1:200/*", {"1 0 0 0 1:100/*", "1 0 0 0 1:200/*"}, ""},
        {"route 2:5020/1 1:100/* enc 1:200/* noenc 1:300/*",
         {"0 1 1 0 1:100/*", "0 0 1 0 1:200/*", "0 0 1 0 1:300/*"},
         ""},
        {"route crash 1:100/1", {}, ""},
        {"route crash 9:9/9 1:100/*",
         {},
         "Line 1: Link not found in Route statement!\n"
         "Line 1: Link not found in Route statement!\n"
         "Error 2 (line 1): route crash 9:9/9 1:100/*\n"},
        {"route 9:9/9 1:100/1 1:100/*",
         {"0 0 0 0 1:100/*"},
         "Line 1: Link not found in Route statement!\n"
         "Error 2 (line 1): route 9:9/9 1:100/1 1:100/*\n"},
        {"route hub 1:100/10@fidonet", {"0 0 - 2 1:100/10@fidonet.0"}, ""},
        {"route noroute 1:* no-route 2:100/1.5", {"0 0 - 4 1:*", "0 0 - 4 2:100/1.5"}, ""},
        {"route host ?:100/1 boss 3:*", {"0 0 - 3 ?:100/1.0", "0 0 - 3 3:*"}, ""},
        {"ROUTE Immediate HUB 1:100/10", {"4 0 - 2 1:100/10.0"}, ""},
        {"route 1:100/1 boss 2:*", {"0 0 0 3 2:*"}, ""},
        {"route foo 1:100/1 bar 1:100/1.5\tnormal 1:2/3",
         {"0 0 0 0 1:100/1.5", "0 0 0 0 1:2/3.0"},
         ""},
        {"route", {}, "Line 1: Parameter missing after route!\nError 1 (line 1): route\n"},
        {"route # no words",
         {},
         "Line 1: Parameter missing after route!\nError 1 (line 1): route \n"},
    };
    for (const Case& c : cases) {
        Config config = withLinks();
        // This call fills config, so it has to come before the check of the routes. The expected
        // text ends with the dispatcher's line, which gives the statement's status: 1 or 2 here.
        EXPECT_EQ(readInto(config, std::string(c.line) + "\n"), c.messages) << c.line;
        EXPECT_EQ(describe(config.routes), c.routes) << c.line;
    }
}

TEST(Route, EachKeywordFillsItsOwnTable) {
    Config config = withLinks();
    EXPECT_EQ(readInto(config,
                       "route hub 1:*\n"
                       "routefile crash 1:100/1 2:*\n"
                       "routemail hold 2:5020/1 3:*\n"
                       "route host 4:*\n"
                       "RouteMail\n"),
              "Line 5: Parameter missing after RouteMail!\nError 1 (line 5): RouteMail\n");
    EXPECT_EQ(describe(config.routes), (std::vector<std::string>{"0 0 - 2 1:*", "0 0 - 1 4:*"}));
    EXPECT_EQ(describe(config.routeFile), std::vector<std::string>{"2 0 0 0 2:*"});
    EXPECT_EQ(describe(config.routeMail), std::vector<std::string>{"1 0 1 0 3:*"});
}

// Here the target comes from link and aka statements in the same text, through a complete load,
// not from withLinks().
TEST(Route, TargetsAreLoadedLinks) {
    auto loaded = testing::loadText(
        "msgbasedir passthrough\n"
        "link Uplink\n"
        "aka 1:100/1\n"
        "route crash 1:100/1 1:100/*\n");
    // Stops the test on a failed load and shows its messages, since the routes would then prove
    // nothing.
    ASSERT_EQ(loaded.status, LoadStatus::loaded) << loaded.messages;
    EXPECT_EQ(describe(loaded.config->routes), std::vector<std::string>{"2 0 0 0 1:100/*"});
}

// The first word is the name and the rest is the call, with its inner blanks kept. A call without
// $a or $f is reported with status 2 but the packer is still added; a missing call gives status 1
// and adds nothing. The placeholders are case-sensitive, and when both are absent only $a is
// named.
TEST(Pack, Placeholders) {
    struct Case {
        const char* line;
        std::vector<std::pair<std::string, std::string>> packs;  // name and call
        const char* messages;
    };
    const Case cases[] = {
        {"pack zip zip -9 $a $f", {{"zip", "zip -9 $a $f"}}, ""},
        {"pack  arj \t arj  a $a $f ", {{"arj", "arj  a $a $f"}}, ""},
        {"pack zip zip -9 $A $f",
         {{"zip", "zip -9 $A $f"}},
         "Line 1: $a missing in pack statement pack!\nError 2 (line 1): pack zip zip -9 $A $f\n"},
        {"PACK zip zip -9 $a $F",
         {{"zip", "zip -9 $a $F"}},
         "Line 1: $f missing in pack statement PACK!\nError 2 (line 1): PACK zip zip -9 $a $F\n"},
        {"pack zip zip -9",
         {{"zip", "zip -9"}},
         "Line 1: $a missing in pack statement pack!\nError 2 (line 1): pack zip zip -9\n"},
        {"pack zip", {}, "Line 1: Parameter missing after pack!\nError 1 (line 1): pack zip\n"},
        {"pack", {}, "Line 1: Parameter missing after pack!\nError 1 (line 1): pack\n"},
    };
    for (const Case& c : cases) {
        Config config;
        EXPECT_EQ(readInto(config, std::string(c.line) + "\n"), c.messages) << c.line;
        std::vector<std::pair<std::string, std::string>> packs;
        for (const Packer& packer : config.packs) {
            // Name and call are read without a check, which relies on an entry being added only
            // once both are known.
            packs.emplace_back(*packer.name, *packer.call);
        }
        EXPECT_EQ(packs, c.packs) << c.line;
    }
}

// Writes two capital digits per byte with no separator, so the bytes 0x1F and 0x8B give "1F8B".
std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        // Two digits and the terminating zero; a byte never needs more than two hexadecimal
        // digits.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return text;
}

// The command is one word or a quoted phrase, followed by an offset and a match code in
// hexadecimal. A lone missing $a gives status 2, but reading continues, and a later fault in the
// offset or match code turns the status into 1.
TEST(Unpack, CommandOffsetAndMatchCode) {
    struct Case {
        const char* line;
        const char* call;
        std::int32_t offset;
        const char* matchCode;
        // Has one bits where the match code must agree. A ? stands for four bits that may be
        // anything and puts 0 in both code and mask: "?A" gives code 0A with mask 0F.
        const char* mask;
        std::int32_t codeSize;
        const char* messages;
    };
    // The prefix of the offset selects its base: 010 is 8, -0x10 is -16 and +0X1f is 31, while 09
    // and a bare 0x are refused. A quote that is never closed takes the whole rest of the line as
    // the command, leaving no offset. For 6g0, the bad character is reported and not the odd
    // number of digits.
    const Case cases[] = {
        {"unpack \"unzip -o $a\" 0 504b0304", "unzip -o $a", 0, "504B0304", "FFFFFFFF", 4, ""},
        {"unpack \"unzip -o $a\"\t0 504b0304", "unzip -o $a", 0, "504B0304", "FFFFFFFF", 4, ""},
        {"unpack unzip$a -0x10 1f8B??", "unzip$a", -16, "1F8B00", "FFFF00", 3, ""},
        {"unpack $a 010 ?A", "$a", 8, "0A", "0F", 1, ""},
        {"unpack $a +0X1f aBcDeF", "$a", 31, "ABCDEF", "FFFFFF", 3, ""},
        {"unpack $a 7 0?\t", "$a", 7, "00", "F0", 1, ""},
        {"unpack unarj 0x0 60EA", "unarj", 0, "60EA", "FFFF", 2,
         "Line 1: $a missing in unpack statement unpack!\n"
         "Error 2 (line 1): unpack unarj 0x0 60EA\n"},
        {"unpack unarj 2 6", "unarj", 2, "", "", 0,
         "Line 1: $a missing in unpack statement unpack!\n"
         "Line 1: matchCode must be byte-aligned in unpack statement unpack!\n"
         "Error 1 (line 1): unpack unarj 2 6\n"},
        {"unpack unarj 0 6G", "unarj", 0, "", "", 0,
         "Line 1: $a missing in unpack statement unpack!\n"
         "Line 1: matchCode can't contain G in in unpack statement unpack!\n"
         "Error 1 (line 1): unpack unarj 0 6G\n"},
        {"Unpack $a 0 6g0", "$a", 0, "", "", 0,
         "Line 1: matchCode can't contain g in in unpack statement Unpack!\n"
         "Error 1 (line 1): Unpack $a 0 6g0\n"},
        {"unpack unarj 0x", "unarj", 0, "", "", 0,
         "Line 1: $a missing in unpack statement unpack!\n"
         "Line 1: offset or match code missing in unpack statement unpack!\n"
         "Error 1 (line 1): unpack unarj 0x\n"},
        {"unpack $a 0x 00", "$a", 0, "", "", 0,
         "Line 1: Number is wrong for offset in unpack!\nError 1 (line 1): unpack $a 0x 00\n"},
        {"unpack $a 09 00", "$a", 0, "", "", 0,
         "Line 1: Number is wrong for offset in unpack!\nError 1 (line 1): unpack $a 09 00\n"},
        {"unpack \"arj e $a 0 00", "arj e $a 0 00", 0, "", "", 0,
         "Line 1: offset or match code missing in unpack statement unpack!\n"
         "Error 1 (line 1): unpack \"arj e $a 0 00\n"},
        {"unpack \"\" 0 00", "", 0, "00", "FF", 1,
         "Line 1: $a missing in unpack statement unpack!\nError 2 (line 1): unpack \"\" 0 00\n"},
    };
    for (const Case& c : cases) {
        Config config;
        EXPECT_EQ(readInto(config, std::string(c.line) + "\n"), c.messages) << c.line;
        // Even the failing rows leave an entry, holding what was read before the fault: "unpack
        // unarj 2 6" keeps its call and offset 2. The assertion also guards the index below.
        ASSERT_EQ(config.unpacks.size(), 1u) << c.line;
        const Unpacker& unpacker = config.unpacks[0];
        EXPECT_EQ(unpacker.call, c.call) << c.line;
        EXPECT_EQ(unpacker.offset, c.offset) << c.line;
        EXPECT_EQ(hex(unpacker.matchCode), c.matchCode) << c.line;
        EXPECT_EQ(hex(unpacker.mask), c.mask) << c.line;
        EXPECT_EQ(unpacker.codeSize, c.codeSize) << c.line;
    }
}

// With no command at all, no entry is added, so this case can't join the table above, which
// expects one per row.
TEST(Unpack, NothingAfterTheKeyword) {
    Config config;
    EXPECT_EQ(readInto(config, "unpack\n"),
              "Line 1: Parameter missing after unpack!\nError 1 (line 1): unpack\n");
    EXPECT_TRUE(config.unpacks.empty());
}

// The name is looked up without regard to case among the packers defined so far, and the first of
// two equal names wins. The whole rest of the line is the name, so "zip -9" does not find zip.
TEST(Packer, NamesAnEarlierPacker) {
    struct Case {
        const char* lines;
        // A position in config.packs: ARJ in the first row finds the second packer, hence 1.
        std::optional<std::size_t> packer;  // of the last link
        const char* messages;
    };
    const Case cases[] = {
        {"pack zip zip $a $f\npack arj arj $a $f\npacker ARJ\n", 1, ""},
        {"pack zip zip $a $f\npack zip pkzip $a $f\npacker zip\n", 0, ""},
        {"packer zip\npack zip zip $a $f\n", std::nullopt,
         "Line 1: Packer zip not found for packer statement!\nError 2 (line 1): packer zip\n"},
        {"pack zip zip $a $f\npacker zip -9\n", std::nullopt,
         "Line 2: Packer zip -9 not found for packer statement!\n"
         "Error 2 (line 2): packer zip -9\n"},
        {"packer\n", std::nullopt,
         "Line 1: Parameter missing after packer!\nError 1 (line 1): packer\n"},
    };
    for (const Case& c : cases) {
        Config config = withLinks();
        EXPECT_EQ(readInto(config, c.lines), c.messages) << c.lines;
        EXPECT_EQ(config.links[1].packer, c.packer) << c.lines;
        // The statement belongs to the last link, so the first one must stay without a packer.
        EXPECT_FALSE(config.links[0].packer) << c.lines;
    }
}

// The whole argument has to be a flavour word, in either case of letters, so "hold on" is unknown.
// Each keyword sets its own field, and a faulty statement leaves both at normal.
TEST(LinkFlavours, WordsAndFaults) {
    struct Case {
        const char* line;
        std::uint8_t echoMail;
        std::uint8_t fileEcho;
        const char* messages;
    };
    const Case cases[] = {
        {"echomailflavour Crash", flavourCrash, flavourNormal, ""},
        {"EchoMailFlavour immediate", flavourImmediate, flavourNormal, ""},
        {"fileechoflavour HOLD", flavourNormal, flavourHold, ""},
        {"fileechoflavour direct", flavourNormal, flavourDirect, ""},
        {"echomailflavour fast", flavourNormal, flavourNormal,
         "Line 1: Unknown echomail flavour fast!\nError 2 (line 1): echomailflavour fast\n"},
        {"fileechoflavour hold on", flavourNormal, flavourNormal,
         "Line 1: Unknown fileecho flavour hold on!\nError 2 (line 1): fileechoflavour hold on\n"},
        {"echomailflavour", flavourNormal, flavourNormal,
         "Line 1: Parameter missing after echomailflavour!\nError 1 (line 1): echomailflavour\n"},
        {"fileechoflavour", flavourNormal, flavourNormal,
         "Line 1: Parameter missing after fileechoflavour!\nError 1 (line 1): fileechoflavour\n"},
    };
    for (const Case& c : cases) {
        Config config = withLinks();
        EXPECT_EQ(readInto(config, std::string(c.line) + "\n"), c.messages) << c.line;
        EXPECT_EQ(config.links[1].echoMailFlavour, c.echoMail) << c.line;
        EXPECT_EQ(config.links[1].fileEchoFlavour, c.fileEcho) << c.line;
        // The first link must keep its flavour, as the statement applies to the last one.
        EXPECT_EQ(config.links[0].echoMailFlavour, flavourNormal) << c.line;
    }
}

// The record has no links on purpose. The missing link is reported before the argument is judged:
// crash names no packer, yet packer gives the same message as the others.
TEST(LinkStatements, NeedALink) {
    for (const char* keyword : {"packer", "echomailflavour", "FileEchoFlavour"}) {
        Config config;
        const std::string line = std::string(keyword) + " crash";
        EXPECT_EQ(readInto(config, line + "\n"),
                  "Line 1: You must define a link first before you use " + std::string(keyword) +
                      "!\nError 1 (line 1): " + line + "\n");
    }
}

}  // namespace
}  // namespace lantern
