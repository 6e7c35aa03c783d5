/*
 * Runs the converter on FastEcho files built in memory and checks its exit status, its messages
 * and the configuration it writes. One example node exists twice, as the records of exampleFixture
 * and as the text expected from them in exampleText, so a change to one needs a matching change to
 * the other. Tests of refusals and warnings alter single fields of that fixture before build turns
 * it into bytes. The exit status tells the outcomes apart: 0 converted, 1 usage, 2 input not
 * opened, 3 output not opened or written, 4 input not accepted.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness.h"
#include "tools/fe2lantern/fastecho_fixture.h"

namespace lantern::testing {
namespace {

const std::string separator = std::string(66, '#') + "\n";
const std::string notFastEcho = "fastecho.cfg file is not fastecho.cfg 1.46\n";

// A node with two links, group defaults, a forward request, blocks of every kind and one of no
// interest, areas of three kinds and one that is not converted, and two carbon copies.
FastEchoFixture exampleFixture() {
    FastEchoFixture fixture;
    fixture.globalFlags = 8;
    fixture.sysopName = "Sam Sysop";
    fixture.netmailPath = "c:\\fido\\netmail\\";
    fixture.inboundPath = "c:\\fido\\in\\";
    fixture.protInboundPath = "c:\\fido\\prot\\";
    fixture.tempInboundPath = "c:\\fido\\tmpin\\";
    fixture.outboundPath = "c:\\fido\\out\\";
    fixture.tempOutboundPath = "c:\\fido\\tmpout\\";
    // The counts are set apart from the blocks that hold the entries, so they must be kept in step
    // with the lists below.
    fixture.akaCount = 2;
    fixture.forwardRequestCount = 1;
    fixture.groupDefaultCount = 1;
    // These four values come out in the AutoAreaCreateDefaults line of the uplink as -g A -lr 5 -p
    // 60 -$m 500.
    FixtureGroupDefault defaults;
    defaults.group = 0;
    defaults.readLevel = 5;
    defaults.secondPurgeDays = 60;
    defaults.maxMessages = 500;
    // The order inside a block gives each entry its index: AKA 1 is 2:5020/1.1, packer 0 is ZIP
    // and packer 1 is ARJ. The block of 33 equal bytes must leave no trace in the output.
    fixture.blocks = {
        akaBlock({{2, 5020, 1, 0}, {2, 5020, 1, 1}}),
        FixtureBlock{8, std::string(33, '\x5A'), std::nullopt},
        packerBlock({"ZIP", "ARJ"}),
        forwardRequestBlock({{0, "C:\\FIDO\\UPLINK.FWD"}}),
        groupDefaultBlock({defaults}),
    };
    FixtureNode uplink;
    uplink.address = {2, 5020, 100, 0};
    uplink.name = "Uplink Hub";
    uplink.nodeFlags = 64;
    // The flavour code: 1 is expected as Hold, and the 4 of the point below as Direct.
    uplink.mailFlags = 1;
    // The packer index is stored shifted left by one bit, so 0 means packer 0, ZIP.
    uplink.packerBits = 0;
    // The two passwords differ only in case, and one lower-case Password line is expected for
    // both. Those of the point differ in their letters, so it gets an AreafixPWD line as well.
    uplink.packetPassword = "UPLINK";
    uplink.areafixPassword = "uplink";
    uplink.level = 200;
    // These are areaNumber values, not positions in fixture.areas. Area 1 is listed by both nodes,
    // so the LOCAL.NEWS line ends with both addresses in node order.
    uplink.areas = {0, 1};
    FixtureNode point;
    point.address = {2, 5020, 1, 5};
    point.name = "Our Point";
    point.akaIndex = 1;
    // Groups 0 to 25 are written as A to Z and those from 26 on as digits from 1, so 26 becomes
    // LinkGrp 1 and the 27 of LOCAL.NEWS becomes -g 2.
    point.group = 26;
    point.nodeFlags = 1;
    point.mailFlags = 4;
    point.packetPassword = "Pt";
    point.areafixPassword = "Fix";
    point.level = 10;
    // A set bit withholds a group, counted from the highest bit of the first byte. Three full
    // bytes and the two top bits of 0xC0 withhold groups 0 to 25, and the six left are 123456.
    point.accessGroups = {0xFF, 0xFF, 0xFF, 0xC0};
    point.areas = {1};
    fixture.nodes = {uplink, point};
    FixtureArea echo;
    echo.name = "FIDO.ECHO";
    echo.areaNumber = 0;
    // In the expected text 0x02 comes out as an EchoArea with Squish, 0x23 as a LocalArea with
    // Jam, 0x11 as a NetmailArea line that is commented out, and 0x31 gets no area line.
    echo.typeBits = 0x02;
    echo.path = "c:\\msg\\fido";
    echo.readLevel = 5;
    echo.purgeDays = 14;
    echo.maxMessages = 1000;
    FixtureArea local;
    local.name = "LOCAL.NEWS";
    local.areaNumber = 1;
    local.typeBits = 0x23;
    local.path = "c:\\msg\\news";
    local.akaIndex = 1;
    local.group = 27;
    local.optionFlags = {0x00, 0x04};
    FixtureArea netmail;
    netmail.name = "FE.NETMAIL";
    netmail.areaNumber = 3;
    netmail.typeBits = 0x11;
    netmail.path = "c:\\fido\\netmail\\";
    FixtureArea other;
    other.name = "OTHER.KIND";
    // Number 2 stands at position 3 of the list, behind the netmail area with number 3. The carbon
    // copy for area 2 must therefore name OTHER.KIND, and a lookup by position would give
    // FE.NETMAIL.
    other.areaNumber = 2;
    other.typeBits = 0x31;
    fixture.areas = {echo, local, netmail, other};
    // Each entry holds a kind, a name and an area number. Kind 1 is written as CarbonFrom and kind
    // 2 as CarbonTo.
    fixture.carbons[0] = {1, "Sam Sysop", 0};
    fixture.carbons[1] = {2, "Robot", 2};
    return fixture;
}

// The heading names vrk_temp.cfg whatever the output is called, as the test of -o compares with
// this same text. The path of the forward-request file is expected in lower case, though the
// fixture has it in capitals.
const std::string exampleText =
    "# fastecho.cfg 1.46 -> vrk_temp.cfg.\n\n"
    "# Check this file, please!\n\n" +
    separator +
    "# System\n\n"
    "Sysop Sam Sysop\n"
    "Address 2:5020/1\n"
    "Address 2:5020/1.1\n"
    "\n"
    "Inbound\tc:\\fido\\in\\\n"
    "ProtInbound\tc:\\fido\\prot\\\n"
    "TempInbound\tc:\\fido\\tmpin\\\n"
    "Outbound\tc:\\fido\\out\\\n"
    "TempOutbound\tc:\\fido\\tmpout\\\n"
    "\n" +
    separator +
    "# Nodes\n\n"
    "Link Uplink Hub\n"
    "Aka 2:5020/100\n"
    "OurAka 2:5020/1\n"
    "Password uplink\n"
    "Level 200\n"
    "LinkGrp A\n"
    "AccessGrp ABCDEFGHIJKLMNOPQRSTUVWXYZ123456\n"
    "AutoAreaCreate on\n"
    "AutoAreaCreateDefaults -g A -lr 5 -p 60 -$m 500 -dupeCheck del -dupeHistory 11\n"
    "ForwardRequests on\n"
    "ForwardRequestFile c:\\fido\\uplink.fwd\n"
    "EchomailFlavour Hold\n"
    "Packer ZIP\n"
    "\n"
    "Link Our Point\n"
    "Aka 2:5020/1.5\n"
    "OurAka 2:5020/1.1\n"
    "Password pt\n"
    "AreafixPWD fix\n"
    "Level 10\n"
    "LinkGrp 1\n"
    "AccessGrp 123456\n"
    "EchomailFlavour Direct\n"
    "Pause\n"
    "\n"
    "\n" +
    separator +
    "# Areas\n\n"
    "NetmailArea NetmailArea c:\\fido\\netmail\\\n\n"
    "EchoArea FIDO.ECHO c:\\msg\\fido -b Squish -g A -lr 5 -a 2:5020/1 -p 14 -$m 1000 "
    "-dupeCheck del -dupeHistory 11 2:5020/100\n"
    "LocalArea LOCAL.NEWS c:\\msg\\news -b Jam -g 2 -h -a 2:5020/1.1 2:5020/100 2:5020/1.5\n"
    "#NetmailArea FE.NETMAIL c:\\fido\\netmail\\ -g A -a 2:5020/1\n"
    "\n"
    "CarbonFrom Sam Sysop\n"
    "CarbonArea FIDO.ECHO\n\n"
    "CarbonTo Robot\n"
    "CarbonArea OTHER.KIND\n\n";

// The packer that the links use has no pack statement in the output: the one line left to say.
const std::string packerLine =
    "fe2lantern: packer ZIP is used by links; add a pack statement for it before loading\n";

TEST(Fe2lantern, WritesTheConvertedConfigurationAndNothingElse) {
    Sandbox sandbox;
    sandbox.write("fastecho.cfg", exampleFixture().build());
    // Arguments after the input name must change nothing.
    const ToolRun run = sandbox.run("fe2lantern", {"fastecho.cfg", "ignored", "arguments"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, packerLine);
    EXPECT_EQ(sandbox.read("vrk_temp.cfg"), exampleText);
}

TEST(Fe2lantern, ReplacesAnEarlierConversion) {
    Sandbox sandbox;
    sandbox.write("fastecho.cfg", exampleFixture().build());
    // Far longer than the new text, so a file that is overwritten without being cut would keep a
    // tail of x and fail the comparison.
    sandbox.write("vrk_temp.cfg", std::string(100000, 'x'));
    EXPECT_EQ(sandbox.run("fe2lantern", {"fastecho.cfg"}).status, 0);
    EXPECT_EQ(sandbox.read("vrk_temp.cfg"), exampleText);
}

TEST(Fe2lantern, WithoutArgumentPrintsTheUsage) {
    Sandbox sandbox;
    const ToolRun run = sandbox.run("fe2lantern", {});
    EXPECT_EQ(run.status, 1);
    // The usage goes to standard output, while the errors in the other tests go to standard error.
    EXPECT_EQ(run.out, "\nUse - [path]fastecho.cfg\n");
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(sandbox.exists("vrk_temp.cfg"));
}

TEST(Fe2lantern, LeavesTheOutputAloneWhenTheInputDoesNotOpen) {
    Sandbox sandbox;
    sandbox.write("vrk_temp.cfg", "earlier");
    const ToolRun run = sandbox.run("fe2lantern", {"missing.cfg"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "\nCan't open missing.cfg file.\n");
    EXPECT_EQ(sandbox.read("vrk_temp.cfg"), "earlier");
}

// A wrong revision, a file cut short anywhere before what its header announces, and a record
// size too small for its fields: the previous output stays as it was, and none is made when
// there was none.
TEST(Fe2lantern, RefusesFilesThatAreNotFastEcho146) {
    FastEchoFixture wrongRevision = exampleFixture();
    wrongRevision.formatRevision = 5;
    FastEchoFixture smallNodes = exampleFixture();
    smallNodes.nodeRecordSize = 60;
    const std::string whole = exampleFixture().build();
    const std::string blockHeaderCut = whole.substr(0, 4644 + 3);
    // One byte less at the very end is enough for a refusal, and so is an empty file.
    const std::string inputs[] = {wrongRevision.build(),
                                  "",
                                  whole.substr(0, 100),
                                  blockHeaderCut,
                                  whole.substr(0, whole.size() - 1),
                                  smallNodes.build()};
    for (const std::string& input : inputs) {
        Sandbox sandbox;
        sandbox.write("fastecho.cfg", input);
        sandbox.write("vrk_temp.cfg", "earlier");
        const ToolRun run = sandbox.run("fe2lantern", {"fastecho.cfg"});
        EXPECT_EQ(run.status, 4) << input.size();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, notFastEcho);
        EXPECT_EQ(sandbox.read("vrk_temp.cfg"), "earlier") << input.size();
        // The second run starts without an output file, to see that a refusal does not create one.
        std::filesystem::remove(sandbox.path("vrk_temp.cfg"));
        EXPECT_EQ(sandbox.run("fe2lantern", {"fastecho.cfg"}).status, 4);
        EXPECT_FALSE(sandbox.exists("vrk_temp.cfg")) << input.size();
    }
}

TEST(Fe2lantern, NeverConvertsTheOutputFileIntoItself) {
    const std::string input = exampleFixture().build();
    // Four names for one file, of which only the first equals the output name as text. The tool
    // has to notice that the files are the same, not that the names are.
    for (const char* name : {"vrk_temp.cfg", "./vrk_temp.cfg", "hard.cfg", "soft.cfg"}) {
        Sandbox sandbox;
        // The content is valid input, so status 3 can only come from the clash of the files, not
        // from the format.
        sandbox.write("vrk_temp.cfg", input);
        std::filesystem::create_hard_link(sandbox.path("vrk_temp.cfg"), sandbox.path("hard.cfg"));
        // A relative target is resolved from the folder of the link, so this reaches the file in
        // the sandbox.
        std::filesystem::create_symlink("vrk_temp.cfg", sandbox.path("soft.cfg"));
        const ToolRun run = sandbox.run("fe2lantern", {name});
        EXPECT_EQ(run.status, 3) << name;
        EXPECT_EQ(run.err, "\nCan't open vrk_temp.cfg file\n") << name;
        EXPECT_EQ(sandbox.read("vrk_temp.cfg"), input) << name;
    }
}

TEST(Fe2lantern, ReportsAnOutputThatCannotBeCreated) {
    Sandbox sandbox;
    sandbox.write("fastecho.cfg", exampleFixture().build());
    // A folder of that name cannot be opened for writing.
    sandbox.makeDirectory("vrk_temp.cfg");
    const ToolRun run = sandbox.run("fe2lantern", {"fastecho.cfg"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "\nCan't open vrk_temp.cfg file\n");
}

TEST(Fe2lantern, ReportsAFailedWrite) {
    Sandbox sandbox;
    sandbox.write("fastecho.cfg", exampleFixture().build());
    // /dev/full can be opened, but every write to it fails for lack of space. That leads to the
    // message about writing instead of the one about opening.
    std::filesystem::create_symlink("/dev/full", sandbox.path("vrk_temp.cfg"));
    const ToolRun run = sandbox.run("fe2lantern", {"fastecho.cfg"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "\nCan't write vrk_temp.cfg file\n");
}

TEST(Fe2lantern, WarnsAboutWhatItLeavesOutAndStillSucceeds) {
    FastEchoFixture fixture = exampleFixture();
    // The fixture has two addresses, so index 9 has no entry.
    fixture.nodes[1].akaIndex = 9;
    // Packer index 5, shifted into place, where the block holds just 0 and 1.
    fixture.nodes[1].packerBits = 5 << 1;
    fixture.nodes[1].mailFlags = 3;
    fixture.areas[0].areaNumber = 900;  // beyond the area bits of 128-byte node records
    // The third slot is called carbon copy 2 in the warning, so the slots are counted from 0.
    fixture.carbons[2] = {9, "Nobody", 0};
    Sandbox sandbox;
    sandbox.write("fastecho.cfg", fixture.build());
    const ToolRun run = sandbox.run("fe2lantern", {"fastecho.cfg"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    // The order is part of the check: links first, then areas, then carbon copies, and the note
    // about packers last. Packer 5 has no name and so does not appear in that note.
    EXPECT_EQ(run.err,
              "Warning: link 2:5020/1.5: AKA index 9 lies beyond the AKA block; its OurAka line is "
              "left out\n"
              "Warning: link 2:5020/1.5: FastEcho flavour code 3 has no lantern flavour; its "
              "EchomailFlavour line is a comment\n"
              "Warning: link 2:5020/1.5: packer 5 lies beyond the packer block; its Packer line is "
              "left out\n"
              "Warning: area FIDO.ECHO: area number 900 lies beyond the node records; its links "
              "are left out\n"
              "Warning: carbon copy 2: FastEcho kind 9 has no lantern statement; it is written as "
              "comments\n" +
                  packerLine);
    const std::string text = sandbox.read("vrk_temp.cfg");
    // Password directly after Aka shows that the OurAka line between them is gone.
    EXPECT_NE(text.find("Aka 2:5020/1.5\nPassword pt\n"), std::string::npos);
    EXPECT_NE(text.find("# EchomailFlavour left out: FastEcho flavour code 3 has no lantern "
                        "equivalent\nPause\n"),
              std::string::npos);
    // The line break right after the history value shows that no link address follows.
    EXPECT_NE(text.find("-$m 1000 -dupeCheck del -dupeHistory 11\n"), std::string::npos);
    EXPECT_TRUE(
        text.ends_with("CarbonArea OTHER.KIND\n\n# Carbon copy of FastEcho kind 9 left "
                       "out: Nobody\n"))
        << text;
}

// A header that announces the most nodes and areas of the largest records, over a file that
// holds a fraction of them, is refused after reading what is there.
TEST(Fe2lantern, RefusesHugeAnnouncementsThatTheFileDoesNotHold) {
    // 65535 records of 65535 bytes come to 4294836225 bytes, once for the nodes and once more for
    // the areas. Memory reserved from the header alone would be over 8 GB.
    FastEchoFixture fixture = exampleFixture();
    fixture.nodeCount = 65535;
    fixture.areaCount = 65535;
    fixture.nodeRecordSize = 65535;
    fixture.areaRecordSize = 65535;
    Sandbox sandbox;
    sandbox.write("fastecho.cfg", fixture.build());
    const ToolRun run = sandbox.run("fe2lantern", {"fastecho.cfg"});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, notFastEcho);
}

// What the converter writes from a file that names no packer, with its directories and its
// forward-request file in place, loads without an error.
TEST(Fe2lantern, ItsOutputLoadsWithTheConfigurationLibrary) {
    FastEchoFixture fixture = exampleFixture();
    // Index 15 stands for no packer. With ZIP the output would name a packer that it has no pack
    // statement for.
    fixture.nodes[0].packerBits = 15 << 1;
    // This entry refers to OTHER.KIND, which the output does not define as an area. Without it one
    // carbon rule remains, as counted below.
    fixture.carbons[1] = {};
    Sandbox sandbox;
    sandbox.write("fastecho.cfg", fixture.build());
    for (const char* directory :
         {"fido/in", "fido/prot", "fido/tmpin", "fido/out", "fido/tmpout"}) {
        sandbox.makeDirectory(directory);
    }
    sandbox.write("fido/uplink.fwd", "");
    ASSERT_EQ(sandbox.run("fe2lantern", {"fastecho.cfg"}).status, 0);

    const std::string drive = sandbox.dir().substr(0, sandbox.dir().size() - 1);
    const ToolRun check =
        sandbox.run("lanterncheck", {"vrk_temp.cfg"}, {{"LANTERN_DRIVE_C", drive}});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.err, "");
    EXPECT_TRUE(check.out.ends_with("Configuration OK\n")) << check.out;
    // The one message allowed: the converter writes no message base directory.
    EXPECT_TRUE(
        check.out.starts_with("Warning: No msgBaseDir specified in config file!\nconfig "
                              "files"))
        << check.out;
    // The counts follow from the fixture: two nodes, FIDO.ECHO as echo area, LOCAL.NEWS as local
    // area and the carbon copy that was kept.
    EXPECT_NE(check.out.find("links                2\n"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("echo areas           1\n"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("local areas          1\n"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("carbon rules         1\n"), std::string::npos) << check.out;
}

// Each packer name once, in the order the links first use it; a link without one adds none.
TEST(Fe2lantern, NamesEveryPackerTheLinksUse) {
    FastEchoFixture fixture = exampleFixture();
    // Packer 1 is ARJ, so the links use ZIP, ARJ, ZIP again and, with index 15, none.
    fixture.nodes[1].packerBits = 1 << 1;
    FixtureNode third = fixture.nodes[0];
    // A copy of the uplink needs an address of its own to be a different link.
    third.address = {2, 5020, 200, 0};
    fixture.nodes.push_back(third);
    FixtureNode fourth = fixture.nodes[0];
    fourth.address = {2, 5020, 300, 0};
    fourth.packerBits = 15 << 1;
    fixture.nodes.push_back(fourth);
    Sandbox sandbox;
    sandbox.write("fastecho.cfg", fixture.build());
    const ToolRun run = sandbox.run("fe2lantern", {"fastecho.cfg"});
    EXPECT_EQ(run.status, 0);
    // ZIP comes first, as the first link uses it, and its second use by the third link adds no
    // line.
    EXPECT_EQ(run.err, packerLine +
                           "fe2lantern: packer ARJ is used by links; add a pack statement for it "
                           "before loading\n");
}

// The option is accepted before or after the input, with its value apart or attached, and a value
// of - means standard output.
TEST(Fe2lantern, WritesTheFileNamedWithOOrStandardOutput) {
    Sandbox sandbox;
    sandbox.write("fastecho.cfg", exampleFixture().build());
    sandbox.makeDirectory("review");
    const ToolRun named = sandbox.run("fe2lantern", {"-o", "review/node.cfg", "fastecho.cfg"});
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.out, "");
    EXPECT_EQ(named.err, packerLine);
    EXPECT_EQ(sandbox.read("review/node.cfg"), exampleText);

    const ToolRun attached = sandbox.run("fe2lantern", {"fastecho.cfg", "-oreview/other.cfg"});
    EXPECT_EQ(attached.status, 0);
    EXPECT_EQ(sandbox.read("review/other.cfg"), exampleText);

    const ToolRun standard = sandbox.run("fe2lantern", {"-o", "-", "fastecho.cfg"});
    EXPECT_EQ(standard.status, 0);
    EXPECT_EQ(standard.out, exampleText);
    // The note about the packer stays on standard error, so standard output holds the
    // configuration and nothing else.
    EXPECT_EQ(standard.err, packerLine);
    EXPECT_FALSE(sandbox.exists("vrk_temp.cfg"));
    // The dash must not be taken for a file name.
    EXPECT_FALSE(sandbox.exists("-"));

    const ToolRun full = sandbox.run("fe2lantern", {"-o", "/dev/full", "fastecho.cfg"});
    EXPECT_EQ(full.status, 3);
    // Error messages name the output that was asked for, not the default one.
    EXPECT_EQ(full.err, "\nCan't write /dev/full file\n");
    const ToolRun folder = sandbox.run("fe2lantern", {"-o", "review", "fastecho.cfg"});
    EXPECT_EQ(folder.status, 3);
    EXPECT_EQ(folder.err, "\nCan't open review file\n");
    // With -o no run may have touched the default name, even those that failed.
    EXPECT_FALSE(sandbox.exists("vrk_temp.cfg"));
}

}  // namespace
}  // namespace lantern::testing
