#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

const std::string banner = "lantern2golded\n------------\n";

const std::string usage = banner +
                          "\nUsage:\n"
                          "   lantern2golded [-a] <goldedConfigFileName> [<default.cfg>]\n"
                          "   (you may read config defaults from default.cfg)\n"
                          "   (-a exports areas only)\n"
                          "\nExample:\n"
                          "   lantern2golded ~/golded/golded.cfg\n\n";

// A node with an area of every kind; file names are written as the areas give them.
std::string nodeConfig(const Sandbox& sandbox) {
    const std::string dir = sandbox.dir();
    return "sysop Jane Doe\n"
           "address 2:123/456\n"
           "address 2:123/456.7\n"
           "msgbasedir passthrough\n"
           "link Uplink\n"
           "aka 2:123/1\n"
           "password secret\n"
           "netmailarea NetMail " +
           dir +
           "netmail -b Squish -d \"Private mail\"\n"
           "netmailarea netpass passthrough\n"
           "dupearea dupes " +
           dir +
           "dupes\n"
           "badarea bad " +
           dir +
           "bad -b Jam\n"
           "echoarea Test.Area c:\\msg\\test -b Squish -d \"Local chat\" -g A -p 30 2:123/1\n"
           "echoarea pass.through passthrough -g B 2:123/1\n"
           "echoarea plain.msg " +
           dir +
           "plain -a 2:123/456.7 2:123/1\n"
           "localarea local.jam " +
           dir + "lj -b Jam -g L\n";
}

std::string nodeLines() {
    return "username Jane Doe\n\n"
           "Address 2:123/456.0\n"
           "Address 2:123/456.7\n"
           "\n";
}

std::string areaLines(const Sandbox& sandbox) {
    const std::string dir = sandbox.dir();
    return "areadef netmail \"Private mail\" 0 net Squish " + dir +
           "netmail 2:123/456.0\n"
           "areadef dupes \"dupes\" 0 local Opus " +
           dir +
           "dupes 2:123/456.0\n"
           "areadef bad \"bad\" 0 local Jam " +
           dir +
           "bad 2:123/456.0\n"
           "areadef test.area \"Local chat\" A echo Squish c:\\msg\\test 2:123/456.0\n"
           "areadef plain.msg \"plain.msg\" 0 echo Opus " +
           dir +
           "plain 2:123/456.7\n"
           "areadef local.jam \"local.jam\" L local Jam " +
           dir + "lj 2:123/456.0\n";
}

class Lantern2goldedTest : public ::testing::Test {
  protected:
    Lantern2goldedTest() { sandbox_.write("config", nodeConfig(sandbox_)); }

    ToolRun generate(const std::vector<std::string>& arguments) const {
        return sandbox_.run("lantern2golded", arguments, {{"LANTERN", sandbox_.path("config")}});
    }

    std::string generating(const std::string& output) const {
        return banner + "Generating Config-file " + output + "\n";
    }

    Sandbox sandbox_;
};

