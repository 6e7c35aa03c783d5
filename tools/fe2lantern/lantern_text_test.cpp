/*
 * Checks the configuration text and the warnings produced by writeLanternConfig, and the address
 * and group helpers, against exact strings. A test builds a FastEchoConfig with the small make and
 * base functions, write runs it against an in-memory file system, and the section helpers cut the
 * result down to the node blocks, area lines or carbon copies under test. Each run has its own
 * file system and warning stream, so no state passes from one run to the next. The section helpers
 * find their part by the literal headings and blank lines of the output, so a change of layout
 * affects them as well as the expected strings.
 */
#include "tools/fe2lantern/lantern_text.h"

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"
#include "platform/memory_stream.h"

namespace lantern {
namespace {

// Must match the rule line of the output character for character, since nodeSection searches for
// it.
const std::string separator(66, '#');

// What one run left behind: the file's content, the warning lines, and the return value of
// writeLanternConfig.
struct Written {
    std::string text;
    std::string warnings;
    bool written = false;
};

// failingCall counts file system calls from the first one after the open: 1 makes the first call
// of writeLanternConfig fail, 2 the second. With 0 no call is made to fail.
Written write(const FastEchoConfig& config, std::uint64_t failingCall = 0) {
    platform::MemoryFileSystem fileSystem;
    // Declared after fileSystem, so the file is destroyed before the file system it came from.
    const std::unique_ptr<platform::File> file =
        fileSystem.open("vrk_temp.cfg", platform::OpenMode::write);
    // The open has already been counted, so its calls are added to make failingCall relative to
    // the writing alone.
    fileSystem.failCall(failingCall == 0 ? 0 : fileSystem.calls() + failingCall);
    const platform::MemoryStream warnings;
    Written result;
    result.written = writeLanternConfig(config, *file, warnings.stream());
    result.warnings = warnings.text();
    // The file is still open here, so the test also relies on the text having reached the file
    // system by the time writeLanternConfig returns.
    result.text = fileSystem.files["vrk_temp.cfg"];
    return result;
}

// Returns what lies between the first start and the next end after it, without either marker. A
// missing marker comes back as a message in place of the text, so the failing comparison prints
// the reason.
std::string between(const std::string& text, const std::string& start, const std::string& end) {
    const std::size_t from = text.find(start);
    if (from == std::string::npos) {
        return "start not found: " + start;
    }
    const std::size_t to = text.find(end, from + start.size());
    if (to == std::string::npos) {
        return "end not found: " + end;
    }
    return text.substr(from + start.size(), to - from - start.size());
}

// The node blocks of the written text.
std::string nodeSection(const Written& written) {
    // The end marker takes in the empty line before the separator. The empty line that closes the
    // last node block stays in the result, which is why the expected blocks end in "\n\n".
    return between(written.text, "# Nodes\n\n", "\n" + separator + "\n# Areas\n\n");
}

// What follows the netmail area line: the area lines, an empty line, the carbon copies.
std::string afterNetmailArea(const Written& written) {
    // Matches only while header.netmailPath is empty, as baseConfig leaves it: the path would
    // stand between the space and the newline. A test that sets the path has to compare the whole
    // text instead.
    const std::string line = "NetmailArea NetmailArea \n\n";
    const std::size_t start = written.text.find(line);
    return start == std::string::npos ? "no netmail area line"
                                      : written.text.substr(start + line.size());
}

// Offset of the empty line that divides area lines from carbon copies. When rest is "X\n\nC",
// "\n\n" is found at 1 and the result is 2: areaSection takes "X\n" and carbonSection, skipping
// one more character, takes "C". With no area lines rest begins with the empty line itself, hence
// the 0.
std::size_t areaLinesEnd(const std::string& rest) {
    return rest.starts_with("\n") ? 0 : rest.find("\n\n") + 1;
}

std::string areaSection(const Written& written) {
    const std::string rest = afterNetmailArea(written);
    return rest.substr(0, areaLinesEnd(rest));
}

std::string carbonSection(const Written& written) {
    const std::string rest = afterNetmailArea(written);
    return rest.substr(areaLinesEnd(rest) + 1);
}

// The lines of text that begin with prefix.
std::string linesStartingWith(const std::string& text, const std::string& prefix) {
    // text has to be empty or end in a newline, because each step moves to one past the newline it
    // found. The lines kept retain their newline and their order.
    std::string lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start + 1);
        if (line.starts_with(prefix)) {
            lines += line;
        }
        start = end + 1;
    }
    return lines;
}

