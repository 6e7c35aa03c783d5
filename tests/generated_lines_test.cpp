// The lines both generators write for a node whose areas hold everything the readers of those
// lines treat specially: areas without a base, quotes, blanks and backslashes in descriptions,
// descriptions too long to be shown whole, every class of group, and names with ';' and '"'.

#include <gtest/gtest.h>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

const std::string nodeConfig =
    "sysop Jane Doe\n"
    "address 2:5020/1\n"
    "address 2:5020/1.1\n"
    "msgbasedir passthrough\n"
    "link Uplink\n"
    "aka 2:5020/2\n"
    "password secret\n"
    "netmailarea NetMail c:\\msg\\netmail\\ -d \"Private mail\"\n"
    "netmailarea NetSquish c:\\msg\\netsq -b Squish -g N -p 60\n"
    "netmailarea NetJam c:\\msg\\netjam -b Jam -d \"Jam  net  mail\"\n"
    "netmailarea NetPass passthrough -d \"Relayed only\" -g r\n"
    "dupearea Dupes passthrough\n"
    "badarea Bad passthrough -d \"Bad mail\"\n"
    "echoarea Fsx.General passthrough -g F -d \"Fsx general\" -$m 100 2:5020/2\n"
    "echoarea Ask.Bob c:\\msg\\askbob -b Squish -d \"Ask \"Bob\"s clinic\" -g q -p 30 2:5020/2\n"
    "echoarea Files.Talk c:\\msg\\files\\ -d \"Files in c:\\files\\\" -g 7 -p 14 -$m 300 "
    "2:5020/2\n"
    "echoarea Long.Desc c:\\msg\\long -b Jam -d \"A long description that runs on well past the "
    "eighty characters that GoldED shows of it\" 2:5020/2\n"
    "echoarea Fido;Ger c:\\msg\\fidoger -b Squish -g + -a 2:5020/1.1 2:5020/2\n"
    "localarea Sysop\"s.Notes c:\\msg\\notes -b Squish -d \"The sysop\"s notes\"\n"
    "localarea Local.Pass passthrough -g Z\n"
    "localarea Local.Jam c:\\msg\\localjam -b Jam -g z\n";

// Runs the tool on the node: it succeeds with the given warnings and writes the given lines.
void expectGenerated(const std::string& tool, const std::string& output,
                     const std::string& warnings, const std::string& lines) {
    const Sandbox sandbox;
    sandbox.write("config", nodeConfig);
    const ToolRun run = sandbox.run(tool, {output}, {{"LANTERN", sandbox.path("config")}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, tool + "\n------------\nGenerating Config-file " + output + "\n");
    EXPECT_EQ(run.err, warnings);
    EXPECT_EQ(sandbox.read(output), lines);
}

TEST(GeneratedLines, SquishAreaList) {
    expectGenerated(
        "lantern2squish", "squish.cfg",
        "lantern2squish: area netjam: written as a *.msg area, as a Squish area list "
        "cannot express a Jam base\n"
        "lantern2squish: area long.desc: written as a *.msg area, as a Squish area list "
        "cannot express a Jam base\n"
        "lantern2squish: area local.jam: written as a *.msg area, as a Squish area list "
        "cannot express a Jam base\n",
        "NetArea netmail c:\\msg\\netmail\\ -p2:5020/1.0\n"
        "NetArea netsquish c:\\msg\\netsq -$ -$gN -$d60 -p2:5020/1.0\n"
        "NetArea netjam c:\\msg\\netjam -p2:5020/1.0\n"
        "NetArea netpass netpass -0 -$n\"Relayed only\" -$gr -p2:5020/1.0\n"
        "DupeArea dupes dupes -0 -p2:5020/1.0\n"
        "BadArea bad bad -0 -$n\"Bad mail\" -p2:5020/1.0\n"
        "EchoArea fsx.general fsx.general -0 -$n\"Fsx general\" -$gF -$m100 -p2:5020/1.0\n"
        "EchoArea ask.bob c:\\msg\\askbob -$ -$n\"Ask \"Bob\"s clinic\" -$gq -$d30 "
        "-p2:5020/1.0\n"
        "EchoArea files.talk c:\\msg\\files\\ -p2:5020/1.0\n"
        "EchoArea long.desc c:\\msg\\long -p2:5020/1.0\n"
        "EchoArea fido;ger c:\\msg\\fidoger -$ -$g+ -p2:5020/1.1\n"
        "LocalArea sysop\"s.notes c:\\msg\\notes -$ -$n\"The sysop\"s notes\" "
        "-p2:5020/1.0\n"
        "LocalArea local.pass local.pass -0 -$gZ -p2:5020/1.0\n"
        "LocalArea local.jam c:\\msg\\localjam -p2:5020/1.0\n");
}

TEST(GeneratedLines, GoldedAreaDefinitions) {
    expectGenerated(
        "lantern2golded", "golded.cfg",
        "lantern2golded: area long.desc: description longer than 80 characters; GoldED "
        "shows the first 80\n"
        "lantern2golded: area fido;ger: group + is not a GoldED group; written as no group "
        "(0)\n",
        "username Jane Doe\n\n"
        "Address 2:5020/1.0\n"
        "Address 2:5020/1.1\n"
        "\n"
        "areadef netmail \"Private mail\" 0 net Opus c:\\msg\\netmail\\ 2:5020/1.0\n"
        "areadef netsquish \"netsquish\" N net Squish c:\\msg\\netsq 2:5020/1.0\n"
        "areadef netjam \"Jam net mail\" 0 net Jam c:\\msg\\netjam 2:5020/1.0\n"
        "areadef ask.bob \"Ask \\\"Bob\\\"s clinic\" Q echo Squish c:\\msg\\askbob "
        "2:5020/1.0\n"
        "areadef files.talk \"Files in c:\\files\\ \" #7 echo Opus c:\\msg\\files\\ "
        "2:5020/1.0\n"
        "areadef long.desc \"A long description that runs on well past the eighty "
        "characters that GoldED shows of it\" 0 echo Jam c:\\msg\\long 2:5020/1.0\n"
        "areadef \"fido;ger\" \"fido;ger\" 0 echo Squish c:\\msg\\fidoger 2:5020/1.1\n"
        "areadef \"sysop\\\"s.notes\" \"The sysop\\\"s notes\" 0 local Squish "
        "c:\\msg\\notes 2:5020/1.0\n"
        "areadef local.jam \"local.jam\" Z local Jam c:\\msg\\localjam 2:5020/1.0\n");
}

}  // namespace
}  // namespace lantern::testing
