// Names that lead to anything but a regular file are written where they stand: standard output
// through a pipe or a shell's redirection, a FIFO, a device.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

const std::string config =
    "sysop Jane Doe\naddress 2:5020/1\nmsgbasedir passthrough\n"
    "echoarea fido.test passthrough\nlocalarea local.test c:\\msg\\local -b Squish\n";

const std::string banner = "lantern2squish\n------------\n";

class DirectOutputTest : public ::testing::Test {
  protected:
    // Converts into a regular file first. Its contents are what every other destination has to
    // receive.
    void SetUp() override {
        sandbox_.write("config", config);
        ASSERT_EQ(run("regular.cfg").status, 0);
        lines_ = sandbox_.read("regular.cfg");
        // With empty lines the comparisons below would hold even if the tool wrote no
        // configuration.
        ASSERT_FALSE(lines_.empty());
    }

    // The arguments are shell text, so a caller can add redirections and further commands.
    ToolRun run(const std::string& commandLine) const {
        return sandbox_.runShell(toolPath("lantern2squish") + " " + commandLine,
                                 {{"LANTERN", sandbox_.path("config")}});
    }

    // What the tool prints on standard output for a run. When the configuration goes there too, it
    // follows this text.
    std::string generating(const std::string& output) const {
        return banner + "Generating Config-file " + output + "\n";
    }

    Sandbox sandbox_;
    std::string lines_;
};

TEST_F(DirectOutputTest, StandardOutputIntoAPipe) {
    // The status of a pipeline is that of cat, so the tool's own status is kept in a file.
    const ToolRun piped = sandbox_.runShell(
        "{ " + toolPath("lantern2squish") + " /dev/stdout; echo $? >status; } | cat",
        {{"LANTERN", sandbox_.path("config")}});
    EXPECT_EQ(sandbox_.read("status"), "0\n");
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, generating("/dev/stdout") + lines_);
}

TEST_F(DirectOutputTest, StandardOutputIntoARedirectedFile) {
    // The earlier line must survive: a tool that opened /dev/stdout afresh and truncated it would
    // lose it.
    sandbox_.write("mylog", "earlier line\n");
    const ToolRun appended = run("/dev/stdout >>mylog");
    EXPECT_EQ(appended.status, 0) << appended.err;
    EXPECT_EQ(sandbox_.read("mylog"), "earlier line\n" + generating("/dev/stdout") + lines_);

    const ToolRun emptied = run("/dev/stdout >mylog");
    EXPECT_EQ(emptied.status, 0) << emptied.err;
    EXPECT_EQ(sandbox_.read("mylog"), generating("/dev/stdout") + lines_);

    // A link to standard output is standard output too.
    const ToolRun linked = run("out.cfg >>mylog && ln -s /dev/stdout link.cfg && " +
                               toolPath("lantern2squish") + " link.cfg >>mylog");
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_EQ(sandbox_.read("mylog"), generating("/dev/stdout") + lines_ + generating("out.cfg") +
                                          generating("link.cfg") + lines_);
}

TEST_F(DirectOutputTest, AFifoIsWrittenAndStaysAFifo) {
    // Opening a FIFO for writing waits for a reader, so cat is started first, in the background.
    // The wait lets it finish before got is read.
    const ToolRun run =
        sandbox_.runShell("mkfifo fifo && { cat fifo >got & " + toolPath("lantern2squish") +
                              " fifo; echo $? >status; wait; }",
                          {{"LANTERN", sandbox_.path("config")}});
    EXPECT_EQ(sandbox_.read("status"), "0\n") << run.err;
    EXPECT_EQ(sandbox_.read("got"), lines_);
    struct stat status {};
    // lstat looks at the name itself, so a regular file or a link put in place of the FIFO is
    // noticed.
    ASSERT_EQ(::lstat(sandbox_.path("fifo").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(DirectOutputTest, DevNull) {
    // The variable hides the method of the same name, hence this->.
    const ToolRun run = this->run("/dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, generating("/dev/null"));
    EXPECT_EQ(run.err, "");
    struct stat status {};
    // A tool that renamed a finished file over the name would leave a regular file here.
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

}  // namespace
}  // namespace lantern::testing