// A node that converts without warnings under baseConfig. Packer number 15, stored from bit 1
// upwards, yields no Packer line, so the config needs no packer block; the default 0 would ask for
// packer 0.
FastEchoNode makeNode(FastEchoAddress address = {1, 2, 4, 0}, std::string name = "Hub") {
    FastEchoNode node;
    node.address = address;
    node.name = std::move(name);
    node.packerBits = 15 << 1;
    return node;
}

// One area bit to set in a node record: node is the index in config.nodes, areaNumber the area's
// own number, not its position in config.areas.
struct Link {
    std::uint16_t node;
    std::uint16_t areaNumber;
};

// The config's nodes, with records of recordSize bytes and these links.
void setNodes(FastEchoConfig& config, std::vector<FastEchoNode> nodes,
              const std::vector<Link>& links, std::size_t recordSize = 128) {
    config.nodes = std::move(nodes);
    // Sized from config.nodes because the nodes parameter has already been moved from. recordSize
    // decides how many area numbers a record can hold: the tests use 263 with 128 bytes, while
    // with 96 bytes 7 still fits and 8 does not.
    AreaLinksBuilder builder(areaNumbersInNodeRecord(recordSize), config.nodes.size());
    for (const Link& link : links) {
        // The builder takes the area number first, the reverse of the field order in Link; both
        // are 16-bit, so a swap would compile.
        builder.link(link.areaNumber, link.node);
    }
    config.areaLinks = std::move(builder).build();
}

// typeBits holds two numbers. The low four bits are the message base: 1 gives no -b option, 2
// Squish, 3 Jam, 7 Passthrough. The high four bits are the kind: 0 echomail, 1 netmail, 2 local.
// So 0x23 is a local Jam area.
FastEchoArea makeArea(std::string name, std::uint16_t number, std::uint8_t typeBits) {
    FastEchoArea area;
    area.name = std::move(name);
    area.areaNumber = number;
    area.typeBits = typeBits;
    // Built from area.name, since the name parameter has been moved from by now.
    area.path = "c:\\msg\\" + area.name;
    return area;
}

// One system address, 1:2/3, and nothing else.
FastEchoConfig baseConfig() {
    FastEchoConfig config;
    config.header.formatRevision = 6;
    // Kept equal to the number of entries in akas; a larger count would add a warning about
    // missing addresses to every test.
    config.header.akaCount = 1;
    config.akas = std::vector<FastEchoAka>{{{1, 2, 3, 0}, 1}};
    return config;
}

// Leaves areaLinks as default-constructed; a test that needs links between nodes and areas goes
// through setNodes.
FastEchoConfig configWithNode(const FastEchoNode& node) {
    FastEchoConfig config = baseConfig();
    config.nodes.push_back(node);
    return config;
}

// There are no nodes here, so the area line ends without link addresses, and the area number is
// not reported as lying beyond the node records.
FastEchoConfig configWithArea(const FastEchoArea& area) {
    FastEchoConfig config = baseConfig();
    config.areas.push_back(area);
    return config;
}

