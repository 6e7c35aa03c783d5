// What lanterncheck says on standard error beside the loader's own messages: warnings about
// values that load but cannot be meant, and hints about why a file was not read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

const std::string sound = "msgbasedir passthrough\n";
const std::string summaryEnd = "Configuration OK\n";

class LanterncheckWarningsTest : public ::testing::Test {
  protected:
    // Rewrites the same file on each call, so one test can try many configurations in turn. The
    // tool gets the bare name, and that is how its messages must print it.
    ToolRun check(const std::string& config, const std::vector<std::string>& options = {}) {
        sandbox_.write("node.cfg", config);
        // Its passwords are no one else's to read.
        ::chmod(sandbox_.path("node.cfg").c_str(), 0600);
        std::vector<std::string> arguments = options;
        arguments.push_back("node.cfg");
        return sandbox_.run("lanterncheck", arguments);
    }
    Sandbox sandbox_;
};

TEST_F(LanterncheckWarningsTest, EachWarningHasItsLineAndTheLoadStillSucceeds) {
    struct Case {
        std::string lines;
        std::string warning;
    };
    // Every case must cause exactly one warning, since standard error is compared whole; that is
    // why the link with the oversized net has a password. A number is read up to its first other
    // character, so 50x loads as 50 and bogus as 0. Echo and local areas share one set of names,
    // and case is ignored there and between file areas.
    const Case cases[] = {
        {"address 2:5020/bogus\n",
         "node.cfg:2: address 2:5020/bogus: the node \"bogus\" is not a number; it loads as 0"},
        {"address 2:50x/1\n",
         "node.cfg:2: address 2:50x/1: the net \"50x\" is not a number; it loads as 50"},
        {"address 99999999:1/2\n",
         "node.cfg:2: address 99999999:1/2: the zone \"99999999\" is beyond 65535, which a "
         "packet cannot carry"},
        {"address 2:5020/1.70000@fidonet\n",
         "node.cfg:2: address 2:5020/1.70000@fidonet: the point \"70000\" is beyond 65535, "
         "which a packet cannot carry"},
        {"link Jane\naka 2:65536/1\npassword secret\n",
         "node.cfg:3: aka 2:65536/1: the net \"65536\" is beyond 65535, which a packet cannot "
         "carry"},
        {"remap *,2:5020/x1,2:5020/1\n",
         "node.cfg:2: remap 2:5020/x1: the node \"x1\" is not a number; it loads as 0"},
        {"link Jane\naka 2:5020/10\n", "link Jane (2:5020/10.0) has no password"},
        {"echoarea fido.test passthrough\nlocalarea FIDO.TEST c:\\msg\\test\n",
         "two areas are named fido.test"},
        {"filearea fa.one c:\\f\\\nfilearea FA.ONE c:\\g\\\n", "two file areas are named FA.ONE"},
        {"bbsarea b1 c:\\b\\\nbbsarea b1 c:\\c\\\n", "two bbs areas are named b1"},
    };
    for (const Case& c : cases) {
        const ToolRun run = check(sound + c.lines);
        EXPECT_EQ(run.status, 0) << c.lines << run.out;
        EXPECT_TRUE(run.out.ends_with(summaryEnd)) << run.out;
        EXPECT_EQ(run.err, "lanterncheck: warning: " + c.warning + "\n") << c.lines;

        // With --strict the messages stay the same and only the status changes, from 0 to 1.
        const ToolRun strict = check(sound + c.lines, {"--strict"});
        EXPECT_EQ(strict.status, 1) << c.lines;
        EXPECT_EQ(strict.err, run.err);
    }
}

TEST_F(LanterncheckWarningsTest, NoneForWhatIsMeant) {
    // Covers the edges that must stay silent: 65535 is the largest number allowed, one below the
    // 65536 refused above, and an address may end in a dot with no point after it. With nothing to
    // warn of, --strict succeeds as well.
    const std::string config = sound +
                               "address 2:5020/1\naddress 2:5020/1.1@fidonet\naddress 65535:0/0.\n"
                               "link Jane\naka 2:5020/10\npassword secret\n"
                               "echoarea fido.test passthrough\nlocalarea local.test c:\\msg\\x\n";
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--strict"}}) {
        const ToolRun run = check(config, options);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(LanterncheckWarningsTest, HintsSayWhyTheNamedFileWasNotRead) {
    sandbox_.makeDirectory("folder");
    // The first two files fail with the system's own error text. /dev/null can be opened and read,
    // so it needs a check of the file type and a wording of its own. Standard output is the same
    // for all three, which leaves the hint to tell them apart.
    const struct {
        std::string file;
        std::string hint;
    } cases[] = {
        {sandbox_.path("missing"),
         "cannot read " + sandbox_.path("missing") + ": No such file or directory"},
        {sandbox_.path("folder"), "cannot read " + sandbox_.path("folder") + ": Is a directory"},
        {"/dev/null", "cannot read /dev/null: not a regular file"},
    };
    for (const auto& c : cases) {
        const ToolRun run = sandbox_.run("lanterncheck", {c.file});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "Could not find config-file!\n");
        EXPECT_EQ(run.err, "lanterncheck: hint: " + c.hint + "\n");
    }
}

TEST_F(LanterncheckWarningsTest, HintsNameTheFileOfEveryFaultyIncludedLine) {
    sandbox_.write("links.cfg", "sysop Jane\nname\n");
    const ToolRun run =
        check("msgbasedir passthrough\ninclude " + sandbox_.path("links.cfg") + "\nsysop\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "Line 2: There is a parameter missing after name!\n"
              "Error 1 (line 2): name\n"
              "Line 3: There is a parameter missing after sysop!\n"
              "Error 1 (line 3): sysop\n"
              "Please correct above error(s) first!\n");
    EXPECT_EQ(run.err, "lanterncheck: hint: line 2 is in " + sandbox_.path("links.cfg") + "\n");
}

}  // namespace
}  // namespace lantern::testing
