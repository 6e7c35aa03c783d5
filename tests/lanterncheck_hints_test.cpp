/*
 * Runs lanterncheck on small configurations in a fresh sandbox and compares its whole standard
 * error, so an extra hint fails a test just as a missing one does. The tests write files, set
 * modes or environment variables, run the tool, then look at its status and output. Hints and
 * warnings are expected on standard error, while the loader's refusal goes to standard output.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

// The main file and an include, each with its bits, and which of them give a password.
TEST(LanterncheckHints, WarnOfEveryFileWithPasswordsThatOtherUsersCanRead) {
    const std::string sound = "msgbasedir passthrough\nsysop Joe\naddress 2:240/1\n";
    // A link without any password brings a warning of its own, so each case that adds this text
    // also gives Hub a password, in the main file or in the include.
    const std::string link = "link Hub\naka 2:240/100\n";
    const struct {
        const char* what;
        std::string main;
        unsigned mainMode;
        std::string included;
        unsigned includedMode;
        std::vector<std::string> warned;
    } cases[] = {
        {"readable by all", sound + link + "password secret\n", 0644, "", 0600, {"config"}},
        {"readable by the group", sound + link + "pktpwd secret\n", 0640, "", 0600, {}},
        {"the owner's alone", sound + link + "areafixpwd secret\n", 0600, "", 0600, {}},
        {"readable by all, without passwords", sound, 0644, "", 0644, {}},
        {"an include readable by all",
         sound + link + "include inc.cfg\n",
         0600,
         "sessionpwd one\nticpwd two\n",
         0644,
         {"inc.cfg"}},
        {"both readable by all",
         sound + link + "password one\ninclude inc.cfg\n",
         0604,
         "bbspwd two\n",
         0644,
         {"config", "inc.cfg"}},
    };
    for (const auto& test : cases) {
        Sandbox sandbox;
        sandbox.write("config", test.main);
        sandbox.write("inc.cfg", test.included);
        // The mode is set after the write because the bits a new file gets depend on the umask.
        // Only the read bit for others counts: 0604 brings a warning, while 0640, open to the
        // group, does not.
        ASSERT_EQ(::chmod(sandbox.path("config").c_str(), test.mainMode), 0);
        ASSERT_EQ(::chmod(sandbox.path("inc.cfg").c_str(), test.includedMode), 0);
        const ToolRun run = sandbox.run("lanterncheck", {"config"});
        EXPECT_EQ(run.status, 0) << test.what << run.out;
        std::string warnings;
        // The files are listed in the order the tool must name them, the main file before its
        // include. An empty list demands an empty standard error.
        for (const std::string& file : test.warned) {
            warnings +=
                "lanterncheck: warning: " + file + " holds passwords and other users can read it\n";
        }
        EXPECT_EQ(run.err, warnings) << test.what;
    }
}

TEST(LanterncheckHints, NameTheHostPathsTriedForTheConfiguration) {
    Sandbox sandbox;
    // Without LANTERN the only candidate is c:\fido\config. As no variable maps drive c, the
    // letter is dropped and the backslashes are turned, which gives /fido/config; the host must
    // have no such file.
    const ToolRun unset = sandbox.run("lanterncheck", {});
    EXPECT_EQ(unset.status, 1);
    EXPECT_EQ(unset.out, "Could not find Config-file\n");
    EXPECT_EQ(unset.err,
              "lanterncheck: hint: tried /fido/config (c:\\fido\\config)\n"
              "lanterncheck: hint: LANTERN is not set; it names the configuration file\n");

    // The file LANTERN names is tried first, then the default, then a file called config in the
    // directory of the first: d:\net\lantern.cfg leads to d:\net\config. LANTERN_DRIVE_D puts /srv
    // in place of d:.
    const ToolRun named = sandbox.run(
        "lanterncheck", {}, {{"LANTERN", "d:\\net\\lantern.cfg"}, {"LANTERN_DRIVE_D", "/srv"}});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.out, "Could not find Config-file\n");
    EXPECT_EQ(named.err,
              "lanterncheck: hint: tried /srv/net/lantern.cfg (d:\\net\\lantern.cfg)\n"
              "lanterncheck: hint: tried /fido/config (c:\\fido\\config)\n"
              "lanterncheck: hint: tried /srv/net/config (d:\\net\\config)\n");
}

// Only the first missing directory gets a hint: one line is enough to show the mapping.
TEST(LanterncheckHints, ShowTheFirstMissingDirectoryAsTheHostSawIt) {
    struct Case {
        std::string config;
        std::map<std::string, std::string> environment;
        std::string hint;
    };
    // The advice depends on the drive: an unmapped one names the variable to set, a mapped one
    // shows the variable's value, and a path without a drive letter gets neither.
    const Case cases[] = {
        {"inbound c:\\in\noutbound c:\\out\n",
         {},
         "lanterncheck: hint: c:\\in\\ was looked for as /in/; set LANTERN_DRIVE_C to the host "
         "directory that stands for c:\n"},
        {"public C:\\pub\ninbound c:\\in\n",
         {{"LANTERN_DRIVE_C", "/nowhere"}},
         "lanterncheck: hint: C:\\pub was looked for as /nowhere/pub (LANTERN_DRIVE_C is "
         "/nowhere)\n"},
        {"inbound in\n", {}, "lanterncheck: hint: in\\ was looked for as in/\n"},
    };
    for (const Case& c : cases) {
        Sandbox sandbox;
        sandbox.write("config", c.config);
        std::map<std::string, std::string> environment = c.environment;
        environment["LANTERN"] = sandbox.path("config");
        const ToolRun run = sandbox.run("lanterncheck", {}, environment);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.hint);
    }
}

TEST(LanterncheckHints, NoneWhenTheDirectoriesExist) {
    Sandbox sandbox;
    sandbox.makeDirectory("in");
    sandbox.write("config", "msgbasedir passthrough\ninbound c:\\in\n");
    // The cut relies on dir() ending in a slash: c:\in then becomes the sandbox path and /in with
    // a single slash between them.
    const std::string drive = sandbox.dir().substr(0, sandbox.dir().size() - 1);
    const ToolRun run =
        sandbox.run("lanterncheck", {sandbox.path("config")}, {{"LANTERN_DRIVE_C", drive}});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace lantern::testing
