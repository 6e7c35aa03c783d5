/*
 * Runs lantern2squish in a sandbox and compares its status, its messages and the squish.cfg it
 * writes to the letter, without needing Squish. A test writes the lantern configuration, calls
 * generate() and reads the output back. Tests that need another configuration path or a drive
 * mapping call the sandbox directly instead.
 */
#include <gtest/gtest.h>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

const std::string banner = "lantern2squish\n------------\n";

class Lantern2squishTest : public ::testing::Test {
  protected:
    ToolRun generate(const std::vector<std::string>& arguments) const {
        return sandbox_.run("lantern2squish", arguments, {{"LANTERN", sandbox_.path("config")}});
    }

    // The message repeats the output name as it was typed, even when that is a DOS path which is
    // mapped for the writing.
    std::string generating(const std::string& output) const {
        return banner + "Generating Config-file " + output + "\n";
    }

    Sandbox sandbox_;
};

TEST_F(Lantern2squishTest, UsageWithoutArguments) {
    // The option alone does not stand in for the output name, in either case of its letter.
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"-t"},
                                  std::vector<std::string>{"-T"}}) {
        const ToolRun run = generate(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, banner +
                               "\nUsage:\n"
                               "   lantern2squish <squish.cfg> [<default.cfg>]\n"
                               "   (you may read config defaults from default.cfg)\n"
                               "\nExample:\n"
                               "   lantern2squish ~/squish/squish.cfg\n\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(Lantern2squishTest, ForTheTosserInEitherCase) {
    sandbox_.write("config",
                   "address 1:2/3\nmsgbasedir passthrough\n"
                   "echoarea a c:\\msg\\a -b Squish -d \"Chat\" -g A -p 7\n");
    sandbox_.write("default.cfg", "; defaults\n");
    for (const char* flag : {"-t", "-T"}) {
        // The defaults file ends up unchanged at the head of the output, and an argument after it
        // has no effect.
        const ToolRun run = generate({flag, "squish.cfg", "default.cfg", "ignored"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, generating("squish.cfg"));
        EXPECT_EQ(run.err, "");
        // For the tosser the group and the description are left out, while -p 7 of the area stays
        // as -$d7. The -p in the output is something else: the area's own address.
        EXPECT_EQ(sandbox_.read("squish.cfg"),
                  "; defaults\nEchoArea a c:\\msg\\a -$ -$d7 -p1:2/3.0\n");
    }
    // Without it, GoldED's extensions.
    ASSERT_EQ(generate({"squish.cfg"}).status, 0);
    // The same area now also has its group as -$gA and its description as -$n"Chat". No defaults
    // file is given, so the earlier first line is gone: the output is written anew and not
    // appended to.
    EXPECT_EQ(sandbox_.read("squish.cfg"),
              "EchoArea a c:\\msg\\a -$ -$gA -$d7 -p1:2/3.0 -$n\"Chat\"\n");
}

TEST_F(Lantern2squishTest, AMissingConfigurationLeavesTheOutputUntouched) {
    sandbox_.write("squish.cfg", "previous\n");
    const ToolRun run =
        sandbox_.run("lantern2squish", {"squish.cfg"}, {{"LANTERN", sandbox_.path("none")}});
    EXPECT_EQ(run.status, 1);
    // The message about generating comes before the configuration is read, so it appears even in a
    // run that fails. The old output survives because it is not touched until the configuration
    // has been found.
    EXPECT_EQ(run.out, generating("squish.cfg") + "Could not find Config-file\n");
    EXPECT_EQ(sandbox_.read("squish.cfg"), "previous\n");
}

TEST_F(Lantern2squishTest, UndefinedDupeAndBadAreasGetNoLine) {
    sandbox_.write(
        "config", "address 1:2/3\nmsgbasedir passthrough\nechoarea a " + sandbox_.path("a") + "\n");
    const ToolRun run = generate({"squish.cfg"});
    EXPECT_EQ(run.status, 0);
    // The configuration names neither a dupe area nor a bad area, and the output has the echo area
    // alone. Without -b Squish there is no -$ either.
    EXPECT_EQ(sandbox_.read("squish.cfg"), "EchoArea a " + sandbox_.path("a") + " -p1:2/3.0\n");
}

// The address is settled only after the whole configuration is read: the early area gets the first
// address, 1:2/3.0, and not the later 1:2/3.1. Without an address -p is left out. A passthrough
// area has -0, and its name stands where the path would be.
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
    // The final slash is dropped because the mapped path brings its own.
    const std::string drive = sandbox_.dir().substr(0, sandbox_.dir().size() - 1);
    const ToolRun run =
        sandbox_.run("lantern2squish", {"c:\\squish\\squish.cfg", "c:\\fido\\default.cfg"},
                     {{"LANTERN", "c:\\fido\\config"}, {"LANTERN_DRIVE_C", drive}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, generating("c:\\squish\\squish.cfg"));
    // Mapping applies to the files the tool opens itself. The area's path is only text for the
    // output and stays c:\msg\a.
    EXPECT_EQ(sandbox_.read("squish/squish.cfg"),
              "; defaults\nEchoArea a c:\\msg\\a -$ -p1:2/3.0\n");
}

}  // namespace
}  // namespace lantern::testing
