#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

const std::string banner = "lantern2squish\n------------\n";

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
           "netmail -b Squish\n"
           "netmailarea netpass passthrough\n"
           "dupearea dupes " +
           dir +
           "dupes\n"
           "badarea bad " +
           dir +
           "bad -b Jam\n"
           "echoarea Test.Area c:\\msg\\test -b Squish -d \"Local chat\" -g A -p 30 -$m 500 "
           "2:123/1\n"
           "echoarea pass.through passthrough -g B -d \"Just passing\" -a 2:123/456.7 2:123/1\n"
           "echoarea plain.msg " +
           dir +
           "plain -g 0 2:123/1 -r\n"
           "localarea local.jam " +
           dir + "lj -b Jam -p 0x1F\n";
}

std::string nodeLines(const Sandbox& sandbox) {
    const std::string dir = sandbox.dir();
    return "NetArea netmail " + dir +
           "netmail -$ -p2:123/456.0\n"
           "NetArea netpass netpass -0 -p2:123/456.0\n"
           "DupeArea dupes " +
           dir +
           "dupes -p2:123/456.0\n"
           "BadArea bad " +
           dir +
           "bad -p2:123/456.0\n"
           "EchoArea test.area c:\\msg\\test -$ -$n\"Local chat\" -$gA -$d30 -$m500 "
           "-p2:123/456.0\n"
           "EchoArea pass.through pass.through -0 -$n\"Just passing\" -$gB -p2:123/456.7\n"
           "EchoArea plain.msg " +
           dir +
           "plain -p2:123/456.0\n"
           "LocalArea local.jam " +
           dir + "lj -p2:123/456.0\n";
}

// The Squish area list has no word for a Jam base.
const std::string jamWarnings =
    "lantern2squish: area bad: written as a *.msg area, as a Squish area list cannot express a "
    "Jam base\n"
    "lantern2squish: area local.jam: written as a *.msg area, as a Squish area list cannot "
    "express a Jam base\n";

class Lantern2squishTest : public ::testing::Test {
  protected:
    Lantern2squishTest() { sandbox_.write("config", nodeConfig(sandbox_)); }

    ToolRun generate(const std::vector<std::string>& arguments) const {
        return sandbox_.run("lantern2squish", arguments, {{"LANTERN", sandbox_.path("config")}});
    }

    std::string generating(const std::string& output) const {
        return banner + "Generating Config-file " + output + "\n";
    }

    Sandbox sandbox_;
};

