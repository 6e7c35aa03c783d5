/*
 * Runs lanternedit on a small configuration and checks its status, its messages and the exact
 * bytes left in the file. The fixture writes the same configuration before each test and passes
 * its path in LANTERN. Successful edits must change just the statement concerned; refused edits
 * and dry runs must leave the file as it was. The statuses tell the outcomes apart: 1 for a
 * configuration that cannot be loaded, 2 for wrong usage, 3 for a refused edit and 4 for a held
 * lock.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

const std::string node =
    "address 2:5020/1\r\n"
    "msgbasedir passthrough\r\n"
    "link Uplink\r\n"
    "aka 2:5020/10\r\n"
    "password secret\r\n"
    "echoarea fido.ger passthrough 2:5020/10 # German";

class LanterneditTest : public ::testing::Test {
  protected:
    void SetUp() override { sandbox_.write("config", node); }

    ToolRun edit(const std::vector<std::string>& arguments) {
        return sandbox_.run("lanternedit", arguments, {{"LANTERN", sandbox_.path("config")}});
    }

    Sandbox sandbox_;
};

TEST_F(LanterneditTest, ReportsTheFileAndLineChanged) {
    const ToolRun run = edit({"add-area", "FIDO.TECH", "passthrough", "-g", "A"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "lanternedit: " + sandbox_.path("config") + ":7: added echoarea FIDO.TECH\n");
    EXPECT_EQ(run.err, "");
    // The old last line had no line end, so it gains a CRLF like the others, and the new last line
    // again goes without one.
    EXPECT_EQ(sandbox_.read("config"), node + "\r\nechoarea FIDO.TECH passthrough -g A");
}

TEST_F(LanterneditTest, ConfigOptionNamesTheFile) {
    sandbox_.write("other.cfg", "sysop Jane\n");
    // LANTERN is not passed, so the option alone leads to the file. The two words after sysop are
    // joined by a space into one value, and the file keeps its plain newlines.
    const ToolRun run = sandbox_.run(
        "lanternedit", {"--config", sandbox_.path("other.cfg"), "set", "sysop", "John", "Smith"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "lanternedit: " + sandbox_.path("other.cfg") + ":1: set sysop\n");
    EXPECT_EQ(sandbox_.read("other.cfg"), "sysop John Smith\n");
    EXPECT_EQ(sandbox_.read("config"), node);
}

TEST_F(LanterneditTest, DryRunPrintsTheDiffOnly) {
    // A dry run still checks the edit: the area lists this link already, so adding it is refused
    // with status 3.
    const ToolRun run = edit({"--dry-run", "link", "fido.ger", "2:5020/10"});
    EXPECT_EQ(run.status, 3);
    const ToolRun unlink = edit({"--dry-run", "unlink", "fido.ger", "2:5020/10"});
    EXPECT_EQ(unlink.status, 0) << unlink.err;
    EXPECT_EQ(unlink.out, "--- a/" + sandbox_.path("config") + "\n+++ b/" +
                              sandbox_.path("config") +
                              "\n@@ -3,4 +3,4 @@\n link Uplink\r\n aka 2:5020/10\r\n"
                              " password ********\r\n-echoarea fido.ger passthrough 2:5020/10 # "
                              "German\n\\ No newline at end of file\n+echoarea fido.ger "
                              "passthrough # German\n\\ No newline at end of file\n");
    EXPECT_EQ(unlink.err, "");
    EXPECT_EQ(sandbox_.read("config"), node);
}

TEST_F(LanterneditTest, ExitStatuses) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const std::string usage = "usage: lanternedit [--config FILE] [--dry-run] OPERATION ARGS...\n";
    const std::string config = sandbox_.path("config");
    const std::vector<Case> cases{
        {{}, 2, "lanternedit: no operation given\n" + usage},
        {{"rename", "x"}, 2, "lanternedit: unknown operation 'rename'\n" + usage},
        {{"add-area", "x"}, 2, "lanternedit: wrong arguments for add-area\n" + usage},
        {{"link", "fido.ger", "2:5020/10", "-x"},
         2,
         "lanternedit: wrong arguments for link\n" + usage},
        {{"--frob", "unset", "sysop"}, 2, "lanternedit: unknown option --frob\n" + usage},
        {{"remove-area", "none"}, 3, "lanternedit: there is no area none\n"},
        {{"add-area", "Fido.Ger", "passthrough"},
         3,
         "lanternedit: " + config + ":6: an area named Fido.Ger exists already\n"},
        {{"link", "fido.ger", "2:5020/99"}, 3, "lanternedit: 2:5020/99 is no link\n"},
        {{"add-link", "Again", "2:5020/10", "pw"},
         3,
         "lanternedit: " + config + ":3: a link with address 2:5020/10 exists already\n"},
        {{"remove-link", "2:5020/10"},
         3,
         "lanternedit: " + config + ":6: area fido.ger still lists link 2:5020/10\n"},
        {{"set", "createdirs", "1"},
         3,
         "lanternedit: createdirs is no statement of one value outside links and areas\n"},
        {{"add-area", "bad", "c:\\bad", "-p", "x"},
         3,
         "lanternedit: the edit would make the configuration faulty; nothing was written\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = edit(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.size();
        EXPECT_EQ(run.err, c.err);
        // Every edit here is refused, so the file must still be as the fixture wrote it. This also
        // lets the cases share one sandbox.
        EXPECT_EQ(sandbox_.read("config"), node);
    }
}

TEST_F(LanterneditTest, AFaultyEditShowsTheLoadersMessages) {
    const ToolRun run = edit({"add-area", "bad", "c:\\bad", "-p", "x"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out,
              "Line 7: Number is wrong after -p in areaOptions!\n"
              "Error 1 (line 7): echoarea bad c:\\bad -p x\n"
              "Please correct above error(s) first!\n");
}

TEST_F(LanterneditTest, NoConfiguration) {
    const ToolRun missing =
        sandbox_.run("lanternedit", {"unset", "sysop"}, {{"LANTERN", sandbox_.path("none")}});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "Could not find Config-file\n");
    sandbox_.write("config", "sysop\n");
    // The edit would have mended this very line, but a configuration that does not load is not
    // edited: the status is 1, not 3, and the file stays as it is.
    const ToolRun faulty = edit({"set", "sysop", "Joe"});
    EXPECT_EQ(faulty.status, 1);
    EXPECT_EQ(faulty.out,
              "Line 1: There is a parameter missing after sysop!\n"
              "Error 1 (line 1): sysop\n"
              "Please correct above error(s) first!\n");
    EXPECT_EQ(sandbox_.read("config"), "sysop\n");
}

TEST_F(LanterneditTest, AHeldLockEndsWithStatusFour) {
    // The lock file holds the id of its owner. As process 1 is alive, the lock cannot be taken for
    // one left behind, and the edit must give up and name the holder.
    sandbox_.write("config.lock", "1\n");  // init always runs
    const ToolRun run = edit({"set", "sysop", "Joe"});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, "lanternedit: " + sandbox_.path("config.lock") + " is held by process 1\n");
    EXPECT_EQ(sandbox_.read("config"), node);
}

TEST_F(LanterneditTest, TheNewFileKeepsTheMode) {
    // The edit puts a new file in place of the old one, so the mode has to be carried over;
    // otherwise a private file with passwords could become readable by others.
    ASSERT_EQ(::chmod(sandbox_.path("config").c_str(), 0600), 0);
    EXPECT_EQ(edit({"set", "sysop", "Joe"}).status, 0);
    struct stat status {};
    ASSERT_EQ(::stat(sandbox_.path("config").c_str(), &status), 0);
    // The mask removes the file type, which st_mode also holds, and keeps the permission and
    // special bits.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(sandbox_.read("config"), node + "\r\nsysop Joe");
}

}  // namespace
}  // namespace lantern::testing
