// The lines both generators write for a node whose areas hold everything the readers of those
// lines treat specially: areas without a base, quotes, blanks and backslashes in descriptions,
// description words the Squish tosser takes as its own, descriptions too long to be shown
// whole, every class of group, names and paths that need quotes or that no form suits, words
// too long for the tosser, names GoldED cuts to the same 80 characters, and a line too long.

#include <gtest/gtest.h>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

// Exactly 64 bytes, the shortest word that must be left out of the Squish list; the path below
// reaches the same length with its three bytes of "c:\" and 61 letters. These strings must stay
// above nodeConfig, because globals of one file are initialised from top to bottom.
const std::string tag64(64, 't');
const std::string deepPath = "c:\\" + std::string(61, 'd');
// Followed by ".One" and ".Two" this makes two names of 84 characters that differ only after the
// 80th.
const std::string name80(80, 'n');
// GoldED's line holds the name twice when no description is given, so this one comes to over 2000
// bytes, well past the limit of 1023.
const std::string hugeName(1000, 'h');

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
    "echoarea Region50 c:\\msg\\region50 -b Squish -d \"Sysops of region 50\" 2:5020/2\n"
    "echoarea News c:\\msg\\news -b Squish -d \"News 2024-05\" -g 1 2:5020/2\n"
    "echoarea Phone passthrough -d \"Call 555-0100\" -g ! 2:5020/2\n"
    "echoarea Room c:\\msg\\room -b Squish -d \"Room-0 talk\" 2:5020/2\n"
    // The '#' of the name comes first, so the one of the description starts no comment.
    "echoarea C#.Talk c:\\msg\\csharp -b Squish -d \"Tag #fido and -more /or .dot\" 2:5020/2\n"
    "echoarea Ads c:\\msg\\ads -b Squish -d \"Chat; no ads\" -g b 2:5020/2\n"
    "echoarea Say c:\\msg\\say -b Squish -d \"Say \"hi there\"\" -g \xe4 2:5020/2\n"
    "echoarea Files c:\\msg\\files -b Squish -d \"Files in c:\\files\\\" 2:5020/2\n"
    "echoarea (Fido) c:\\msg\\fido -b Squish -d \"Fido talk\" 2:5020/2\n"
    "echoarea 'Quoted' c:\\msg\\quoted 2:5020/2\n"
    "echoarea Jane's.Talk c:\\msg\\jane -b Jam 2:5020/2\n"
    "echoarea A,B c:\\msg\\ab 2:5020/2\n"
    "echoarea Comma.Path c:\\msg\\a,b\\ -b Squish 2:5020/2\n"
    "echoarea Percent.Path c:\\msg\\50%off -b Squish 2:5020/2\n"
    "echoarea Semicolon.Path c:\\msg;x -b Squish 2:5020/2\n"
    "echoarea " +
    tag64 +
    " c:\\msg\\t64 -b Squish 2:5020/2\n"
    "echoarea Deep " +
    deepPath +
    " 2:5020/2\n"
    "localarea Sysop\"s.Notes c:\\msg\\notes -b Squish -d \"The sysop\"s notes\"\n"
    "localarea Local.Pass passthrough -g Z\n"
    "localarea Local.Jam c:\\msg\\localjam -b Jam -g z\n"
    "localarea " +
    name80 +
    ".One c:\\msg\\one -b Squish\n"
    "localarea " +
    name80 +
    ".Two c:\\msg\\two -b Squish\n"
    "localarea " +
    hugeName + " c:\\msg\\huge\n";

// Runs the tool with the options on the node: it succeeds with the given warnings and writes
// the given lines.
void expectGenerated(const std::string& tool, const std::vector<std::string>& options,
                     const std::string& warnings, const std::string& lines) {
    // The configuration reaches the tool through the environment variable LANTERN, and the output
    // file is its last argument, after the options.
    const Sandbox sandbox;
    sandbox.write("config", nodeConfig);
    std::vector<std::string> arguments = options;
    arguments.push_back("out.cfg");
    const ToolRun run = sandbox.run(tool, arguments, {{"LANTERN", sandbox.path("config")}});
    // Leaving out an area or a description is no failure: the status stays 0 and the loss shows in
    // the warnings alone. All four checks are EXPECTs, so a wrong status still shows the messages
    // and lines that came with it.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, tool + "\n------------\nGenerating Config-file out.cfg\n");
    // Standard error is compared whole, so a missing, extra or reordered warning fails the test
    // just as a wrong text does.
    EXPECT_EQ(run.err, warnings);
    EXPECT_EQ(sandbox.read("out.cfg"), lines);
}

