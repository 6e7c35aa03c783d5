#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

using nlohmann::json;

class LanterncheckTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(run.out.substr(run.out.size() - 17), "Configuration OK\n");
}

TEST_F(LanterncheckTest, ReportsAFaultyConfigurationAndFails) {
    sandbox_.write("other.cfg", "name\nsysop\n");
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
    const ToolRun named = check({sandbox_.path("nothing")});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.out, "Could not find config-file!\n");
    const ToolRun located = sandbox_.run("lanterncheck", {}, {{"LANTERN", sandbox_.path("nothing")}});
    EXPECT_EQ(located.status, 1);
    EXPECT_EQ(located.out, "Could not find Config-file\n");
}

TEST_F(LanterncheckTest, SuggestsTheClosestKeyword) {
    sandbox_.write("config", "msgbasedir passthrough\n\nSysopp Joe\nfrobnicate x\n");
    const ToolRun run = check({"--json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "Unrecognized line(3): Sysopp Joe\n"
              "lanterncheck: " + sandbox_.path("config") + ":3: did you mean \"sysop\"?\n"
              "Unrecognized line(4): frobnicate x\n");
    EXPECT_EQ(json::parse(run.out)["sysop"], nullptr);
}

TEST_F(LanterncheckTest, RejectsUnknownOptions) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--jsn"}, std::vector<std::string>{"a", "b"}}) {
        const ToolRun run = check(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "usage: lanterncheck [--json] [--show-secrets] [FILE]\n");
    }
}

TEST_F(LanterncheckTest, JsonHoldsEveryTextExactly) {
    sandbox_.write("config",
                   "name Tab\tquote\" back\\slash \x01 \xC4\n"
                   "logperm 644\n"
                   "filelocalpwd secret\n"
                   "address 2:5020/1.3@fidonet\n");
    const ToolRun run = check({"--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Warning: No msgBaseDir specified in config file!\n");
    EXPECT_NE(run.out.find("\\u00C4"), std::string::npos);
    const json document = json::parse(run.out);
    EXPECT_EQ(document["name"], "Tab\tquote\" back\\slash \x01 \xC3\x84");
    EXPECT_EQ(document["logPerm"], 420);
    EXPECT_EQ(document["logOwnerUser"], -1);
    EXPECT_EQ(document["fileLocalPwd"], "********");
    EXPECT_EQ(document["msgBaseDir"], nullptr);
    EXPECT_EQ(document["addr"][0], (json{{"zone", 2}, {"net", 5020}, {"node", 1}, {"point", 3},
                                          {"domain", "fidonet"}}));
    EXPECT_EQ(document["configFiles"], json::array({sandbox_.path("config")}));
    EXPECT_EQ(document["badArea"]["group"], std::string(1, '\0'));
    EXPECT_FALSE(document.contains("addrCount"));
    EXPECT_EQ(json::parse(check({"--json", "--show-secrets"}).out)["fileLocalPwd"], "secret");
}

}  // namespace
}  // namespace lantern::testing