TEST(LanternText, WritesTheSixSectionsOfASmallConfiguration) {
    FastEchoConfig config = baseConfig();
    FastEchoHeader& header = config.header;
    header.sysopName = "Jane Sysop";
    header.netmailPath = "c:\\fido\\netmail\\";
    header.inboundPath = "c:\\fido\\in\\";
    header.protInboundPath = "c:\\fido\\prot\\";
    header.tempInboundPath = "c:\\fido\\tmpin\\";
    header.outboundPath = "c:\\fido\\out\\";
    header.tempOutboundPath = "c:\\fido\\tmpout\\";
    header.akaCount = 3;
    // Kind 2 becomes CarbonTo, and 5 is the number of the area FIDO.TEST below, which is how its
    // CarbonArea line gets the name.
    header.carbons[2] = {2, "Jane Sysop", 5};
    // The middle entry gets no Address line and no warning, yet it still takes up an index: the
    // node's akaIndex 2 must resolve to 2:240/1.7, not to the second address written.
    config.akas =
        std::vector<FastEchoAka>{{{2, 240, 1, 0}, 2}, {{256, 1, 1, 0}, 0}, {{2, 240, 1, 7}, 2}};
    FastEchoNode node = makeNode({2, 240, 500, 0}, "Uplink");
    node.akaIndex = 2;
    // The two passwords differ only in case, so they count as equal and a single Password line
    // comes out in lower case.
    node.packetPassword = "Secret";
    node.areafixPassword = "SECRET";
    node.level = 100;
    node.group = 1;
    node.accessGroups = {0x80, 0, 0, 0};
    setNodes(config, {node}, {{0, 5}});
    FastEchoArea area = makeArea("FIDO.TEST", 5, 0x02);
    area.group = 1;
    config.areas = {area};

    const Written written = write(config);
    EXPECT_TRUE(written.written);
    EXPECT_EQ(written.warnings, "");
    // The one comparison of the whole text. It pins the order of the sections, the tabs after the
    // path keywords and the empty lines between the parts, which the section helpers used
    // elsewhere cut away.
    EXPECT_EQ(written.text,
              "# fastecho.cfg 1.46 -> vrk_temp.cfg.\n\n"
              "# Check this file, please!\n\n" +
                  separator +
                  "\n"
                  "# System\n\n"
                  "Sysop Jane Sysop\n"
                  "Address 2:240/1\n"
                  "Address 2:240/1.7\n"
                  "\n"
                  "Inbound\tc:\\fido\\in\\\n"
                  "ProtInbound\tc:\\fido\\prot\\\n"
                  "TempInbound\tc:\\fido\\tmpin\\\n"
                  "Outbound\tc:\\fido\\out\\\n"
                  "TempOutbound\tc:\\fido\\tmpout\\\n"
                  "\n" +
                  separator +
                  "\n"
                  "# Nodes\n\n"
                  "Link Uplink\n"
                  "Aka 2:240/500\n"
                  "OurAka 2:240/1.7\n"
                  "Password secret\n"
                  "Level 100\n"
                  "LinkGrp B\n"
                  "AccessGrp BCDEFGHIJKLMNOPQRSTUVWXYZ123456\n"
                  "EchomailFlavour Normal\n"
                  "\n"
                  "\n" +
                  separator +
                  "\n"
                  "# Areas\n\n"
                  "NetmailArea NetmailArea c:\\fido\\netmail\\\n\n"
                  "EchoArea FIDO.TEST c:\\msg\\FIDO.TEST -b Squish -g B -a 2:240/1 -dupeCheck move "
                  "-dupeHistory 11 2:240/500\n"
                  "\n"
                  "CarbonTo Jane Sysop\n"
                  "CarbonArea FIDO.TEST\n\n");
}

// A point of 0 is left off together with its dot. The last case holds the largest value in all
// four parts.
TEST(LanternText, AddressText) {
    EXPECT_EQ(addressText({1, 2, 3, 0}), "1:2/3");
    EXPECT_EQ(addressText({1, 2, 3, 4}), "1:2/3.4");
    EXPECT_EQ(addressText({65535, 65535, 65535, 65535}), "65535:65535/65535.65535");
}

// Covers both sides of the change from letters to numbers: 25 is still Z, 26 becomes 26 - 25 = 1.
// Values past 31 simply go on counting, up to 255 - 25 = 230.
TEST(LanternText, GroupText) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0, "A"}, {3, "D"}, {25, "Z"}, {26, "1"}, {31, "6"}, {32, "7"}, {255, "230"}};
    for (const auto& [group, text] : cases) {
        EXPECT_EQ(groupText(group), text) << int{group};
    }
}