TEST_F(Lantern2goldedTest, WritesTheNodeAndEveryAreaInPlaceOfAPreviousOutput) {
    sandbox_.write("golded.cfg", "areadef old \"old\" 0 echo Opus c:\\old 1:1/1.0\n");
    const ToolRun run = generate({"golded.cfg"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, generating("golded.cfg"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(sandbox_.read("golded.cfg"), nodeLines() + areaLines(sandbox_));
}

TEST_F(Lantern2goldedTest, AppendsToACopyOfTheDefaults) {
    const std::string defaults = "; GoldED defaults\r\n" + std::string(3000, 'x') + "\nlast";
    sandbox_.write("default.cfg", defaults);
    const ToolRun run = generate({"golded.cfg", "default.cfg", "ignored"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(sandbox_.read("golded.cfg"), defaults + nodeLines() + areaLines(sandbox_));
    EXPECT_EQ(sandbox_.read("default.cfg"), defaults);
}

TEST_F(Lantern2goldedTest, AreasOnlyInEitherCase) {
    sandbox_.write("default.cfg", "; defaults\n");
    for (const char* flag : {"-a", "-A"}) {
        const ToolRun plain = generate({flag, "golded.cfg"});
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(plain.out, generating("golded.cfg"));
        EXPECT_EQ(sandbox_.read("golded.cfg"), areaLines(sandbox_));

        const ToolRun copied = generate({flag, "golded.cfg", "default.cfg", "ignored"});
        EXPECT_EQ(copied.status, 0);
        EXPECT_EQ(sandbox_.read("golded.cfg"), "; defaults\n" + areaLines(sandbox_));
    }
}

TEST_F(Lantern2goldedTest, Usage) {
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"-a"},
                                  std::vector<std::string>{"-A"}}) {
        const ToolRun run = generate(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, usage);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(Lantern2goldedTest, WithoutSysopNoUserNameAndWithoutAddressesABlankLine) {
    sandbox_.write("config", "msgbasedir passthrough\naddress 1:2/3\n");
    ASSERT_EQ(generate({"golded.cfg"}).status, 0);
    EXPECT_EQ(sandbox_.read("golded.cfg"), "Address 1:2/3.0\n\n");
    sandbox_.write("config", "msgbasedir passthrough\nsysop Jane Doe\n");
    ASSERT_EQ(generate({"golded.cfg"}).status, 0);
    EXPECT_EQ(sandbox_.read("golded.cfg"), "username Jane Doe\n\n\n");
}

TEST_F(Lantern2goldedTest, AreasWithoutAMessageBaseOrAnAddress) {
    const std::string dir = sandbox_.dir();
    sandbox_.write("config",
                   "msgbasedir passthrough\n"
                   "echoarea early " +
                       dir +
                       "early\n"
                       "localarea turned passthrough -b Jam\n"
                       "address 1:2/3\n"
                       "netmailarea netpass passthrough\n"
                       "localarea localpass passthrough\n");
    const ToolRun run = generate({"-a", "golded.cfg"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(sandbox_.read("golded.cfg"),
              "areadef early \"early\" 0 echo Opus " + dir + "early 1:2/3.0\n");
}

TEST_F(Lantern2goldedTest, AFaultyConfigurationLeavesTheOutputUntouched) {
    sandbox_.write("config", "name\n" + nodeConfig(sandbox_));
    sandbox_.write("golded.cfg", "previous\n");
    sandbox_.write("default.cfg", "defaults\n");
    const ToolRun run = generate({"-a", "golded.cfg", "default.cfg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, generating("golded.cfg") +
                           "Line 1: There is a parameter missing after name!\n"
                           "Error 1 (line 1): name\n"
                           "Please correct above error(s) first!\n");
    EXPECT_EQ(sandbox_.read("golded.cfg"), "previous\n");
}

TEST_F(Lantern2goldedTest, MissingDefaultsLeaveTheOutputAsItWas) {
    sandbox_.write("golded.cfg", "previous\n");
    const ToolRun run = generate({"golded.cfg", "default.cfg"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, generating("golded.cfg"));
    EXPECT_EQ(run.err, "Orig. file not found!: No such file or directory\n");
    EXPECT_EQ(sandbox_.read("golded.cfg"), "previous\n");
}

TEST_F(Lantern2goldedTest, DefaultsThatAreTheOutputAreLeftUntouched) {
    sandbox_.write("golded.cfg", "defaults\n");
    const ToolRun run = generate({"-a", "golded.cfg", "./golded.cfg"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Orig. file and dest. file are the same file!\n");
    EXPECT_EQ(sandbox_.read("golded.cfg"), "defaults\n");
}

TEST_F(Lantern2goldedTest, OutputsThatCannotBeWritten) {
    sandbox_.makeDirectory("out");
    sandbox_.write("default.cfg", "defaults\n");
    const struct {
        std::vector<std::string> arguments;
        std::string output;
        std::string err;
    } cases[] = {
        {{"out"}, "out", ""},
        {{"out", "default.cfg"}, "out", "Can't create dest. file!: Is a directory\n"},
        {{"nowhere/golded.cfg"}, "nowhere/golded.cfg", ""},
        {{"nowhere/golded.cfg", "default.cfg"},
         "nowhere/golded.cfg",
         "Can't create dest. file!: No such file or directory\n"},
        {{"/dev/full"}, "/dev/full", ""},
        {{"-a", "/dev/full", "default.cfg"}, "/dev/full", ""},
    };
    for (const auto& c : cases) {
        const ToolRun run = generate(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments[0];
        EXPECT_EQ(run.out, generating(c.output) + "Could not write " + c.output + "\n");
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_TRUE(std::filesystem::is_directory(sandbox_.path("out")));
    EXPECT_FALSE(sandbox_.exists("nowhere"));
}

TEST_F(Lantern2goldedTest, ALinkAsOutputIsKeptAndItsFileWritten) {
    sandbox_.write("target.cfg", "previous\n");
    std::filesystem::create_symlink(sandbox_.path("target.cfg"), sandbox_.path("golded.cfg"));
    const ToolRun run = generate({"-a", "golded.cfg"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(sandbox_.path("golded.cfg")));
    EXPECT_EQ(sandbox_.read("target.cfg"), areaLines(sandbox_));
}

}  // namespace
}  // namespace lantern::testing
