/*
 * Tests the command line, the summary and the JSON document of lanterncheck by running the tool in
 * a sandbox. One fixture writes its own short configuration for each test and lets the tool find
 * it through LANTERN or by name. A second fixture builds on it with a configuration that uses
 * every statement and maps drive c: into the sandbox. Its tests look at the same data three ways:
 * as JSON with passwords masked, as JSON with passwords shown, and as table counts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include "config/every_statement_fixture.h"
#include "tests/harness.h"

namespace lantern::testing {
namespace {

using nlohmann::json;

class LanterncheckTest : public ::testing::Test {
  protected:
    // LANTERN names the sandbox's config in every run, so a call without a file operand loads that
    // one, and an operand takes its place.
    ToolRun check(const std::vector<std::string>& arguments) {
        return sandbox_.run("lanterncheck", arguments, {{"LANTERN", sandbox_.path("config")}});
    }
    Sandbox sandbox_;
};

TEST_F(LanterncheckTest, SummarisesASoundConfiguration) {
    sandbox_.write("config", "msgbasedir passthrough\naddress 2:5020/1\naddress 2:5020/1.1\n");
    const ToolRun run = check({});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("addresses            2\n"), std::string::npos) << run.out;
    // The closing line has 17 characters, its newline included. If the output were shorter, the
    // subtraction would wrap round and substr would throw, which also fails the test.
    EXPECT_EQ(run.out.substr(run.out.size() - 17), "Configuration OK\n");
}

TEST_F(LanterncheckTest, ReportsAFaultyConfigurationAndFails) {
    sandbox_.write("other.cfg", "name\nsysop\n");
    // Both faulty lines must be reported in one run: the loader goes on after the first fault and
    // refuses the configuration at the end.
    const ToolRun run = check({sandbox_.path("other.cfg")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "Line 1: There is a parameter missing after name!\n"
              "Error 1 (line 1): name\n"
              "Line 2: There is a parameter missing after sysop!\n"
              "Error 1 (line 2): sysop\n"
              "Please correct above error(s) first!\n");
}

TEST_F(LanterncheckTest, MissingFiles) {
    // A file named as an operand and one searched for through LANTERN fail with differently worded
    // messages, and both texts are fixed here. The search has fallbacks, among them a file called
    // config beside the one LANTERN names, so this test must not write one.
    const ToolRun named = check({sandbox_.path("nothing")});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.out, "Could not find config-file!\n");
    const ToolRun located =
        sandbox_.run("lanterncheck", {}, {{"LANTERN", sandbox_.path("nothing")}});
    EXPECT_EQ(located.status, 1);
    EXPECT_EQ(located.out, "Could not find Config-file\n");
}

TEST_F(LanterncheckTest, SuggestsTheClosestKeyword) {
    sandbox_.write("config", "msgbasedir passthrough\n\nSysopp Joe\nfrobnicate x\n");
    const ToolRun run = check({"--json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "Unrecognized line(3): Sysopp Joe\n"
              "lanterncheck: " +
                  sandbox_.path("config") +
                  ":3: did you mean \"sysop\"?\n"
                  "Unrecognized line(4): frobnicate x\n");
    // The suggestion is not acted on: the unknown line is skipped, the load succeeds and sysop
    // stays null.
    EXPECT_EQ(json::parse(run.out)["sysop"], nullptr);
}

TEST_F(LanterncheckTest, RejectsUnknownOptions) {
    struct Case {
        std::vector<std::string> arguments;
        std::string faults;
    };
    // Only the first fault is reported, so -jx hides --nope. A lone dash counts as an operand, and
    // --json with a value is an unknown option.
    const Case cases[] = {
        {{"--jsn"}, "lanterncheck: unknown option --jsn\n"},
        {{"a", "b"}, "lanterncheck: extra operand 'b'\n"},
        {{"--json=yes"}, "lanterncheck: unknown option --json=yes\n"},
        {{"-jx", "--nope", "a"}, "lanterncheck: unknown option -jx\n"},
        {{"a", "-"}, "lanterncheck: extra operand '-'\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = check(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  c.faults + "usage: lanterncheck [--json] [--show-secrets] [--strict] [FILE]\n");
    }
}

TEST_F(LanterncheckTest, OptionsMayFollowTheFileAndTwoDashesEndThem) {
    sandbox_.write("-odd.cfg", "msgbasedir passthrough\nsysop Odd\n");
    const ToolRun run = check({"--", "-odd.cfg"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 17), "Configuration OK\n");

    // Without the two dashes the leading dash makes the name an option, which is a usage error.
    // The full path in the next run starts with the sandbox directory, so it needs no such guard.
    const ToolRun takenForAnOption = check({"-odd.cfg", "--json"});
    EXPECT_EQ(takenForAnOption.status, 2);
    const ToolRun permuted = check({sandbox_.path("-odd.cfg"), "--json"});
    EXPECT_EQ(permuted.status, 0);
    EXPECT_EQ(json::parse(permuted.out)["sysop"], "Odd");
}

TEST_F(LanterncheckTest, JsonHoldsEveryTextExactly) {
    // The name holds a tab, a quote, a backslash, a control character and a byte above 127, each
    // of which JSON must escape or convert. There is no msgbasedir, hence the one warning expected
    // below.
    sandbox_.write("config",
                   "name Tab\tquote\" back\\slash \x01 \xC4\n"
                   "logperm 644\n"
                   "filelocalpwd secret\n"
                   "address 2:5020/1.3@fidonet\n");
    const ToolRun run = check({"--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Warning: No msgBaseDir specified in config file!\n");
    // Looks at the raw text, because parsing would hide how the character was written. The byte C4
    // leaves as the escape for U+00C4, which the parser turns into the two UTF-8 bytes C3 84.
    EXPECT_NE(run.out.find("\\u00C4"), std::string::npos);
    const json document = json::parse(run.out);
    EXPECT_EQ(document["name"], "Tab\tquote\" back\\slash \x01 \xC3\x84");
    // The permission is read as octal and printed as a decimal number: 644 is 6*64 + 4*8 + 4 =
    // 420.
    EXPECT_EQ(document["logPerm"], 420);
    EXPECT_EQ(document["logOwnerUser"], -1);
    // The mask has eight asterisks although the password has six letters, so it does not give away
    // the length.
    EXPECT_EQ(document["fileLocalPwd"], "********");
    EXPECT_EQ(document["msgBaseDir"], nullptr);
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside would split the macro's arguments.
    EXPECT_EQ(document["addr"][0],
              (json{{"zone", 2}, {"net", 5020}, {"node", 1}, {"point", 3}, {"domain", "fidonet"}}));
    EXPECT_EQ(document["configFiles"], json::array({sandbox_.path("config")}));
    // An area that was never defined has no group, as it has no name.
    EXPECT_EQ(document["badArea"]["group"], nullptr);
    EXPECT_FALSE(document.contains("addrCount"));
    EXPECT_EQ(json::parse(check({"--json", "--show-secrets"}).out)["fileLocalPwd"], "secret");
}

// A node that uses every statement, with its c: drive in the sandbox.
class LanterncheckEveryStatementTest : public LanterncheckTest {
  protected:
    // The files are laid out as drive c: will show them, so c:\fido\in is fido/in in the sandbox.
    // The chmod matters because document() demands an empty standard error, and a config with
    // passwords that others can read would bring a warning. The included file keeps its default
    // mode, so a password added there could do the same.
    void SetUp() override {
        sandbox_.makeDirectory("fido/in");
        sandbox_.write("fido/tab.chs", "");
        sandbox_.write("fido/carbons.cfg", includedStatements);
        sandbox_.write("config", everyStatement);
        // Its passwords are no one else's to read.
        ASSERT_EQ(::chmod(sandbox_.path("config").c_str(), 0600), 0);
    }
    // Loads the configuration with the given options and returns the parsed output, after checking
    // that the tool succeeded without any message. The options must include --json, as parsing the
    // plain summary would throw.
    json document(const std::vector<std::string>& options) {
        std::vector<std::string> arguments = options;
        arguments.push_back(sandbox_.path("config"));
        const std::string drive = sandbox_.dir().substr(0, sandbox_.dir().size() - 1);
        const ToolRun run = sandbox_.run("lanterncheck", arguments, {{"LANTERN_DRIVE_C", drive}});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        return json::parse(run.out);
    }
};

TEST_F(LanterncheckEveryStatementTest, JsonShowsEveryRecord) {
    const json d = document({"--json"});
    EXPECT_EQ(d["versionMajor"], 0);
    EXPECT_EQ(d["versionMinor"], 15);
    // The main file appears under the host path it was given by, the include under its DOS path
    // and not the sandbox path it was read from.
    EXPECT_EQ(d["configFiles"], json::array({sandbox_.path("config"), "c:\\fido\\carbons.cfg"}));
    EXPECT_EQ(d["addr"][1]["domain"], "fidonet");
    EXPECT_EQ(d["publicDirs"], json::array({"c:\\fido\\in\\"}));
    EXPECT_EQ(d["msgBaseDir"], "c:\\fido\\in\\");
    EXPECT_EQ(d["logPerm"], 420);
    EXPECT_EQ(d["logOwnerUser"], -1);
    EXPECT_EQ(d["logOwnerGroup"], -1);
    // Octal 022 in decimal: 2*8 + 2 = 18.
    EXPECT_EQ(d["fileFileUMask"], 18);
    EXPECT_EQ(d["fileLocalPwd"], "********");
    EXPECT_EQ(d["carbonAndQuit"], 1);

    const json& uplink = d["links"][0];
    EXPECT_EQ(uplink["hisAka"],
              (json{{"zone", 2}, {"net", 5020}, {"node", 10}, {"point", 0}, {"domain", nullptr}}));
    // References to other records are indexes into their tables. Zero is therefore a real
    // reference, as with packer below, and a link without a packer shows null.
    EXPECT_EQ(uplink["ourAka"], 1);
    EXPECT_EQ(uplink["name"], "Uplink");
    for (const char* password :
         {"defaultPwd", "pktPwd", "ticPwd", "areafixPwd", "filefixPwd", "bbsPwd", "sessionPwd"}) {
        EXPECT_EQ(uplink[password], "********") << password;
    }
    EXPECT_EQ(uplink["handle"], "Up");
    EXPECT_EQ(uplink["packer"], 0);
    EXPECT_EQ(uplink["echoMailFlavour"], 2);
    EXPECT_EQ(uplink["fileEchoFlavour"], 1);
    EXPECT_EQ(uplink["forwardPkts"], 1);
    EXPECT_EQ(uplink["allowEmptyPktPwd"], 2);
    EXPECT_EQ(uplink["areaFix"], 0);
    EXPECT_EQ(uplink["frequestFromUplink"], 0);
    // On a link these three settings have three states, since unset must stay distinct from off.
    // The links of an area hold the resolved 0 or 1: the first link's export on and import off
    // arrive below as 1 and 0, and the second link, with export unset, gets 1.
    EXPECT_EQ(uplink["export"], "on");
    EXPECT_EQ(uplink["import"], "off");
    EXPECT_EQ(uplink["mandatory"], "off");
    EXPECT_EQ(uplink["optGrp"], "AB");
    EXPECT_EQ(d["links"][1]["handle"], "Second");
    EXPECT_EQ(d["links"][1]["export"], "unset");
    EXPECT_EQ(d["links"][1]["packer"], nullptr);

    const json& echo = d["echoAreas"][0];
    EXPECT_EQ(echo["areaName"], "fido.ger");
    EXPECT_EQ(echo["description"], "German echo");
    EXPECT_EQ(echo["group"], "A");
    EXPECT_EQ(echo["purge"], 14);
    EXPECT_EQ(echo["dupeCheck"], 1);
    EXPECT_EQ(echo["dupeHistory"], 7);
    EXPECT_EQ(echo["useAka"], 0);
    EXPECT_EQ(echo["filePerm"], -1);
    EXPECT_EQ(echo["areaLinks"],
              (json::array({{{"link", 0}, {"export", 1}, {"import", 0}, {"mandatory", 0}},
                            {{"link", 1}, {"export", 1}, {"import", 1}, {"mandatory", 0}}})));
    EXPECT_EQ(d["netMailAreas"][0]["areaLinks"][0]["link"], 0);
    EXPECT_EQ(d["localAreas"][0]["lArg"], "lr");
    EXPECT_EQ(d["dupeArea"]["areaName"], "dupes");
    EXPECT_EQ(d["fileAreas"][0]["areaName"], "Soft");
    EXPECT_EQ(d["fileAreas"][0]["pathName"], "c:\\files\\soft\\");
    EXPECT_EQ(d["bbsAreas"][0]["description"], "Games");

    EXPECT_EQ(
        d["routes"][0],
        (json{{"flavour", 2}, {"enc", 0}, {"target", 0}, {"routeVia", 0}, {"pattern", "2:*"}}));
    EXPECT_EQ(d["routeFile"][0]["routeVia"], 2);
    EXPECT_EQ(d["routeFile"][0]["target"], nullptr);
    EXPECT_EQ(d["packs"][0], (json{{"name", "zip"}, {"call", "zip -9 $a $f"}}));
    // Code and mask are byte strings written in hexadecimal, two digits to a byte, so the eight
    // digits agree with a codeSize of 4.
    EXPECT_EQ(d["unpacks"][0], (json{{"offset", 0},
                                     {"matchCode", "504B0304"},
                                     {"mask", "FFFFFFFF"},
                                     {"codeSize", 4},
                                     {"call", "unzip -o $a"}}));

    const json& carbons = d["carbons"];
    // The size is asserted first because indexing a const json array past its end is undefined and
    // would not simply fail the test.
    ASSERT_EQ(carbons.size(), 5u);
    EXPECT_EQ(carbons[0]["text"], "Joe");
    // The target area is given as a path into this same document, so a reader can follow it to the
    // record. badArea is a single record and has no index.
    EXPECT_EQ(carbons[0]["area"], "echoAreas[0]");
    EXPECT_EQ(carbons[0]["isEcho"], 1);
    EXPECT_EQ(carbons[1]["area"], "localAreas[0]");
    EXPECT_EQ(carbons[1]["move"], 1);
    EXPECT_EQ(carbons[2]["area"], "netMailAreas[1]");
    EXPECT_EQ(carbons[2]["isNetMail"], 1);
    EXPECT_EQ(carbons[3]["area"], "badArea");
    EXPECT_EQ(carbons[3]["external"], 1);
    EXPECT_EQ(carbons[3]["areaName"], "prog.exe");
    EXPECT_EQ(carbons[4]["areaName"], nullptr);
    EXPECT_EQ(carbons[4]["reason"], "watched");

    EXPECT_EQ(d["remaps"][0]["toName"], "John Smith");
    EXPECT_EQ(d["remaps"][0]["oldAddress"]["zone"], 0);
    EXPECT_EQ(d["remaps"][1]["toName"], nullptr);
    EXPECT_EQ(d["remaps"][1]["oldAddress"]["domain"], "fidonet");
    EXPECT_EQ(d["nodelists"][0], (json{{"nodelistName", "NODELIST"},
                                       {"diffUpdate", "NODEDIFF"},
                                       {"fullUpdate", "NODELIST.ZIP"},
                                       {"defaultZone", 2},
                                       {"format", 1}}));
}

TEST_F(LanterncheckEveryStatementTest, SecretsOnlyWhenAsked) {
    // The configuration is the one whose passwords came out masked above, so the option alone
    // makes the difference. The packet and default passwords of a link have different values,
    // which would reveal fields that were swapped.
    const json d = document({"--json", "--show-secrets"});
    EXPECT_EQ(d["links"][0]["pktPwd"], "pkt");
    EXPECT_EQ(d["links"][0]["defaultPwd"], "secret");
    EXPECT_EQ(d["links"][0]["ticPwd"], "tic");
    EXPECT_EQ(d["links"][1]["pktPwd"], "pw");
    EXPECT_EQ(d["links"][1]["defaultPwd"], "pw2");
    EXPECT_EQ(d["fileLocalPwd"], "local");
}

TEST_F(LanterncheckEveryStatementTest, SummaryCountsTheTables) {
    const std::string drive = sandbox_.dir().substr(0, sandbox_.dir().size() - 1);
    const ToolRun run =
        sandbox_.run("lanterncheck", {sandbox_.path("config")}, {{"LANTERN_DRIVE_C", drive}});
    EXPECT_EQ(run.status, 0);
    // The whole text is compared, so the order of the rows and the padding count too: each number
    // starts after 21 characters, as in the 12 of "config files" and 9 spaces. The two config
    // files are the main one and its include.
    EXPECT_EQ(run.out,
              "config files         2\n"
              "addresses            2\n"
              "links                2\n"
              "netmail areas        2\n"
              "echo areas           1\n"
              "local areas          1\n"
              "file areas           1\n"
              "bbs areas            1\n"
              "routes               3\n"
              "packers              1\n"
              "unpackers            1\n"
              "carbon rules         5\n"
              "remaps               2\n"
              "nodelists            1\n"
              "Configuration OK\n");
}

}  // namespace
}  // namespace lantern::testing
