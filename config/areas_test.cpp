#include "config/areas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <random>

#include "common/text.h"
#include "config/testing.h"
#include "config/testing_cases.h"

namespace lantern {
namespace {

// Two of our addresses and two links, Ann (index 0) and Bob (index 1), before line 8.
constexpr const char* node =
    "msgbasedir passthrough\n"
    "address 2:5020/1\n"
    "address 2:5020/2\n"
    "link Ann\n"
    "aka 2:5020/10\n"
    "link Bob\n"
    "aka 2:5020/11\n";

// The seven lines of node make the first line of lines number 8. A line added to node would shift
// it and break the expected messages and failure(), which both have that number written in.
testing::Loaded load(const std::string& lines) {
    return testing::loadText(node + lines);
}

// The messages of one failing statement on line 8.
std::string failure(int code, const std::string& line, const std::string& messages = "") {
    // For bad options and words, code is the error count of the line, but it need not equal the
    // number of messages: a line without a file name expects 2 with a single message.
    return testing::failedStatement(code, 8, line, messages);
}

// An echoarea statement, on line 8, that makes the one echo area.
using Case = testing::Case<Area>;

// Binds the shared case runner to echo areas: the first function turns a case's line into a loaded
// configuration, the second picks the area that the case's check looks at.
void runCases(const std::vector<Case>& cases) {
    testing::runCases(
        cases,
        [](const std::string& line) {
            testing::Loaded loaded = load(line + "\n");
            EXPECT_EQ(loaded.config->echoAreas.size(), 1u) << line;
            return loaded;
        },
        [](const Config& config) {
            // The EXPECT_EQ on the table size does not stop the test, so an empty table can get
            // here; null is returned then, because indexing element 0 of an empty vector is
            // undefined. The pointer leads into config's own vector and is good only while that is
            // alive and unchanged.
            return config.echoAreas.empty() ? nullptr : &config.echoAreas[0];
        });
}

// A case whose line fails with one error and these messages.
Case failing(const std::string& line, const std::string& messages,
             std::function<void(const Area&)> check = nullptr) {
    // With empty messages the line must still fail, but the option adds no text of its own, as
    // with "-$m many". A check is needed only where the area's state after the error matters.
    return testing::failingCase(8, line, messages, std::move(check));
}

TEST(AreaLine, Defaults) {
    runCases({{"echoarea Fido.Ger c:\\msg\\ger", "", [](const Area& a) {
                   EXPECT_EQ(a.areaName, "fido.ger");
                   EXPECT_EQ(a.fileName, "c:\\msg\\ger");
                   EXPECT_FALSE(a.description);
                   EXPECT_EQ(a.msgbType, msgBaseMsg);
                   EXPECT_EQ(a.useAka, 0u);
                   EXPECT_TRUE(a.areaLinks.empty());
                   EXPECT_EQ(a.purge, 0);
                   EXPECT_EQ(a.maxMsgs, 0);
                   EXPECT_EQ(a.dupeSize, 10);
                   EXPECT_EQ(a.dupeHistory, 7);
                   EXPECT_EQ(a.dupeCheck, dupeCheckOff);
                   EXPECT_EQ(a.group, '0');
                   EXPECT_EQ(a.filePerm, -1);
                   EXPECT_EQ(a.levelRead, 0);
                   // These flags are 0 or 1, so the sum is 0 only when each of them is clear. A
                   // failure here does not tell which one was set.
                   EXPECT_EQ(a.mandatory + a.keepUnread + a.killRead + a.tinySB + a.hFlag +
                                 a.noPause + a.dosFile + a.ccOff + a.keepSB,
                             0u);
                   EXPECT_FALSE(a.lArg || a.wArg || a.rArg);
               }}});
    // Statements take effect in order: the address comes after the area here, so there is no
    // address of ours yet when the echoarea line is read, and useAka must test false.
    auto beforeAnyAddress = testing::loadText("echoarea x y\naddress 2:5020/1\n");
    EXPECT_FALSE(beforeAnyAddress.config->echoAreas[0].useAka);
}

TEST(AreaLine, NamesAreLowerCasedAndPassthroughHasNoFile) {
    runCases({
        {"EchoArea SoftWare.\xC4X passThrough", "",
         [](const Area& a) {
             // Lower-casing leaves the byte 0xC4 as it is and still turns the X right after it
             // into x, so the name is treated byte by byte.
             EXPECT_EQ(a.areaName, "software.\xC4x");
             EXPECT_EQ(a.msgbType, msgBasePassthrough);
             EXPECT_FALSE(a.fileName);
         }},
        {"echoarea x Passthrough -b Squish",
         "Line 8: Logical Defect!! You could not make a Squish Area Passthrough!\n",
         [](const Area& a) {
             // The clash of passthrough with a base type is only reported, not counted as an
             // error: no failure text is expected, and the type still becomes Squish while the
             // file name stays unset.
             EXPECT_EQ(a.msgbType, msgBaseSquish);
             EXPECT_FALSE(a.fileName);
         }},
        {"echoarea x passthrough -b jam",
         "Line 8: Logical Defect!! You could not make a Jam Area Passthrough!\n",
         [](const Area& a) { EXPECT_EQ(a.msgbType, msgBaseJam); }},
        {"echoarea x passthrough -b MSG",
         "Line 8: Logical Defect!! You could not make a *.msg Area Passthrough!\n",
         [](const Area& a) { EXPECT_EQ(a.msgbType, msgBaseMsg); }},
        {"echoarea x c:\\msg\\x -b Squish -b Jam", "",
         [](const Area& a) {
             // A repeated -b is allowed and the last one wins, so Squish is replaced by Jam.
             EXPECT_EQ(a.msgbType, msgBaseJam);
             EXPECT_EQ(a.fileName, "c:\\msg\\x");
         }},
    });
}

TEST(AreaStatements, FillTheirTablesAndRecords) {
    auto loaded = load(
        "netMailarea NetMail c:\\msg\\net\n"
        "NETAREA Net2 c:\\msg\\net2\n"
        "localarea Local c:\\msg\\local\n"
        "dupearea Dupes c:\\msg\\dupes -p 5 -d \"the dupes\"\n"
        "badarea Bad c:\\msg\\bad\n"
        "dupearea Dupes2 passthrough\n"
        "echoarea Echo c:\\msg\\echo\n");
    // The assertions on status and table sizes stop the test at once, since the lines after them
    // index into the tables.
    ASSERT_EQ(loaded.status, LoadStatus::loaded);
    const Config& c = *loaded.config;
    ASSERT_EQ(c.netMailAreas.size(), 2u);
    EXPECT_EQ(c.netMailAreas[0].areaName, "netmail");
    EXPECT_EQ(c.netMailAreas[1].areaName, "net2");
    ASSERT_EQ(c.localAreas.size(), 1u);
    EXPECT_EQ(c.localAreas[0].fileName, "c:\\msg\\local");
    EXPECT_EQ(c.badArea.areaName, "bad");
    EXPECT_EQ(c.dupeArea.areaName, "dupes2");
    // The first dupearea line set purge to 5 and a description. Both must be gone after the second
    // one, which shows that the record is replaced and not merged.
    EXPECT_EQ(c.dupeArea.purge, 0);
    EXPECT_FALSE(c.dupeArea.description);
    EXPECT_EQ(c.dupeArea.msgbType, msgBasePassthrough);
    ASSERT_EQ(c.echoAreas.size(), 1u);
}

TEST(AreaStatements, MissingWords) {
    for (const std::string keyword :
         {"echoarea", "netMailarea", "netarea", "localarea", "dupearea", "BadArea"}) {
        // With nothing at all after the keyword the statement fails before an area is made: the
        // three tables stay empty and the dupe and bad records keep their unset names and zero
        // types.
        auto nothing = load(keyword + "\n");
        EXPECT_EQ(
            nothing.messages,
            failure(1, keyword, "Line 8: There are parameters missing after " + keyword + "!\n"));
        const Config& c = *nothing.config;
        EXPECT_TRUE(c.echoAreas.empty() && c.netMailAreas.empty() && c.localAreas.empty());
        EXPECT_FALSE(c.dupeArea.areaName || c.badArea.areaName);
        EXPECT_EQ(c.dupeArea.msgbType + c.badArea.msgbType, 0);

        // The comment is cut off but the two blanks before it remain, as the echoed line shows. So
        // something does follow the keyword, and the complaint is about the area name instead of
        // missing parameters.
        auto noName = load(keyword + "  # a comment\n");
        EXPECT_EQ(noName.messages,
                  failure(1, keyword + "  ",
                          "Line 8: There is a areaname missing after " + keyword + "!\n"));
        auto noFile = load(keyword + " Name\n");
        EXPECT_EQ(noFile.messages,
                  failure(2, keyword + " Name",
                          "Line 8: There is a filename missing " + keyword + "!\n"));
    }
    // A missing file name fails the line but does not undo it: the area is in the table by then
    // and keeps the name already read.
    auto kept = load("echoarea x\n");
    ASSERT_EQ(kept.config->echoAreas.size(), 1u);
    EXPECT_EQ(kept.config->echoAreas[0].areaName, "x");
}

// Comparing with 2 and 8 instead of the named constants pins the stored values, so renumbering
// msgBaseSquish or msgBaseJam fails here. An unknown type leaves the area at its default,
// msgBaseMsg.
TEST(AreaOptions, BaseType) {
    runCases({
        {"echoarea x y -b squish", "", [](const Area& a) { EXPECT_EQ(a.msgbType, 2); }},
        {"echoarea x y -B Jam", "", [](const Area& a) { EXPECT_EQ(a.msgbType, 8); }},
        failing("echoarea x y -b", "Line 8: An msgbase type is missing after -b in areaOptions!\n"),
        failing("echoarea x y -b Hudson",
                "Line 8: MsgBase type not valid after -b in areaOptions!\n",
                [](const Area& a) { EXPECT_EQ(a.msgbType, msgBaseMsg); }),
    });
}

TEST(AreaOptions, Numbers) {
    // -p takes a sign and a C-style prefix: 0x1F is 31, 010 is octal 8 and -0X10 is -16. Values
    // beyond 32 bits are clamped to the nearest limit without an error. By the same rule 09 is
    // refused below, as 9 is no octal digit.
    const std::pair<const char*, std::int32_t> purges[] = {
        {"0x1F", 31},   {"010", 8},
        {"+5", 5},      {"-5", -5},
        {"0", 0},       {"99999999999", std::numeric_limits<std::int32_t>::max()},
        {"-0X10", -16}, {"-99999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& [word, value] : purges) {
        // The init capture copies value into the lambda, because C++17 does not let a structured
        // binding be captured by its plain name.
        runCases({{std::string("echoarea x y -p ") + word, "",
                   [value = value](const Area& a) { EXPECT_EQ(a.purge, value); }}});
    }
    runCases({
        failing("echoarea x y -p 12a", "Line 8: Number is wrong after -p in areaOptions!\n"),
        failing("echoarea x y -p 09", "Line 8: Number is wrong after -p in areaOptions!\n"),
        failing("echoarea x y -p", "Line 8: Number is missing after -p in areaOptions!\n"),
        // The next word is the argument whatever it looks like.
        failing("echoarea x y -p 2:5020/10", "Line 8: Number is wrong after -p in areaOptions!\n",
                [](const Area& a) { EXPECT_TRUE(a.areaLinks.empty()); }),
        {"echoarea x y -$m 500 -dupeSize 0x20 -DUPEHISTORY 30", "",
         [](const Area& a) {
             // These three options read numbers with the hexadecimal prefix too, so 0x20 is 32,
             // but unlike -p they fail without a message. A refused number leaves the default in
             // place, such as 7 for dupeHistory.
             EXPECT_EQ(a.maxMsgs, 500);
             EXPECT_EQ(a.dupeSize, 32);
             EXPECT_EQ(a.dupeHistory, 30);
         }},
        failing("echoarea x y -$m", ""),
        failing("echoarea x y -$m many", ""),
        failing("echoarea x y -dupesize", ""),
        failing("echoarea x y -dupehistory 1w", "",
                [](const Area& a) { EXPECT_EQ(a.dupeHistory, 7); }),
    });
}

// Levels follow stricter rules than -p: digits only and always decimal. So 0010 is 10 and not
// octal 8, while +5 and 0x1 are refused and the level stays 0.
TEST(AreaOptions, Levels) {
    runCases({
        {"echoarea x y -lr 5 -LW 0010", "",
         [](const Area& a) {
             EXPECT_EQ(a.levelRead, 5);
             EXPECT_EQ(a.levelWrite, 10);
         }},
        failing("echoarea x y -lr +5", "Line 8: Number is wrong after -lr in areaOptions!\n",
                [](const Area& a) { EXPECT_EQ(a.levelRead, 0); }),
        failing("echoarea x y -lr", "Line 8: Number is missing after -lr in areaOptions!\n"),
        failing("echoarea x y -lw 0x1", "Line 8: Number is wrong after -lw in areaOptions!\n"),
        failing("echoarea x y -lw", "Line 8: Number is missing after -lw in areaOptions!\n"),
    });
}

// useAka is the position of the address among our own: 2:5020/2 is the second address in node,
// hence 1, and it is found although the word carries @fidonet. A failed -a leaves the default 0.
TEST(AreaOptions, OurAddress) {
    runCases({
        {"echoarea x y -a 2:5020/2@fidonet", "", [](const Area& a) { EXPECT_EQ(a.useAka, 1u); }},
        failing("echoarea x y -a 2:5020/3", "Line 8: 2:5020/3 not found as address.\n"),
        failing("echoarea x y -a", "Line 8: Adress is missing after -a in areaOptions!\n",
                [](const Area& a) { EXPECT_EQ(a.useAka, 0u); }),
    });
}

// -$ and -0 are accepted without a message, and none of the fields checked here belongs to them.
// -manual and -mandatory are two names for the same flag.
TEST(AreaOptions, Flags) {
    runCases({
        {"echoarea x y -tinysb -KEEPUNREAD -killread -h -nopause -dosfile -ccoff -keepsb -$ -0", "",
         [](const Area& a) {
             EXPECT_EQ(a.tinySB, 1u);
             EXPECT_EQ(a.keepUnread, 1u);
             EXPECT_EQ(a.killRead, 1u);
             EXPECT_EQ(a.hFlag, 1u);
             EXPECT_EQ(a.noPause, 1u);
             EXPECT_EQ(a.dosFile, 1u);
             EXPECT_EQ(a.ccOff, 1u);
             EXPECT_EQ(a.keepSB, 1u);
             EXPECT_EQ(a.mandatory, 0u);
         }},
        {"echoarea x y -manual", "", [](const Area& a) { EXPECT_EQ(a.mandatory, 1u); }},
        {"echoarea x y -Mandatory", "", [](const Area& a) { EXPECT_EQ(a.mandatory, 1u); }},
    });
}

TEST(AreaOptions, DupeCheck) {
    const std::pair<const char*, std::uint8_t> modes[] = {
        {"off", dupeCheckOff}, {"Move", dupeCheckMove}, {"DEL", dupeCheckDel}};
    for (const auto& [word, mode] : modes) {
        // Each line sets move first, so the case for off proves that a later option overwrites an
        // earlier one; alone it would also pass if the word were ignored, since off is the
        // default.
        runCases({{std::string("echoarea x y -dupecheck move -dupeCheck ") + word, "",
                   [mode = mode](const Area& a) { EXPECT_EQ(a.dupeCheck, mode); }}});
    }
    runCases({
        failing("echoarea x y -dupeCheck", "Line 8: Missing dupeCheck parameter!\n"),
        failing("echoarea x y -dupeCheck kill", "Line 8: Wrong dupeCheck parameter!\n"),
    });
}

// -g keeps just the first character of its word, so Beta gives group B. The argument is the next
// word even if it starts with "-": in "-r -w" the -w becomes the text of -r and is not read as an
// option.
TEST(AreaOptions, Words) {
    runCases({
        {"echoarea x y -g Beta -r rr -w ww -l ll", "",
         [](const Area& a) {
             EXPECT_EQ(a.group, 'B');
             EXPECT_EQ(a.rArg, "rr");
             EXPECT_EQ(a.wArg, "ww");
             EXPECT_EQ(a.lArg, "ll");
         }},
        {"echoarea x y -r -w", "", [](const Area& a) { EXPECT_EQ(a.rArg, "-w"); }},
        failing("echoarea x y -g", "", [](const Area& a) { EXPECT_EQ(a.group, '0'); }),
        failing("echoarea x y -r", ""),
        failing("echoarea x y -w", ""),
        failing("echoarea x y -l", ""),
    });
}

// Runs of blanks inside the quotes shrink to one while a tab is kept. A lone quote that ends the
// line gives an empty description, which is different from none. 78 letters are accepted and 80
// are refused.
TEST(AreaOptions, Description) {
    runCases({
        {"echoarea x y -d \"The  German\tarea  here\" -h", "",
         [](const Area& a) {
             EXPECT_EQ(a.description, "The German\tarea here");
             EXPECT_EQ(a.hFlag, 1u);
         }},
        {"echoarea x y -d \"", "", [](const Area& a) { EXPECT_EQ(a.description, ""); }},
        {"echoarea x y -d \"" + std::string(78, 'a') + "\"", "",
         [](const Area& a) { EXPECT_EQ(a.description, std::string(78, 'a')); }},
        failing("echoarea x y -d \"" + std::string(80, 'a') + "\"",
                "Line 8: Area description too large!\n"),
        failing("echoarea x y -d \"never closed -h", "Line 8: Error in area description!\n",
                [](const Area& a) {
                    // Without a closing quote the description takes in the rest of the line, so -h
                    // is swallowed and its flag stays clear. The description itself is left unset.
                    EXPECT_FALSE(a.description);
                    EXPECT_EQ(a.hFlag, 0u);
                }),
        failing("echoarea x y -d", "Line 8: Error in area description!\n"),
    });
}

// -fperm is read as octal: 644 is 6*64 + 4*8 + 4 = 420. Its error message shows the word and then
// the part not read: the digit 8 stops at once and is repeated, while 37777777777 (4294967295) is
// read to its end, so nothing follows the dot, and is refused all the same. A missing -fowner
// argument is reported but does not count as an error.
TEST(AreaOptions, Permissions) {
    runCases({
        {"echoarea x y -fperm 644 -fowner root", "",
         [](const Area& a) { EXPECT_EQ(a.filePerm, 420); }},
        {"echoarea x y -fowner", "Line 8: Missing ownership parameter!\n", nullptr},
        failing("echoarea x y -fperm 8", "Line 8: Error in number representation : 8 . 8!\n",
                [](const Area& a) { EXPECT_EQ(a.filePerm, -1); }),
        failing("echoarea x y -fperm 37777777777",
                "Line 8: Error in number representation : 37777777777 . !\n"),
        failing("echoarea x y -fperm", "Line 8: Missing permission parameter!\n"),
    });
}

// An echo area skips a bad word and reads on. A lone "-" is an option with an empty name, which
// matches none. 100/1 has no ':', 2/100:1 has its only '/' before the ':', and x2:5020/10 does not
// start with a digit, so none of them names a link. In the last case 12a, Foo and bar make 3
// errors, yet the -h between them still counts.
TEST(AreaLine, RejectedWordsAndUnknownOptionsDoNotStopTheLine) {
    runCases({
        failing("echoarea x y - -h", "Line 8: There is an option missing after \"-\"!\n",
                [](const Area& a) { EXPECT_EQ(a.hFlag, 1u); }),
        failing("echoarea x y -frobnicate", "Line 8: There is an option missing after \"-\"!\n"),
        failing("echoarea x y abc 2:5020/10", "Line 8: Error in areaOptions token=abc!\n",
                [](const Area& a) { EXPECT_EQ(a.areaLinks.size(), 1u); }),
        failing("echoarea x y 100/1", "Line 8: Error in areaOptions token=100/1!\n"),
        failing("echoarea x y 2/100:1", "Line 8: Error in areaOptions token=2/100:1!\n"),
        failing("echoarea x y x2:5020/10", "Line 8: Error in areaOptions token=x2:5020/10!\n"),
        {"echoarea x y -p 12a -b Foo -h bar",
         "Line 8: Number is wrong after -p in areaOptions!\n"
         "Line 8: MsgBase type not valid after -b in areaOptions!\n"
         "Line 8: Error in areaOptions token=bar!\n"
         "Error 3 (line 8): echoarea x y -p 12a -b Foo -h bar\n" +
             std::string(testing::correctErrors),
         [](const Area& a) { EXPECT_EQ(a.hFlag, 1u); }},
    });
}

TEST(AreaLinks, AddressesAddLinksInOrder) {
    runCases({
        {"echoarea x y 2:5020/11 2:5020/10.0@fidonet", "",
         [](const Area& a) {
             // Entries keep the order of the line, not that of the link table: Bob, index 1, comes
             // first. 2:5020/10.0 finds Ann's 2:5020/10, so point 0 is the same as no point.
             ASSERT_EQ(a.areaLinks.size(), 2u);
             EXPECT_EQ(a.areaLinks[0].link, 1u);
             EXPECT_EQ(a.areaLinks[1].link, 0u);
             for (const AreaLink& l : a.areaLinks) {
                 EXPECT_EQ(l.export_, 1u);
                 EXPECT_EQ(l.import_, 1u);
                 EXPECT_EQ(l.mandatory, 0u);
             }
         }},
        {"echoarea x y 2:5020/10 -r 2:5020/11 -W -mn", "",
         [](const Area& a) {
             // Options after an address belong to that link alone: -r clears import for Ann, while
             // -W and -mn clear export and set mandatory for Bob.
             ASSERT_EQ(a.areaLinks.size(), 2u);
             EXPECT_EQ(a.areaLinks[0].import_, 0u);
             EXPECT_EQ(a.areaLinks[0].export_, 1u);
             EXPECT_EQ(a.areaLinks[1].export_, 0u);
             EXPECT_EQ(a.areaLinks[1].mandatory, 1u);
             EXPECT_EQ(a.areaLinks[1].import_, 1u);
         }},
        // After the link options, words are read as usual.
        {"echoarea x y 2:5020/10 -r -h", "",
         [](const Area& a) {
             // After a link, -r means no import and takes no argument, so -h is free to be read as
             // the next word. As it is no link option, it ends the link's options and goes to the
             // area.
             EXPECT_EQ(a.areaLinks[0].import_, 0u);
             EXPECT_EQ(a.hFlag, 1u);
             EXPECT_FALSE(a.rArg);
         }},
        failing("echoarea x y 2:5020/10 -r plain", "Line 8: Error in areaOptions token=plain!\n"),
        {"echoarea x y -r plain 2:5020/10", "",
         [](const Area& a) {
             // Before any link, -r is the area's own option and takes the word plain. The link
             // that follows therefore keeps its import.
             EXPECT_EQ(a.rArg, "plain");
             EXPECT_EQ(a.areaLinks[0].import_, 1u);
         }},
        // An area option ends the link options; -r is then the area's own again.
        {"echoarea x y 2:5020/10 -mandatory -r rr", "",
         [](const Area& a) {
             EXPECT_EQ(a.mandatory, 1u);
             EXPECT_EQ(a.areaLinks[0].import_, 1u);
             EXPECT_EQ(a.rArg, "rr");
         }},
    });
}

// An address with no matching link makes readAreaLinks return false, and readOptionsAndLinks then
// returns its count plus one without reading further. So -keepsb has no effect and the first abc
// is not reported, while in the second case abc comes earlier and gives 1 + 1 = 2.
TEST(AreaLinks, AnUnknownLinkEndsTheLine) {
    runCases({
        {"echoarea x y -h 2:5020/99 -keepsb abc",
         failure(1, "echoarea x y -h 2:5020/99 -keepsb abc",
                 "Line 8: Link for this area is not found!\n"),
         [](const Area& a) {
             EXPECT_EQ(a.hFlag, 1u);
             EXPECT_EQ(a.keepSB, 0u);
         }},
        {"echoarea x y abc 2:5020/10 2:5020/99.1 def",
         failure(2, "echoarea x y abc 2:5020/10 2:5020/99.1 def",
                 "Line 8: Error in areaOptions token=abc!\n"
                 "Line 8: Link for this area is not found!\n"),
         nullptr},
    });
}

// Ann (2:5020/10) with her own settings, optionally limited to the groups of optGrp.
std::string annWith(const std::string& settings) {
    // Ann is the link last opened when settings begins, so the lines in it apply to her.
    return "link Ann\naka 2:5020/10\n" + settings;
}

TEST(AreaLinks, TheLinksOwnSettingsFollowOptGrpAndTheGroupSoFar) {
    struct GroupCase {
        std::string settings;
        std::string areaWords;
        std::uint8_t export_, import_, mandatory;
    };
    // The numbers are the expected export, import and mandatory; 1, 1, 0 is what a link gets when
    // its own settings do not apply. They apply if there is no optgrp or if it contains the area's
    // group at that moment. With "2:5020/10 -g B" the group is still the default '0', which is not
    // in AB, so import stays 1. An optgrp with an empty list matches no group.
    const GroupCase cases[] = {
        {"export off\nimport off\nmandatory on\n", "2:5020/10", 0, 0, 1},
        {"export on\nimport on\nmandatory off\n", "2:5020/10", 1, 1, 0},
        {"export off\noptgrp AB\n", "-g B 2:5020/10", 0, 1, 0},
        {"import off\noptgrp AB\n", "2:5020/10 -g B", 1, 1, 0},
        {"manual on\noptgrp AB\n", "-g C 2:5020/10", 1, 1, 0},
        {"export off\noptgrp 0\n", "2:5020/10", 0, 1, 0},
        {"export off\noptgrp  # an empty group list\n", "2:5020/10", 1, 1, 0},
        {"import off\n", "2:5020/10 -g Z", 1, 0, 0},
    };
    for (const GroupCase& c : cases) {
        // node is not used here because it already defines Ann without settings.
        auto loaded = testing::loadText("msgbasedir passthrough\n" + annWith(c.settings) +
                                        "echoarea x y " + c.areaWords + "\n");
        const std::string what = c.settings + c.areaWords;
        // at() throws when the area is missing, which fails the test instead of reading beyond an
        // empty vector.
        const Area& area = loaded.config->echoAreas.at(0);
        ASSERT_EQ(area.areaLinks.size(), 1u) << what;
        EXPECT_EQ(area.areaLinks[0].export_, c.export_) << what;
        EXPECT_EQ(area.areaLinks[0].import_, c.import_) << what;
        EXPECT_EQ(area.areaLinks[0].mandatory, c.mandatory) << what;
    }
}

TEST(AreaLinks, LaterLinkSettingsDoNotChangeEarlierAreas) {
    // The export off after the first area still belongs to Ann, as no other link was opened in
    // between. An area takes over a link's settings when its line is read, so the first keeps
    // export 1 and only the second gets 0.
    auto loaded = testing::loadText("msgbasedir passthrough\n" +
                                    annWith("echoarea x y 2:5020/10\nexport off\n") +
                                    "echoarea z y 2:5020/10\n");
    const Config& c = *loaded.config;
    EXPECT_EQ(c.echoAreas[0].areaLinks[0].export_, 1u);
    EXPECT_EQ(c.echoAreas[1].areaLinks[0].export_, 0u);
}

TEST(AreaLinks, LinkAddressWordsAreThoseThePatternsMatch) {
    const char alphabet[] = {'1', '2', ':', '/', '.', 'a', '*', '-', '@'};
    std::mt19937 random(99);
    for (int round = 0; round < 20000; ++round) {
        std::string word;
        // Lengths run from 1 to 8, so word[0] below exists. The small alphabet makes ':' and '/'
        // frequent enough for many words to match.
        for (std::size_t length = 1 + random() % 8; length > 0; --length) {
            word += alphabet[random() % std::size(alphabet)];
        }
        // matchPattern serves as the reference for the hand-written scan in isLinkAddress: both
        // must agree on every word, with the added demand that the first character is a digit.
        const bool expected = word[0] >= '0' && word[0] <= '9' &&
                              (matchPattern(word, "*:*/*") || matchPattern(word, "*:*/*.*"));
        EXPECT_EQ(isLinkAddress(word), expected) << word;
    }
}

// Lines of any length and content: every one is reported or read, none crashes.
TEST(AreaLine, AnyTextIsSafe) {
    const std::string keywords[] = {"echoarea", "dupearea", "filearea", "bbsarea",
                                    "link",     "aka",      "password", "optgrp"};
    const std::string pieces[] = {"-",   "-d", "\"", "-p",     "-b",  "-a",   "-g", "-r",
                                  "-mn", ":",  "/",  ".",      "@",   "2",    "10", "2:5020/10",
                                  "x",   " ",  "\t", "-fperm", "-lr", "\xFE", "0x", "-$m"};
    std::mt19937 random(12345);
    for (int round = 0; round < 2000; ++round) {
        std::string text = node;
        for (int lineCount = 0; lineCount < 5; ++lineCount) {
            std::string line = keywords[random() % std::size(keywords)];
            const std::size_t words = random() % 40;
            for (std::size_t i = 0; i < words; ++i) {
                line += pieces[random() % std::size(pieces)];
                // About one piece in three is joined to the next without a blank, which gives
                // words such as "-p10" as well as proper options with arguments.
                if (random() % 3 != 0) {
                    line += ' ';
                }
            }
            text += line + "\n";
        }
        auto loaded = testing::loadText(text);
        // Any status but notOpened will do, because random lines may or may not contain errors.
        // What matters is that loading returns at all.
        EXPECT_NE(loaded.status, LoadStatus::notOpened);
    }
    // The quote after -d is never closed, so the link-like word and -g become part of the
    // description and the line fails. The area is kept nevertheless, with all 100000 digits of its
    // name.
    const std::string longWord(100000, '2');
    const std::string longLine = "echoarea " + longWord + " " + longWord + " -d \"" + longWord +
                                 " " + longWord + ":1/" + longWord + " -g";
    auto loaded = load(longLine + "\n");
    EXPECT_EQ(loaded.status, LoadStatus::faulty);
    EXPECT_EQ(loaded.config->echoAreas.at(0).areaName, longWord);
}

}  // namespace
}  // namespace lantern