// Groups run from the highest bit of the first byte down, and a set bit removes its group. 0x7F in
// the first byte leaves only the top bit clear, giving A; 0xFE leaves the lowest, giving H; the
// second byte starts at I. In the last byte 0x3F clears the two top bits, Y and Z, and 0xDF clears
// the third, which is group 26 and so "1".
TEST(LanternText, AccessGroupsTextNamesTheClearBits) {
    const std::pair<std::array<std::uint8_t, 4>, const char*> cases[] = {
        {{0, 0, 0, 0}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456"},
        {{0x80, 0, 0, 0}, "BCDEFGHIJKLMNOPQRSTUVWXYZ123456"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {{0x7F, 0xFF, 0xFF, 0xFF}, "A"},
        {{0xFE, 0xFF, 0xFF, 0xFF}, "H"},
        {{0xFF, 0x7F, 0xFF, 0xFF}, "I"},
        {{0xFF, 0xFF, 0xFE, 0xFF}, "X"},
        {{0xFF, 0xFF, 0xFF, 0x3F}, "YZ"},
        {{0xFF, 0xFF, 0xFF, 0xDF}, "1"},
        {{0xFF, 0xFF, 0xFF, 0xFE}, "6"},
    };
    for (const auto& [bits, text] : cases) {
        EXPECT_EQ(accessGroupsText(bits), text) << text;
    }
}

TEST(LanternText, PasswordsAreComparedWithoutCaseAndWrittenLowerCased) {
    struct Case {
        const char* packet;
        const char* areafix;
        const char* lines;
    };
    // An AreafixPWD line appears only when the passwords differ beyond case, and an empty areafix
    // password next to a set packet password counts as different. Only ASCII letters are folded:
    // the bytes 0xC4 and 0xE4 stay as they are and make the last pair unequal.
    const Case cases[] = {
        {"PaSs", "pAsS", "Password pass\n"},
        {"", "", "Password \n"},
        {"Pass1", "PASS2", "Password pass1\nAreafixPWD pass2\n"},
        {"Pass", "", "Password pass\nAreafixPWD \n"},
        {"\xC4Ok", "\xE4OK", "Password \xC4ok\nAreafixPWD \xE4ok\n"},
    };
    for (const Case& c : cases) {
        FastEchoNode node = makeNode();
        node.packetPassword = c.packet;
        node.areafixPassword = c.areafix;
        const Written written = write(configWithNode(node));
        // Joins the two kinds of line by keyword, Password first, so this test does not depend on
        // where they stand within the block.
        EXPECT_EQ(linesStartingWith(nodeSection(written), "Password") +
                      linesStartingWith(nodeSection(written), "AreafixPWD"),
                  c.lines)
            << c.packet << " " << c.areafix;
    }
}

TEST(LanternText, WritesOneBlockPerNodeInFileOrder) {
    FastEchoConfig config = baseConfig();
    // header.akaCount stays at 1 on purpose to the result: the second node's AKA index 1 still
    // resolves, because the index is checked against the block and not against the announced
    // count.
    config.akas->push_back({{1, 2, 3, 9}, 1});
    FastEchoNode first = makeNode({1, 2, 4, 0}, "First");
    first.level = 65535;
    first.group = 26;
    first.accessGroups = {0xFF, 0xFF, 0xFF, 0xFE};
    // Node flag 1 gives the Pause line, mail flag 2 the Crash flavour, and packer number 1 the
    // second packer, ARJ. The second node keeps packer number 15 from makeNode and so has no
    // Packer line.
    first.nodeFlags = 1;
    first.mailFlags = 2;
    first.packerBits = 1 << 1;
    FastEchoNode second = makeNode({1, 2, 5, 6}, "Second");
    second.akaIndex = 1;
    second.group = 31;
    config.nodes = {first, second};
    config.packers = std::vector<FastEchoPacker>{{"ZIP"}, {"ARJ"}};
    const Written written = write(config);
    EXPECT_EQ(nodeSection(written),
              "Link First\n"
              "Aka 1:2/4\n"
              "OurAka 1:2/3\n"
              "Password \n"
              "Level 65535\n"
              "LinkGrp 1\n"
              "AccessGrp 6\n"
              "EchomailFlavour Crash\n"
              "Packer ARJ\n"
              "Pause\n"
              "\n"
              "Link Second\n"
              "Aka 1:2/5.6\n"
              "OurAka 1:2/3.9\n"
              "Password \n"
              "Level 0\n"
              "LinkGrp 6\n"
              "AccessGrp ABCDEFGHIJKLMNOPQRSTUVWXYZ123456\n"
              "EchomailFlavour Normal\n"
              "\n");
}

TEST(LanternText, FlavourComesFromTheMailFlags) {
    // The low two bits are the flavour code: 1 Hold, 2 Crash. Bit value 4 means Direct only when
    // that code is 0, so 5 is still Hold. The higher bits are ignored, as 0xF6 giving Crash shows.
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0, "EchomailFlavour Normal\n"}, {4, "EchomailFlavour Direct\n"},
        {1, "EchomailFlavour Hold\n"},   {5, "EchomailFlavour Hold\n"},
        {2, "EchomailFlavour Crash\n"},  {6 | 0xF0, "EchomailFlavour Crash\n"},
    };
    for (const auto& [flags, line] : cases) {
        FastEchoNode node = makeNode();
        node.mailFlags = flags;
        const Written written = write(configWithNode(node));
        EXPECT_EQ(linesStartingWith(nodeSection(written), "EchomailFlavour"), line) << int{flags};
        EXPECT_EQ(written.warnings, "");
    }
}