TEST_F(Lantern2squishTest, WritesEveryAreaInOrderInPlaceOfAPreviousOutput) {
    sandbox_.write("squish.cfg", "EchoArea old.area c:\\old -p1:1/1.0\n");
    const ToolRun run = generate({"squish.cfg"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, generating("squish.cfg"));
    EXPECT_EQ(run.err, jamWarnings);
    EXPECT_EQ(sandbox_.read("squish.cfg"), nodeLines(sandbox_));
}

TEST_F(Lantern2squishTest, AppendsTheAreasToACopyOfTheDefaults) {
    const std::string defaults =
        "; Squish defaults\r\nOrigin Jane's node\n" + std::string(5000, 'x') + "\nPack Zip";
    sandbox_.write("default.cfg", defaults);
    sandbox_.write("squish.cfg", "old contents\n");
    const ToolRun run = generate({"squish.cfg", "default.cfg", "ignored"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, generating("squish.cfg"));
    EXPECT_EQ(run.err, jamWarnings);
    EXPECT_EQ(sandbox_.read("squish.cfg"), defaults + nodeLines(sandbox_));
    EXPECT_EQ(sandbox_.read("default.cfg"), defaults);
}

TEST_F(Lantern2squishTest, UsageWithoutArguments) {
    const ToolRun run = generate({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, banner +
                           "\nUsage:\n"
                           "   lantern2squish <squish.cfg> [<default.cfg>]\n"
                           "   (you may read config defaults from default.cfg)\n"
                           "\nExample:\n"
                           "   lantern2squish ~/squish/squish.cfg\n\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(Lantern2squishTest, AFaultyConfigurationLeavesTheOutputUntouched) {
    sandbox_.write("config", "name\n" + nodeConfig(sandbox_));
    sandbox_.write("squish.cfg", "previous\n");
    sandbox_.write("default.cfg", "defaults\n");
    for (const auto& arguments : {std::vector<std::string>{"squish.cfg"},
                                  std::vector<std::string>{"squish.cfg", "default.cfg"}}) {
        const ToolRun run = generate(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, generating("squish.cfg") +
                               "Line 1: There is a parameter missing after name!\n"
                               "Error 1 (line 1): name\n"
                               "Please correct above error(s) first!\n");
        EXPECT_EQ(sandbox_.read("squish.cfg"), "previous\n");
    }
}

TEST_F(Lantern2squishTest, AMissingConfigurationLeavesTheOutputUntouched) {
    sandbox_.write("squish.cfg", "previous\n");
    const ToolRun run =
        sandbox_.run("lantern2squish", {"squish.cfg"}, {{"LANTERN", sandbox_.path("none")}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, generating("squish.cfg") + "Could not find Config-file\n");
    EXPECT_EQ(sandbox_.read("squish.cfg"), "previous\n");
}

TEST_F(Lantern2squishTest, UndefinedDupeAndBadAreasGetNoLine) {
    sandbox_.write(
        "config", "address 1:2/3\nmsgbasedir passthrough\nechoarea a " + sandbox_.path("a") + "\n");
    const ToolRun run = generate({"squish.cfg"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(sandbox_.read("squish.cfg"), "EchoArea a " + sandbox_.path("a") + " -p1:2/3.0\n");
}

TEST_F(Lantern2squishTest, AnAreaBeforeTheFirstAddressTakesTheMainAddress) {
    sandbox_.write("config",
                   "msgbasedir passthrough\nechoarea early passthrough\naddress 1:2/3\n"
                   "address 1:2/3.1\n");
    ASSERT_EQ(generate({"squish.cfg"}).status, 0);
    EXPECT_EQ(sandbox_.read("squish.cfg"), "EchoArea early early -0 -p1:2/3.0\n");
    sandbox_.write("config", "msgbasedir passthrough\nechoarea early passthrough\n");
    ASSERT_EQ(generate({"squish.cfg"}).status, 0);
    EXPECT_EQ(sandbox_.read("squish.cfg"), "EchoArea early early -0\n");
}

TEST_F(Lantern2squishTest, DosPathsAreMapped) {
    sandbox_.makeDirectory("fido");
    sandbox_.makeDirectory("squish");
    sandbox_.write("fido/config",
                   "address 1:2/3\nmsgbasedir passthrough\n"
                   "echoarea a c:\\msg\\a -b Squish\n");
    sandbox_.write("fido/default.cfg", "; defaults\n");
    const std::string drive = sandbox_.dir().substr(0, sandbox_.dir().size() - 1);
    const ToolRun run =
        sandbox_.run("lantern2squish", {"c:\\squish\\squish.cfg", "c:\\fido\\default.cfg"},
                     {{"LANTERN", "c:\\fido\\config"}, {"LANTERN_DRIVE_C", drive}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, generating("c:\\squish\\squish.cfg"));
    EXPECT_EQ(sandbox_.read("squish/squish.cfg"),
              "; defaults\nEchoArea a c:\\msg\\a -$ -p1:2/3.0\n");
}

TEST_F(Lantern2squishTest, MissingDefaultsLeaveTheOutputAsItWas) {
    sandbox_.write("squish.cfg", "previous\n");
    const ToolRun run = generate({"squish.cfg", "default.cfg"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, generating("squish.cfg"));
    EXPECT_EQ(run.err, "Orig. file not found!: No such file or directory\n");
    EXPECT_EQ(sandbox_.read("squish.cfg"), "previous\n");

    const ToolRun fresh = generate({"new.cfg", "default.cfg"});
    EXPECT_EQ(fresh.status, 2);
    EXPECT_FALSE(sandbox_.exists("new.cfg"));
}

TEST_F(Lantern2squishTest, ADirectoryAsDefaultsLeavesTheOutputAsItWas) {
    sandbox_.makeDirectory("defaults");
    sandbox_.write("squish.cfg", "previous\n");
    const ToolRun run = generate({"squish.cfg", "defaults"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Orig. file not found!: Is a directory\n");
    EXPECT_EQ(sandbox_.read("squish.cfg"), "previous\n");
}

TEST_F(Lantern2squishTest, DefaultsThatAreTheOutputAreLeftUntouched) {
    sandbox_.write("squish.cfg", "defaults\n");
    std::filesystem::create_symlink(sandbox_.path("squish.cfg"), sandbox_.path("link.cfg"));
    const std::vector<std::vector<std::string>> cases = {
        {"squish.cfg", "squish.cfg"}, {"./squish.cfg", "squish.cfg"}, {"link.cfg", "squish.cfg"}};
    for (const auto& arguments : cases) {
        const ToolRun run = generate(arguments);
        EXPECT_EQ(run.status, 2) << arguments[0];
        EXPECT_EQ(run.out, generating(arguments[0]));
        EXPECT_EQ(run.err, "Orig. file and dest. file are the same file!\n");
        EXPECT_EQ(sandbox_.read("squish.cfg"), "defaults\n");
    }
}

TEST_F(Lantern2squishTest, ADirectoryAsOutputIsLeftAlone) {
    sandbox_.makeDirectory("out");
    sandbox_.write("out/keep", "kept\n");
    sandbox_.write("default.cfg", "defaults\n");
    const ToolRun plain = generate({"out"});
    EXPECT_EQ(plain.status, 2);
    EXPECT_EQ(plain.out, generating("out") + "Could not write out\n");
    EXPECT_EQ(plain.err, "");

    const ToolRun copied = generate({"out", "default.cfg"});
    EXPECT_EQ(copied.status, 2);
    EXPECT_EQ(copied.out, generating("out") + "Could not write out\n");
    EXPECT_EQ(copied.err, "Can't create dest. file!: Is a directory\n");
    EXPECT_EQ(sandbox_.read("out/keep"), "kept\n");
}

TEST_F(Lantern2squishTest, AMissingFolderIsReported) {
    sandbox_.write("default.cfg", "defaults\n");
    const ToolRun plain = generate({"nowhere/squish.cfg"});
    EXPECT_EQ(plain.status, 2);
    EXPECT_EQ(plain.out, generating("nowhere/squish.cfg") + "Could not write nowhere/squish.cfg\n");

    const ToolRun copied = generate({"nowhere/squish.cfg", "default.cfg"});
    EXPECT_EQ(copied.status, 2);
    EXPECT_EQ(copied.out,
              generating("nowhere/squish.cfg") + "Could not write nowhere/squish.cfg\n");
    EXPECT_EQ(copied.err, "Can't create dest. file!: No such file or directory\n");
    EXPECT_FALSE(sandbox_.exists("nowhere"));
}

TEST_F(Lantern2squishTest, AFailedWriteIsReported) {
    sandbox_.write("default.cfg", "defaults\n");
    for (const auto& arguments : {std::vector<std::string>{"/dev/full"},
                                  std::vector<std::string>{"/dev/full", "default.cfg"}}) {
        const ToolRun run = generate(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, generating("/dev/full") + "Could not write /dev/full\n");
        EXPECT_EQ(run.err, "");
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(Lantern2squishTest, ALinkAsOutputIsKeptAndItsFileWritten) {
    sandbox_.write("target.cfg", "previous\n");
    std::filesystem::create_symlink(sandbox_.path("target.cfg"), sandbox_.path("squish.cfg"));
    std::filesystem::create_symlink("/dev/null", sandbox_.path("null.cfg"));
    const ToolRun run = generate({"squish.cfg"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(sandbox_.path("squish.cfg")));
    EXPECT_EQ(sandbox_.read("target.cfg"), nodeLines(sandbox_));

    const ToolRun device = generate({"null.cfg"});
    EXPECT_EQ(device.status, 0);
    EXPECT_EQ(device.out, generating("null.cfg"));
    EXPECT_TRUE(std::filesystem::is_symlink(sandbox_.path("null.cfg")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace lantern::testing