// The name is the one the tool prints, so callers pass it in lower case: "a,b" for the area
// configured as A,B. The helpers below build on this and differ in what becomes of the area.
std::string squishWarning(const std::string& name, const std::string& reason) {
    return "lantern2squish: area " + name + ": " + reason + "\n";
}

// The area is kept: its line carries the path without -$, as for a *.msg area.
std::string jamWarning(const std::string& name) {
    return squishWarning(
        name, "written as a *.msg area, as a Squish area list cannot express a Jam base");
}

// Expected without -t, when the list has to suit both readers. The second argument gives the
// character and its place, as in ", in its path".
std::string bothCannotRead(const std::string& name, const std::string& what) {
    return squishWarning(name,
                         "left out: the Squish tosser and GoldED's reader of such lists cannot "
                         "both read the " +
                             what);
}

// The counterpart for -t, where the tosser's reading alone decides and a semicolon is what remains
// to leave an area out for.
std::string tosserEndsTheLine(const std::string& name, const std::string& what) {
    return squishWarning(name, "left out: the Squish tosser would end the line at the " + what);
}

// Applies with and without -t, to the tag as well as to the path.
std::string tooLongWord(const std::string& name, const std::string& what) {
    return squishWarning(
        name, "left out: its " + what + " has 64 bytes or more, which crashes the Squish tosser");
}

// The area's line is still written, just without its -$n part.
std::string descriptionLeftOut(const std::string& name, const std::string& reason) {
    return squishWarning(name, "description left out: " + reason);
}

// The group stays in the line all the same, as in "-$g1" for news; the warning tells that GoldED
// will not see it. The char is appended as a single raw byte, so 0xE4 is not turned into UTF-8.
std::string groupLost(const std::string& name, char group) {
    return squishWarning(name, std::string("group ") + group +
                                   " is read as no group by GoldED's reader of Squish area lists");
}

// Without options the list serves the tosser and GoldED at once, so an area is written only if
// both can read its name and path, and groups and descriptions are added as -$g and -$n.
TEST(GeneratedLines, SquishAreaList) {
    // Where an area has two warnings, the group comes before the description, as for news and
    // phone. An area that is left out gets no further warning: jane's.talk has a Jam base, yet
    // just its quote is reported. *.msg areas carry no -$ options, so files.talk loses group,
    // description, -$d and -$m without a word. Inner quotes are escaped, and a description ending
    // in a backslash gets a blank after it, so that the backslash does not escape the closing
    // quote.
    expectGenerated(
        "lantern2squish", {},
        jamWarning("netjam") + jamWarning("long.desc") +
            bothCannotRead("fido;ger", "; in its name") +
            descriptionLeftOut("region50", "the Squish tosser would take its word 50 for a link") +
            groupLost("news", '1') +
            descriptionLeftOut("news", "the Squish tosser would take its word 2024-05 for a link") +
            groupLost("phone", '!') +
            descriptionLeftOut("phone",
                               "the Squish tosser would take its word 555-0100 for a link") +
            descriptionLeftOut("room",
                               "GoldED's reader of Squish area lists would take its -0 for a "
                               "passthrough area") +
            descriptionLeftOut(
                "c#.talk", "the Squish tosser would make the area passthrough for its word #fido") +
            descriptionLeftOut("ads", "the Squish tosser would end the line at its ;") +
            groupLost("say", '\xe4') + bothCannotRead("(fido)", "( in its name") +
            bothCannotRead("'quoted'", "' in its name") +
            bothCannotRead("jane's.talk", "' in its name") +
            bothCannotRead("a,b", ", in its name") + bothCannotRead("comma.path", ", in its path") +
            bothCannotRead("semicolon.path", "; in its path") + tooLongWord(tag64, "tag") +
            tooLongWord("deep", "path") + jamWarning("local.jam") +
            tooLongWord(name80 + ".one", "tag") + tooLongWord(name80 + ".two", "tag") +
            tooLongWord(hugeName, "tag"),
        "NetArea netmail c:\\msg\\netmail\\ -p2:5020/1.0\n"
        "NetArea netsquish c:\\msg\\netsq -$ -$gN -$d60 -p2:5020/1.0\n"
        "NetArea netjam c:\\msg\\netjam -p2:5020/1.0\n"
        "NetArea netpass netpass -0 -$gr -p2:5020/1.0 -$n\"Relayed only\"\n"
        "DupeArea dupes dupes -0 -p2:5020/1.0\n"
        "BadArea bad bad -0 -p2:5020/1.0 -$n\"Bad mail\"\n"
        "EchoArea fsx.general fsx.general -0 -$gF -$m100 -p2:5020/1.0 -$n\"Fsx general\"\n"
        "EchoArea ask.bob c:\\msg\\askbob -$ -$gq -$d30 -p2:5020/1.0 "
        "-$n\"Ask \\\"Bob\\\"s clinic\"\n"
        "EchoArea files.talk c:\\msg\\files\\ -p2:5020/1.0\n"
        "EchoArea long.desc c:\\msg\\long -p2:5020/1.0\n"
        "EchoArea region50 c:\\msg\\region50 -$ -p2:5020/1.0\n"
        "EchoArea news c:\\msg\\news -$ -$g1 -p2:5020/1.0\n"
        "EchoArea phone phone -0 -$g! -p2:5020/1.0\n"
        "EchoArea room c:\\msg\\room -$ -p2:5020/1.0\n"
        "EchoArea c#.talk c:\\msg\\csharp -$ -p2:5020/1.0\n"
        "EchoArea ads c:\\msg\\ads -$ -$gb -p2:5020/1.0\n"
        "EchoArea say c:\\msg\\say -$ -$g\xe4 -p2:5020/1.0 -$n\"Say \\\"hi there\\\"\"\n"
        "EchoArea files c:\\msg\\files -$ -p2:5020/1.0 -$n\"Files in c:\\files\\ \"\n"
        "EchoArea percent.path c:\\msg\\50%off -$ -p2:5020/1.0\n"
        "LocalArea sysop\"s.notes c:\\msg\\notes -$ -p2:5020/1.0 -$n\"The sysop\\\"s notes\"\n"
        "LocalArea local.pass local.pass -0 -$gZ -p2:5020/1.0\n"
        "LocalArea local.jam c:\\msg\\localjam -p2:5020/1.0\n");
}