TEST(LanternText, FlavourCodeThreeBecomesACommentAndAWarning) {
    FastEchoNode node = makeNode();
    // The low two bits of 7 are code 3; the Direct bit set beside them does not rescue the
    // flavour. The rest of the block is written as usual.
    node.mailFlags = 7;
    const Written written = write(configWithNode(node));
    EXPECT_EQ(nodeSection(written),
              "Link Hub\nAka 1:2/4\nOurAka 1:2/3\nPassword \nLevel 0\nLinkGrp A\n"
              "AccessGrp ABCDEFGHIJKLMNOPQRSTUVWXYZ123456\n"
              "# EchomailFlavour left out: FastEcho flavour code 3 has no lantern equivalent\n"
              "\n");
    EXPECT_EQ(written.warnings,
              "Warning: link 1:2/4: FastEcho flavour code 3 has no lantern flavour; its "
              "EchomailFlavour line is a comment\n");
}

TEST(LanternText, PackerNumberIsBitsOneToFour) {
    // Bits 0 and 5 to 7 must not count: 0xE3 shifted right by one is 0x71, whose low four bits are
    // 1, so ARJ. 0x1E and 0x1F both hold 15, which means no Packer line and not an index into the
    // block.
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0x00, "Packer ZIP\n"},
        {0x01, "Packer ZIP\n"},
        {0x02, "Packer ARJ\n"},
        {0xE3, "Packer ARJ\n"},
        {0x1E, ""},
        {0x1F, ""},
    };
    for (const auto& [bits, line] : cases) {
        FastEchoNode node = makeNode();
        node.packerBits = bits;
        FastEchoConfig config = configWithNode(node);
        config.packers = std::vector<FastEchoPacker>{{"ZIP"}, {"ARJ"}};
        EXPECT_EQ(linesStartingWith(nodeSection(write(config)), "Packer"), line) << int{bits};
    }
}

// Node flag 64 switches area creation on, and every defaults entry whose group equals the node's
// adds one AutoAreaCreateDefaults line, in block order.
TEST(LanternText, AutoAreaCreateTakesTheDefaultsOfTheNodesGroup) {
    FastEchoConfig config = baseConfig();
    config.header.groupDefaultCount = 4;
    // After the group come the values for -lr, -lw, -p and -$m, then a second purge value used for
    // -p only when the first is 0. So 30 beats 50 in the first entry, while the third falls back
    // to -7. A value of 0 leaves its option out; negative values are written as they are.
    config.groupDefaults = {
        {2, 10, 20, 30, 400, 50},
        {3, 0, 0, 0, 0, 0},
        {2, 0, 5, 0, -1, -7},
        {27, 1, 0, 0, 0, 0},
    };
    FastEchoNode byLetter = makeNode({1, 2, 4, 0}, "Letter");
    byLetter.group = 2;
    byLetter.nodeFlags = 64;
    FastEchoNode byNumber = makeNode({1, 2, 5, 0}, "Number");
    byNumber.group = 27;
    byNumber.nodeFlags = 64 | 1;
    // No entry exists for group 4, so this node gets AutoAreaCreate on without a defaults line.
    // The next node is the reverse: its group 3 has an entry, but without flag 64 nothing is
    // written.
    FastEchoNode without = makeNode({1, 2, 6, 0}, "Without");
    without.group = 4;
    without.nodeFlags = 64;
    FastEchoNode notAuto = makeNode({1, 2, 7, 0}, "NotAuto");
    notAuto.group = 3;
    config.nodes = {byLetter, byNumber, without, notAuto};
    const std::string section = nodeSection(write(config));
    EXPECT_EQ(linesStartingWith(section, "AutoArea"),
              "AutoAreaCreate on\n"
              "AutoAreaCreateDefaults -g C -lr 10 -lw 20 -p 30 -$m 400 -dupeCheck move "
              "-dupeHistory 11\n"
              "AutoAreaCreateDefaults -g C -lw 5 -p -7 -$m -1 -dupeCheck move -dupeHistory 11\n"
              "AutoAreaCreate on\n"
              "AutoAreaCreateDefaults -g 2 -lr 1 -dupeCheck move -dupeHistory 11\n"
              "AutoAreaCreate on\n");

    // Global flag 8 turns -dupeCheck move into -dupeCheck del in the defaults lines as well as in
    // the area lines.
    config.header.globalFlags = 8;
    EXPECT_EQ(linesStartingWith(nodeSection(write(config)), "AutoAreaCreateDefaults -g 2"),
              "AutoAreaCreateDefaults -g 2 -lr 1 -dupeCheck del -dupeHistory 11\n");
}

