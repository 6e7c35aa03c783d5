#include <gtest/gtest.h>

#include <string>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

TEST(LanterncheckHints, NameTheHostPathsTriedForTheConfiguration) {
    Sandbox sandbox;
    const ToolRun unset = sandbox.run("lanterncheck", {});
    EXPECT_EQ(unset.status, 1);
    EXPECT_EQ(unset.out, "Could not find Config-file\n");
    EXPECT_EQ(unset.err,
              "lanterncheck: hint: tried /fido/config (c:\\fido\\config)\n"
              "lanterncheck: hint: LANTERN is not set; it names the configuration file\n");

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
    const std::string drive = sandbox.dir().substr(0, sandbox.dir().size() - 1);
    const ToolRun run =
        sandbox.run("lanterncheck", {sandbox.path("config")}, {{"LANTERN_DRIVE_C", drive}});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace lantern::testing