// With -t the groups and descriptions go, and with them the warnings about both, while -$d and -$m
// stay because they are not meant for GoldED's reader alone.
TEST(GeneratedLines, SquishAreaListForTheTosser) {
    // The areas with parentheses, single quotes or commas in name or path are now written. That
    // brings up the Jam warning for jane's.talk, which the other mode hides behind leaving the
    // area out.
    expectGenerated("lantern2squish", {"-t"},
                    jamWarning("netjam") + jamWarning("long.desc") +
                        tosserEndsTheLine("fido;ger", "; in its name") + jamWarning("jane's.talk") +
                        tosserEndsTheLine("semicolon.path", "; in its path") +
                        tooLongWord(tag64, "tag") + tooLongWord("deep", "path") +
                        jamWarning("local.jam") + tooLongWord(name80 + ".one", "tag") +
                        tooLongWord(name80 + ".two", "tag") + tooLongWord(hugeName, "tag"),
                    "NetArea netmail c:\\msg\\netmail\\ -p2:5020/1.0\n"
                    "NetArea netsquish c:\\msg\\netsq -$ -$d60 -p2:5020/1.0\n"
                    "NetArea netjam c:\\msg\\netjam -p2:5020/1.0\n"
                    "NetArea netpass netpass -0 -p2:5020/1.0\n"
                    "DupeArea dupes dupes -0 -p2:5020/1.0\n"
                    "BadArea bad bad -0 -p2:5020/1.0\n"
                    "EchoArea fsx.general fsx.general -0 -$m100 -p2:5020/1.0\n"
                    "EchoArea ask.bob c:\\msg\\askbob -$ -$d30 -p2:5020/1.0\n"
                    "EchoArea files.talk c:\\msg\\files\\ -p2:5020/1.0\n"
                    "EchoArea long.desc c:\\msg\\long -p2:5020/1.0\n"
                    "EchoArea region50 c:\\msg\\region50 -$ -p2:5020/1.0\n"
                    "EchoArea news c:\\msg\\news -$ -p2:5020/1.0\n"
                    "EchoArea phone phone -0 -p2:5020/1.0\n"
                    "EchoArea room c:\\msg\\room -$ -p2:5020/1.0\n"
                    "EchoArea c#.talk c:\\msg\\csharp -$ -p2:5020/1.0\n"
                    "EchoArea ads c:\\msg\\ads -$ -p2:5020/1.0\n"
                    "EchoArea say c:\\msg\\say -$ -p2:5020/1.0\n"
                    "EchoArea files c:\\msg\\files -$ -p2:5020/1.0\n"
                    "EchoArea (fido) c:\\msg\\fido -$ -p2:5020/1.0\n"
                    "EchoArea 'quoted' c:\\msg\\quoted -p2:5020/1.0\n"
                    "EchoArea jane's.talk c:\\msg\\jane -p2:5020/1.0\n"
                    "EchoArea a,b c:\\msg\\ab -p2:5020/1.0\n"
                    "EchoArea comma.path c:\\msg\\a,b\\ -$ -p2:5020/1.0\n"
                    "EchoArea percent.path c:\\msg\\50%off -$ -p2:5020/1.0\n"
                    "LocalArea sysop\"s.notes c:\\msg\\notes -$ -p2:5020/1.0\n"
                    "LocalArea local.pass local.pass -0 -p2:5020/1.0\n"
                    "LocalArea local.jam c:\\msg\\localjam -p2:5020/1.0\n");
}