TEST(LanternText, ForwardRequestsGoToTheNodeTheyName) {
    FastEchoConfig config = baseConfig();
    // One less than the entries in the block: the fourth request also names node 0, but lies past
    // the announced count and must not appear.
    config.header.forwardRequestCount = 3;
    // The number is the index of the node in config.nodes. Requests are collected under their
    // node, so the order in the block matters only among requests for the same node, and file
    // names come out in lower case.
    config.forwardRequests = std::vector<FastEchoForwardRequest>{
        {1, "C:\\FIDO\\ONE.LST"}, {0, "Zero.Lst"}, {1, "two.lst"}, {0, "unused.lst"}};
    config.nodes = {makeNode({1, 2, 4, 0}, "Zero"), makeNode({1, 2, 5, 0}, "One")};
    const Written written = write(config);
    EXPECT_EQ(linesStartingWith(nodeSection(written), "Forward"),
              "ForwardRequests on\n"
              "ForwardRequestFile zero.lst\n"
              "ForwardRequests on\n"
              "ForwardRequestFile c:\\fido\\one.lst\n"
              "ForwardRequests on\n"
              "ForwardRequestFile two.lst\n");
    EXPECT_EQ(written.warnings, "");
}

TEST(LanternText, AreaLines) {
    struct Case {
        const char* what;
        FastEchoArea area;
        const char* line;
    };
    // Four option bits are set, two in each byte, and the expected line fixes where their options
    // stand: after the levels and before -a. Group 30 is written as 5.
    FastEchoArea options = makeArea("OPT", 1, 0x01);
    options.optionFlags = {0x22, 0x05};
    options.readLevel = 10;
    options.writeLevel = 65535;
    options.group = 30;
    // Both purge values are set and the first wins, even though it is negative: -p -3, not -p 30.
    // In the next area the first is 0, so the second supplies -p 30.
    FastEchoArea purge = makeArea("PURGE", 1, 0x21);
    purge.purgeDays = -3;
    purge.secondPurgeDays = 30;
    purge.maxMessages = 500;
    FastEchoArea secondPurge = makeArea("SECOND", 1, 0x21);
    secondPurge.secondPurgeDays = 30;
    // Netmail areas are written as comment lines, and the -dupe options appear on echomail lines
    // only. A message base of 0 or 4, or a kind of 3 or 15, yields no area line at all; in 0xF7
    // the base is a valid 7, so it is the kind alone that drops the area.
    const Case cases[] = {
        {"msg echomail", makeArea("A.MSG", 1, 0x01),
         "EchoArea A.MSG c:\\msg\\A.MSG -g A -a 1:2/3 -dupeCheck move -dupeHistory 11\n"},
        {"squish", makeArea("B", 1, 0x02),
         "EchoArea B c:\\msg\\B -b Squish -g A -a 1:2/3 -dupeCheck move -dupeHistory 11\n"},
        {"jam", makeArea("C", 1, 0x03),
         "EchoArea C c:\\msg\\C -b Jam -g A -a 1:2/3 -dupeCheck move -dupeHistory 11\n"},
        {"passthrough", makeArea("D", 1, 0x07),
         "EchoArea D Passthrough -g A -a 1:2/3 -dupeCheck move -dupeHistory 11\n"},
        {"netmail", makeArea("E", 1, 0x12), "#NetmailArea E c:\\msg\\E -b Squish -g A -a 1:2/3\n"},
        {"local", makeArea("F", 1, 0x23), "LocalArea F c:\\msg\\F -b Jam -g A -a 1:2/3\n"},
        {"options in order", options,
         "EchoArea OPT c:\\msg\\OPT -g 5 -lr 10 -lw 65535 -h -mandatory -tinysb -nopause -a 1:2/3 "
         "-dupeCheck move -dupeHistory 11\n"},
        {"purge first", purge, "LocalArea PURGE c:\\msg\\PURGE -g A -a 1:2/3 -p -3 -$m 500\n"},
        {"second purge", secondPurge, "LocalArea SECOND c:\\msg\\SECOND -g A -a 1:2/3 -p 30\n"},
        {"base type 4", makeArea("G", 1, 0x04), ""},
        {"base type 0", makeArea("H", 1, 0x00), ""},
        {"area kind 3", makeArea("I", 1, 0x31), ""},
        {"area kind 15", makeArea("J", 1, 0xF7), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(areaSection(write(configWithArea(c.area))), c.line) << c.what;
    }
}

TEST(LanternText, DupeDeletionFromTheGlobalFlagsReachesEchomailOnly) {
    FastEchoConfig config = baseConfig();
    config.header.globalFlags = 8;
    config.areas = {makeArea("ECHO", 1, 0x01), makeArea("LOCAL", 2, 0x21)};
    EXPECT_EQ(areaSection(write(config)),
              "EchoArea ECHO c:\\msg\\ECHO -g A -a 1:2/3 -dupeCheck del -dupeHistory 11\n"
              "LocalArea LOCAL c:\\msg\\LOCAL -g A -a 1:2/3\n");
}

TEST(LanternText, AreaLinksAreTheNodesWithTheAreasBit) {
    FastEchoConfig config = baseConfig();
    FastEchoNode first = makeNode({1, 2, 4, 0});
    FastEchoNode second = makeNode({1, 2, 5, 1});
    FastEchoNode third = makeNode({1, 2, 6, 0});
    // The numbers sit at the edges: 0 is the first bit, 263 = 32 * 8 + 7 the last bit of its byte,
    // and 7 and 8 fall in neighbouring bytes. The third node has 7 only, so the area with number 8
    // must come out without links.
    setNodes(config, {first, second, third}, {{0, 0}, {0, 263}, {1, 263}, {2, 7}});
    config.areas = {makeArea("LAST", 263, 0x07), makeArea("NONE", 8, 0x07),
                    makeArea("FIRST", 0, 0x27)};
    const Written written = write(config);
    EXPECT_EQ(areaSection(written),
              "EchoArea LAST Passthrough -g A -a 1:2/3 -dupeCheck move -dupeHistory 11 1:2/4 "
              "1:2/5.1\n"
              "EchoArea NONE Passthrough -g A -a 1:2/3 -dupeCheck move -dupeHistory 11\n"
              "LocalArea FIRST Passthrough -g A -a 1:2/3 1:2/4\n");
    EXPECT_EQ(written.warnings, "");
}

// Kinds 1 to 4 become CarbonFrom, CarbonTo, CarbonSubj and CarbonKludge, and kind 0 marks an
// unused entry, skipped even though its other fields are filled.
TEST(LanternText, CarbonCopiesNameEveryMatchingArea) {
    FastEchoConfig config = baseConfig();
    FastEchoHeader& header = config.header;
    header.carbons[0] = {1, "From Me", 1};
    header.carbons[1] = {0, "empty entry", 1};
    header.carbons[3] = {2, "To You", 2};
    // No area has number 9, so the CarbonSubj line stands alone, without a CarbonArea line or the
    // empty line that would follow one.
    header.carbons[4] = {3, "Subject", 9};
    header.carbons[9] = {4, "MSGID", 3};
    // Two areas share number 2 and both are named. Neither type gives an area line of its own,
    // which shows that carbon copies match on the number alone.
    config.areas = {makeArea("ONE", 1, 0x01), makeArea("TWO", 2, 0x04), makeArea("TWO.B", 2, 0x31),
                    makeArea("THREE", 3, 0x01)};
    const Written written = write(config);
    EXPECT_EQ(carbonSection(written),
              "CarbonFrom From Me\n"
              "CarbonArea ONE\n\n"
              "CarbonTo To You\n"
              "CarbonArea TWO\n\n"
              "CarbonArea TWO.B\n\n"
              "CarbonSubj Subject\n"
              "CarbonKludge MSGID\n"
              "CarbonArea THREE\n\n");
}

TEST(LanternText, CarbonKindWithoutStatementBecomesComments) {
    FastEchoConfig config = baseConfig();
    // The warning counts entries from 0, so this one is reported as carbon copy 6. The matching
    // area line is commented out too, so that no CarbonArea is left without its rule.
    config.header.carbons[6] = {5, "Odd rule", 1};
    config.areas = {makeArea("ONE", 1, 0x01)};
    const Written written = write(config);
    EXPECT_EQ(carbonSection(written),
              "# Carbon copy of FastEcho kind 5 left out: Odd rule\n"
              "#CarbonArea ONE\n\n");
    EXPECT_EQ(written.warnings,
              "Warning: carbon copy 6: FastEcho kind 5 has no lantern statement; it is written as "
              "comments\n");
}

// Each index here points just past, or far past, the end of its block. The line or option is
// dropped, the rest of the block or area is kept, and the result is still true because warnings
// are not failures.
TEST(LanternText, LeavesOutAndWarnsAboutIndexesBeyondTheirBlocks) {
    FastEchoConfig config = baseConfig();
    config.header.akaCount = 3;
    config.header.forwardRequestCount = 2;
    config.header.groupDefaultCount = 1;
    config.forwardRequests = std::vector<FastEchoForwardRequest>{{2, "far.lst"}};
    config.packers = std::vector<FastEchoPacker>{{"ZIP"}};
    FastEchoNode node = makeNode();
    node.akaIndex = 1;
    node.packerBits = 1 << 1;
    // Copies node, so its fields have to be set before this call. With 96-byte records area 7
    // keeps its link, while area 8 has no bit and is reported.
    setNodes(config, {node}, {{0, 7}}, 96);
    FastEchoArea farAka = makeArea("FAR.AKA", 7, 0x07);
    farAka.akaIndex = 200;
    config.areas = {farAka, makeArea("FAR.BIT", 8, 0x07)};
    const Written written = write(config);
    EXPECT_TRUE(written.written);
    EXPECT_EQ(linesStartingWith(written.text, "Address"), "Address 1:2/3\n");
    EXPECT_EQ(nodeSection(written),
              "Link Hub\nAka 1:2/4\nPassword \nLevel 0\nLinkGrp A\n"
              "AccessGrp ABCDEFGHIJKLMNOPQRSTUVWXYZ123456\nEchomailFlavour Normal\n\n");
    EXPECT_EQ(areaSection(written),
              "EchoArea FAR.AKA Passthrough -g A -dupeCheck move -dupeHistory 11 1:2/4\n"
              "EchoArea FAR.BIT Passthrough -g A -a 1:2/3 -dupeCheck move -dupeHistory 11\n");
    // The order is part of the check: header counts first, then forward requests, then nodes, then
    // areas. The group-defaults block was never set and counts as holding 0 entries.
    EXPECT_EQ(written.warnings,
              "Warning: the header announces 3 system addresses, the AKA block holds 1; the "
              "missing ones are left out\n"
              "Warning: the header announces 2 forward requests, the forward-request block holds "
              "1; the missing ones are left out\n"
              "Warning: the header announces 1 group defaults, the group-defaults block holds 0; "
              "the missing ones are left out\n"
              "Warning: forward request 0 names node 2, beyond the 1 nodes; it is left out\n"
              "Warning: link 1:2/4: AKA index 1 lies beyond the AKA block; its OurAka line is "
              "left out\n"
              "Warning: link 1:2/4: packer 1 lies beyond the packer block; its Packer line is "
              "left out\n"
              "Warning: area FAR.AKA: AKA index 200 lies beyond the AKA block; its -a option is "
              "left out\n"
              "Warning: area FAR.BIT: area number 8 lies beyond the node records; its links are "
              "left out\n");
}

TEST(LanternText, AbsentBlocksCountAsEmpty) {
    FastEchoConfig config;
    config.header.akaCount = 1;
    FastEchoNode node = makeNode();
    // Replaces the 15 from makeNode, so that packer 0 is looked up in a block that is absent.
    node.packerBits = 0;
    config.nodes = {node};
    const Written written = write(config);
    EXPECT_EQ(linesStartingWith(written.text, "Address"), "");
    EXPECT_EQ(linesStartingWith(nodeSection(written), "OurAka"), "");
    EXPECT_EQ(linesStartingWith(nodeSection(written), "Packer"), "");
    EXPECT_EQ(written.warnings,
              "Warning: the header announces 1 system addresses, the AKA block holds 0; the "
              "missing ones are left out\n"
              "Warning: link 1:2/4: AKA index 0 lies beyond the AKA block; its OurAka line is "
              "left out\n"
              "Warning: link 1:2/4: packer 0 lies beyond the packer block; its Packer line is "
              "left out\n");
}

TEST(LanternText, ReportsAFailedWrite) {
    FastEchoConfig config = baseConfig();
    EXPECT_TRUE(write(config).written);
    EXPECT_FALSE(write(config, 1).written);

    // Output large enough to be written in several pieces; a failure in any of them counts.
    for (std::uint16_t number = 0; number < 4000; ++number) {
        // Each line is about 77 bytes long, so 4000 areas give roughly 300,000 bytes, well over
        // the 196,608 required below.
        config.areas.push_back(makeArea("AREA." + std::to_string(number), number, 0x07));
    }
    const Written whole = write(config);
    ASSERT_TRUE(whole.written);
    // Keeps the output large enough for the second and third calls to be reached; in a shorter
    // text they might not happen, and the checks below would then see a successful write.
    ASSERT_GT(whole.text.size(), 3u * 64 * 1024);
    EXPECT_FALSE(write(config, 2).written);
    EXPECT_FALSE(write(config, 3).written);
}

}  // namespace
}  // namespace lantern
