/*
 * Checks the prefs writer by comparing its text and warnings with expected strings. The string and
 * recognition helpers are tested by themselves; the tests of whole prefs go through made(), which
 * loads a configuration text over an in-memory file system and passes it to makeCrashmailPrefs.
 * The constants node, nodePrefs and lhaWarning belong together as input, text and warning of one
 * base configuration, and the area cases build on them, so a change to one needs the matching
 * change in the others.
 */
#include "tools/lantern2crashmail/crashmail_prefs.h"

#include <gtest/gtest.h>

#include "config/testing.h"

namespace lantern {
namespace {

TEST(CrashmailStringTest, ReadsBackAsTheValue) {
    // Only the backslash and the double quote gain a backslash; signs such as ; % # and the byte
    // 0xFC pass through unchanged. The escape \xfc ends before the n because n is not a
    // hexadecimal digit.
    const struct {
        std::string_view value;
        std::string_view written;
    } cases[] = {
        {"plain", "\"plain\""},
        {"", "\"\""},
        {"Jane Doe", "\"Jane Doe\""},
        {"a\\b", "\"a\\\\b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"; % # M\xfcnchen", "\"; % # M\xfcnchen\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crashmailString(c.value), c.written) << c.value;
    }
}

TEST(RecognitionStringTest, MatchesWhatTheUnpackerMatches) {
    const struct {
        std::int32_t offset;
        std::vector<std::uint8_t> code;
        std::vector<std::uint8_t> mask;
        std::optional<std::string> recognition;
        bool inexact;
    } cases[] = {
        {0, {0x50, 0x4B, 0x03, 0x04}, {0xFF, 0xFF, 0xFF, 0xFF}, "PK$03$04", false},
        {0, {0x60, 0xEA}, {0xFF, 0xFF}, "$60$EA", false},
        {2, {0x2D, 0x6C, 0x68, 0x00}, {0xFF, 0xFF, 0xFF, 0x00}, "??$2Dlh?", false},
        {0, {0x0A}, {0x0F}, "?", true},
        {0, {0x3F, 0x24, 0x22, 0x5C}, {0xFF, 0xFF, 0xFF, 0xFF}, "$3F$24$22$5C", false},
        {-2, {0x50}, {0xFF}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        Unpacker unpacker;
        unpacker.offset = c.offset;
        unpacker.matchCode = c.code;
        unpacker.mask = c.mask;
        unpacker.codeSize = static_cast<std::int32_t>(c.code.size());
        // Reset for each case, since recognitionString does not clear it and one inexact case
        // would spoil those after it.
        bool inexact = false;
        EXPECT_EQ(recognitionString(unpacker, inexact), c.recognition);
        EXPECT_EQ(inexact, c.inexact);
    }
}

// Holds the folders that node names, and the netmail and local folders of the Areas cases.
platform::MemoryFileSystem nodeDirectories() {
    platform::MemoryFileSystem fs;
    for (const char* directory :
         {"c:\\in\\", "c:\\in\\secure\\", "c:\\tmp\\in\\", "c:\\tmp\\out\\", "c:\\out\\",
          "c:\\log\\", "c:\\dupes\\", "c:\\msg\\", "c:\\msg\\net\\", "c:\\msg\\local\\"}) {
        fs.directories.insert(directory);
    }
    return fs;
}

CrashmailPrefs made(const std::string& text) {
    platform::MemoryFileSystem fs = nodeDirectories();
    const testing::Loaded loaded = testing::loadText(text, fs);
    // A message from the loader fails the test here, so a mistake in a test's configuration is not
    // mistaken for one in the prefs.
    EXPECT_EQ(loaded.messages, "");
    // Without a configuration the prefs stay empty, and the caller's comparisons fail instead of a
    // null value being read.
    return loaded.config ? makeCrashmailPrefs(*loaded.config) : CrashmailPrefs{};
}

// Chosen so that one text reaches many branches: a sysop name with quotes, an address with and one
// without a domain, lha without an unpacker between two packers that have one, a link with both a
// password and a packet password, and a link with neither. The bad area comes last, so the Areas
// cases can add their line after it.
const std::string node =
    "msgbasedir c:\\msg\\\nsysop Jane \"JD\" Doe\naddress 2:9999/10\naddress 21:9/10@fsxnet\n"
    "inbound c:\\in\\\nprotinbound c:\\in\\secure\\\noutbound c:\\out\\\n"
    "tempinbound c:\\tmp\\in\\\ntempoutbound c:\\tmp\\out\\\nlogfiledir c:\\log\\\n"
    "dupehistorydir c:\\dupes\\\n"
    "pack zip zip -9 -j $a $f\npack lha lha a $a $f\npack arj arj a -e $a $f\n"
    "unpack \"unzip -j -o $a -d $p\" 0 504b0304\nunpack \"arj e -y $a $p\" 0 60ea\n"
    "link Hub\naka 2:9999/1\npassword hubpass\npktpwd pkt\nareafixpwd fix\npacker zip\n"
    "linkgrp A\naccessgrp A,B\n"
    "link Point\naka 2:9999/10.5\npacker lha\n"
    "badarea Bad c:\\msg\\bad -b Jam\n";

// The order is the writer's, not that of the configuration: lha moves behind arj because nothing
// recognises its bundles. INBOUND is the protected folder, and Hub's NODE line holds "pkt", the
// packet password, not "hubpass".
const std::string nodePrefs =
    "SYSOP \"Jane \\\"JD\\\" Doe\"\n"
    "LOGFILE \"/log/crashmail.log\"\n"
    "DUPEFILE \"/dupes/crashmail.dupes\" 10000\n"
    "STATSFILE \"/dupes/crashmail.stats\"\n"
    "INBOUND \"/in/secure\"\n"
    "OUTBOUND \"/out\"\n"
    "TEMPDIR \"/tmp/in\"\n"
    "CREATEPKTDIR \"/tmp/out\"\n"
    "PACKETDIR \"/out\"\n"
    "PACKER \"zip\" \"zip -9 -j %a %f\" \"unzip -j -o %a -d .\" \"PK$03$04\"\n"
    "PACKER \"arj\" \"arj a -e %a %f\" \"arj e -y %a .\" \"$60$EA\"\n"
    "PACKER \"lha\" \"lha a %a %f\" \"\" \"\"\n"
    "AKA 2:9999/10.0\n"
    "AKA 21:9/10.0\n"
    "DOMAIN \"fsxnet\"\n"
    "NODE 2:9999/1.0 \"zip\" \"pkt\"\n"
    "DEFAULTGROUP A\n"
    "AREAFIXINFO \"fix\" \"AB\" \"\" \"\"\n"
    "NODE 2:9999/10.5 \"lha\" \"\"\n"
    "AREA \"BAD\" 2:9999/10.0 JAM \"/msg/bad\"\n";

// Each configuration that starts with node gives this warning, so the Areas cases expect it beside
// their own.
const std::string lhaWarning =
    "lantern2crashmail: packer lha: no unpacker of the configuration runs a program named "
    "after it: written without an unpack command, so CrashMail cannot unpack its bundles\n";

TEST(CrashmailPrefsTest, TheNodeItsPackersAndLinks) {
    const CrashmailPrefs prefs = made(node);
    EXPECT_EQ(prefs.text, nodePrefs);
    EXPECT_EQ(prefs.warnings, std::vector<std::string>{lhaWarning});
}

TEST(CrashmailPrefsTest, Areas) {
    // Each case adds one area line to node. The expected names are in lower case although the
    // writer copies a name as it gets it: the change comes from loading the configuration.
    const struct {
        std::string areas;
        std::string lines;
        std::string warning;
    } cases[] = {
        {"netmailarea NetMail c:\\msg\\net\\ -d \"Mail for us\"\n",
         "NETMAIL \"netmail\" 2:9999/10.0 MSG \"/msg/net\"\nDESCRIPTION \"Mail for us\"\n", ""},
        {"netmailarea NetMail passthrough\n", "",
         "lantern2crashmail: netmail area netmail: CrashMail keeps no such area without a "
         "message base: left out\n"},
        {"echoarea Fido.Tech c:\\msg\\tech -b Jam -d \"Tech \\ talk\" -g a 2:9999/1 "
         "2:9999/10.5\n",
         "AREA \"fido.tech\" 2:9999/10.0 JAM \"/msg/tech\"\nEXPORT 2:9999/1.0 2:9999/10.5\n"
         "DESCRIPTION \"Tech \\\\ talk\"\nGROUP a\n",
         ""},
        {"echoarea read.only c:\\msg\\ro\\ -a 21:9/10 2:9999/1 -r 2:9999/10.5 -w\n",
         "AREA \"read.only\" 21:9/10.0 MSG \"/msg/ro\"\nEXPORT !2:9999/1.0 @2:9999/10.5\n", ""},
        {"echoarea closed passthrough 2:9999/1 -r -w\n", "AREA \"closed\" 2:9999/10.0\n",
         "lantern2crashmail: echo area closed: link Hub neither gets nor sends its mail, which "
         "CrashMail cannot say: not exported to\n"},
        {"echoarea fsx.gen passthrough -g F 2:9999/1\n",
         "AREA \"fsx.gen\" 2:9999/10.0\nEXPORT 2:9999/1.0\nGROUP F\n", ""},
        {"echoarea squish c:\\msg\\sq -b Squish\n", "AREA \"squish\" 2:9999/10.0 JAM \"/msg/sq\"\n",
         "lantern2crashmail: echo area squish: CrashMail has no Squish base: written as a JAM "
         "base at the same path\n"},
        {"echoarea numbered c:\\msg\\num -b Jam -g 1\n",
         "AREA \"numbered\" 2:9999/10.0 JAM \"/msg/num\"\n",
         "lantern2crashmail: echo area numbered: group 1 is not a CrashMail group (a letter): "
         "left out\n"},
        {"localarea Notes c:\\msg\\local\\ -d \"Notes\"\n",
         "LOCALAREA \"notes\" 2:9999/10.0 MSG \"/msg/local\"\nDESCRIPTION \"Notes\"\n", ""},
        {"dupearea Dupes c:\\msg\\dupes -b Jam\n", "",
         "lantern2crashmail: dupe area dupes: CrashMail keeps duplicates in its bad area: "
         "written as DUPEMODE BAD\n"},
    };
    for (const auto& c : cases) {
        const CrashmailPrefs prefs = made(node + c.areas);
        // Right for echo and local areas, which the writer puts after the bad area that ends
        // nodePrefs; the other kinds are corrected below.
        std::string expected = nodePrefs + c.lines;
        std::vector<std::string> warnings{lhaWarning};
        // The dupe area is handled in writeNode, before the directories and the packers, so its
        // line goes in front of INBOUND and its warning in front of the one about lha.
        if (c.areas.starts_with("dupearea")) {
            expected.insert(expected.find("INBOUND"), "DUPEMODE BAD\n");
            warnings.insert(warnings.begin(), c.warning);
        } else if (!c.warning.empty()) {
            warnings.push_back(c.warning);
        }
        // The netmail areas come before the bad area.
        if (c.areas.starts_with("netmailarea")) {
            // Starts again from nodePrefs, as c.lines was already added at the end above.
            expected = nodePrefs;
            expected.insert(expected.find("AREA \"BAD\""), c.lines);
        }
        EXPECT_EQ(prefs.text, expected) << c.areas;
        // The order counts too: the warnings of areas come after those of packers.
        EXPECT_EQ(prefs.warnings, warnings) << c.areas;
    }
}

TEST(CrashmailPrefsTest, WhatCrashmailCannotTake) {
    // The first configuration leaves out the log folder and the bad area. In the second the only
    // packer holds a %, so link Odd gets an empty packer name; its group has two letters, Zoneless
    // has no zone, and Twin repeats Odd's address.
    const struct {
        std::string config;
        std::vector<std::string> lines;  // each must be in the prefs
        std::vector<std::string> warnings;
    } cases[] = {
        {"msgbasedir passthrough\naddress 1:2/3\n",
         {"AKA 1:2/3.0\n"},
         {"lantern2crashmail: the configuration has no logfiledir: no LOGFILE line, without "
          "which CrashMail does not start\n",
          "lantern2crashmail: the configuration has no bad area: CrashMail has no BAD area for "
          "what it cannot toss\n"}},
        {"msgbasedir passthrough\nlogfiledir c:\\log\\\naddress 1:2/3\nbadarea b c:\\msg\\b\n"
         "pack odd odd -x 100% $a $f\nlink Odd\naka 1:2/4\npacker odd\nlinkgrp AB\n"
         "link Zoneless\naka 2/5\nlink Twin\naka 1:2/4\n",
         {"NODE 1:2/4.0 \"\" \"\"\n"},
         {"lantern2crashmail: packer odd: CrashMail reads % in an archiver command as its own "
          "placeholder: left out\n",
          "lantern2crashmail: link Odd: link group AB is not one CrashMail group (a letter): "
          "left out\n",
          "lantern2crashmail: link Zoneless: its address has no zone: no NODE line, and no "
          "area is exported to it\n",
          "lantern2crashmail: link Twin: an earlier link has the address 1:2/4.0: no NODE line "
          "of its own\n"}},
    };
    for (const auto& c : cases) {
        const CrashmailPrefs prefs = made(c.config);
        for (const std::string& line : c.lines) {
            // The text is searched for single lines, while the warnings below have to match in
            // full and in order.
            EXPECT_NE(prefs.text.find(line), std::string::npos) << line << prefs.text;
        }
        // Holds for both cases: the first configures no packer, and the second has its only one
        // left out.
        EXPECT_EQ(prefs.text.find("PACKER"), std::string::npos) << prefs.text;
        EXPECT_EQ(prefs.warnings, c.warnings) << c.config;
    }
}

}  // namespace
}  // namespace lantern