// Same form as squishWarning, with the name of the other tool in front.
std::string goldedWarning(const std::string& name, const std::string& reason) {
    return "lantern2golded: area " + name + ": " + reason + "\n";
}

// GoldED gets no passthrough areas, as there is no base to open; they are missing from the lines
// without a warning, and so the group ! of phone is not complained about either.
TEST(GeneratedLines, GoldedAreaDefinitions) {
    // Needed in the warnings of both long names: the first area is written and keeps the name, the
    // second is left out for being the same up to 80 characters.
    const std::string one = name80 + ".one";
    // Letters of groups are raised, so q becomes Q, digits get a #, so 7 becomes #7, and any other
    // group becomes 0 with a warning. An area without a description shows its name instead, which
    // is why the long name is warned about twice. Names and paths are quoted where they hold a
    // semicolon or comma, or a name starts with ( or a single quote; the quote inside jane's.talk
    // needs none. A quoted path ending in a backslash gets a blank before the closing quote, an
    // unquoted one stays as it is.
    expectGenerated(
        "lantern2golded", {},
        goldedWarning("long.desc",
                      "description longer than 80 characters; GoldED shows the first 80") +
            goldedWarning("fido;ger", "group + is not a GoldED group; written as no group (0)") +
            goldedWarning("say", "group \xe4 is not a GoldED group; written as no group (0)") +
            goldedWarning("percent.path",
                          "path holds %, and GoldED puts the environment variable NAME in place "
                          "of %NAME%") +
            goldedWarning(one, "name longer than 80 characters; GoldED keeps the first 80") +
            goldedWarning(one, "description longer than 80 characters; GoldED shows the first 80") +
            goldedWarning(name80 + ".two", "left out: GoldED would take it for area " + one +
                                               ", whose name is the same up to 80 characters") +
            goldedWarning(hugeName,
                          "left out: its line would pass the 1023 bytes GoldED reads of a line"),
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
        "areadef region50 \"Sysops of region 50\" 0 echo Squish c:\\msg\\region50 2:5020/1.0\n"
        "areadef news \"News 2024-05\" #1 echo Squish c:\\msg\\news 2:5020/1.0\n"
        "areadef room \"Room-0 talk\" 0 echo Squish c:\\msg\\room 2:5020/1.0\n"
        "areadef c#.talk \"Tag #fido and -more /or .dot\" 0 echo Squish c:\\msg\\csharp "
        "2:5020/1.0\n"
        "areadef ads \"Chat; no ads\" B echo Squish c:\\msg\\ads 2:5020/1.0\n"
        "areadef say \"Say \\\"hi there\\\"\" 0 echo Squish c:\\msg\\say 2:5020/1.0\n"
        "areadef files \"Files in c:\\files\\ \" 0 echo Squish c:\\msg\\files 2:5020/1.0\n"
        "areadef \"(fido)\" \"Fido talk\" 0 echo Squish c:\\msg\\fido 2:5020/1.0\n"
        "areadef \"'quoted'\" \"'quoted'\" 0 echo Opus c:\\msg\\quoted 2:5020/1.0\n"
        "areadef jane's.talk \"jane's.talk\" 0 echo Jam c:\\msg\\jane 2:5020/1.0\n"
        "areadef \"a,b\" \"a,b\" 0 echo Opus c:\\msg\\ab 2:5020/1.0\n"
        "areadef comma.path \"comma.path\" 0 echo Squish \"c:\\msg\\a,b\\ \" 2:5020/1.0\n"
        "areadef percent.path \"percent.path\" 0 echo Squish c:\\msg\\50%off 2:5020/1.0\n"
        "areadef semicolon.path \"semicolon.path\" 0 echo Squish \"c:\\msg;x\" 2:5020/1.0\n"
        "areadef " +
            tag64 + " \"" + tag64 +
            "\" 0 echo Squish c:\\msg\\t64 2:5020/1.0\n"
            "areadef deep \"deep\" 0 echo Opus " +
            deepPath +
            " 2:5020/1.0\n"
            "areadef \"sysop\\\"s.notes\" \"The sysop\\\"s notes\" 0 local Squish "
            "c:\\msg\\notes 2:5020/1.0\n"
            "areadef local.jam \"local.jam\" Z local Jam c:\\msg\\localjam 2:5020/1.0\n"
            "areadef " +
            one + " \"" + one + "\" 0 local Squish c:\\msg\\one 2:5020/1.0\n");
}

}  // namespace
}  // namespace lantern::testing
