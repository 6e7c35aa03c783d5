// A configuration that cannot be read whole is no configuration, and no file fed to the loader
// can make it wait for good or grow without bound.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/harness.h"
#include "tests/strace_faults.h"

namespace lantern::testing {
namespace {

const std::string sound = "msgbasedir passthrough\nsysop Joe\n";
// Put in squish.cfg before a run that must fail; finding it unchanged shows that the generator
// left its output alone.
const std::string oldOutput = "; the operator's own file\n";

// Gives the wait status from system(), not the exit code: 0 means success, and WEXITSTATUS() is
// needed for the exact code.
int shell(const std::string& command) {
    return std::system(command.c_str());
}

TEST(BoundedReading, ANameThatIsNoRegularFileIsPassedOverWhenLocating) {
    Sandbox sandbox;
    sandbox.makeDirectory("dir");
    ASSERT_EQ(::mkfifo(sandbox.path("pipe").c_str(), 0600), 0);
    sandbox.write("squish.cfg", oldOutput);
    // A pipe without a writer would block a plain opening for reading, and /dev/zero has no end,
    // so a locator that opened or read them like files would not return.
    for (const std::string& named :
         {sandbox.path("dir"), sandbox.path("pipe"), std::string("/dev/zero")}) {
        const ToolRun check = sandbox.run("lanterncheck", {}, {{"LANTERN", named}});
        EXPECT_EQ(check.status, 1) << named;
        EXPECT_EQ(check.out, "Could not find Config-file\n") << named;
        const ToolRun generate =
            sandbox.run("lantern2squish", {"squish.cfg"}, {{"LANTERN", named}});
        EXPECT_EQ(generate.status, 1) << named;
        // The generator must give up before it replaces anything.
        EXPECT_EQ(sandbox.read("squish.cfg"), oldOutput) << named;
    }
}

TEST(BoundedReading, LanterncheckReadsAFileStandardInputOrAPipeButNoDirectory) {
    Sandbox sandbox;
    sandbox.write("config", sound);
    sandbox.makeDirectory("dir");
    const ToolRun directory = sandbox.run("lanterncheck", {"dir"});
    EXPECT_EQ(directory.status, 1);
    EXPECT_EQ(directory.out, "Could not find config-file!\n");
    const std::string inSandbox = "cd " + sandbox.dir() + " && ";
    const std::string check = toolPath("lanterncheck");
    // Standard input is a regular file here; the next command gives the same bytes through a pipe,
    // under the name /dev/stdin.
    EXPECT_EQ(shell(inSandbox + check + " - <config >stdin.out"), 0);
    EXPECT_TRUE(sandbox.read("stdin.out").ends_with("Configuration OK\n"));
    EXPECT_EQ(shell(inSandbox + "cat config | " + check + " /dev/stdin >pipe.out"), 0);
    EXPECT_TRUE(sandbox.read("pipe.out").ends_with("Configuration OK\n"));
}

// Standard input and pipes could go on for ever: 256 MiB of them are read at most, whether
// the excess comes as lines or as one line that never ends.
TEST(BoundedReading, LanterncheckReadsNoMoreThan256MebibytesOfAPipe) {
    Sandbox sandbox;
    const std::string inSandbox = "cd " + sandbox.dir() + " && ";
    const std::string check = toolPath("lanterncheck");
    // Lines of about 1000 bytes, 300 MiB in all, which is above the limit of 256 MiB while each
    // line stays far below the limit for a line.
    const std::string comments = "yes '# " + std::string(1000, 'c') + "' | head -c 300M";
    const std::string tooLong =
        "Could not read %s: more than 268435456 bytes, the most read "
        "from standard input or a pipe\n";
    // The same amount without a single line feed, so it also passes the limit of 16 MiB for one
    // line.
    const std::string zeros = "head -c 300M /dev/zero";
    for (const std::string& input : {comments, zeros}) {
        // The endless line is reported before the total runs out, so this input gives two more
        // lines of output than the comments do.
        const std::string skipped =
            input == zeros ? "Line 1: Line longer than 16777216 bytes!\nError 1 (line 1):  ...\n"
                           : "";
        for (const std::string& name : {std::string("-"), std::string("/dev/stdin")}) {
            // A shell pipeline ends with the status of its last command, the tool, so it does not
            // matter how head ends when its reader stops early.
            EXPECT_EQ(
                WEXITSTATUS(shell(inSandbox + input + " | " + check + " " + name + " >out 2>err")),
                1)
                << input << " " << name;
            EXPECT_EQ(sandbox.read("out"), skipped + "Could not read " + name +
                                               ": more than 268435456 bytes, the most read from "
                                               "standard input or a pipe\n")
                << input << " " << name;
            EXPECT_EQ(sandbox.read("err"), "") << input << " " << name;
        }
    }
    // Up to the limit, the input is read as any other.
    sandbox.write("config", sound);
    // 200 MiB of comments and the small configuration stay below 256 MiB. The configuration comes
    // first, and the tool still has to read to the end before it can report success.
    EXPECT_EQ(shell(inSandbox + "(cat config; yes '# comment' | head -c 200M) | " + check +
                    " - >out 2>err"),
              0);
    EXPECT_TRUE(sandbox.read("out").ends_with("Configuration OK\n"));
}

// The pipe has no writer and the device no end, so the test finishes only if the include is turned
// down without waiting for data.
TEST(BoundedReading, AnIncludeOfAPipeOrADeviceFailsWithoutWaiting) {
    Sandbox sandbox;
    ASSERT_EQ(::mkfifo(sandbox.path("pipe").c_str(), 0600), 0);
    for (const std::string& name : {sandbox.path("pipe"), std::string("/dev/zero")}) {
        sandbox.write("config", sound + "include " + name + "\n");
        const ToolRun run = sandbox.run("lanterncheck", {"config"});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.out,
                  "Error 1 (line 3): include " + name + "\nPlease correct above error(s) first!\n");
    }
}

TEST(BoundedReading, ALineAboveSixteenMebibytesIsReportedAndSkipped) {
    Sandbox sandbox;
    sandbox.write("config", sound + "name " + std::string(17 << 20, 'x') + "\nsysop\n");
    const ToolRun run = sandbox.run("lanterncheck", {"config"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "Line 3: Line longer than 16777216 bytes!\n"
              "Error 1 (line 3): name ...\n"
              "Line 4: There is a parameter missing after sysop!\n"
              "Error 1 (line 4): sysop\n"
              "Please correct above error(s) first!\n");
}

TEST(BoundedReading, AChainOfIncludesEndsSixtyFourDeep) {
    Sandbox sandbox;
    sandbox.write("config", sound + "include 1.cfg\n");
    for (int depth = 1; depth <= 100; ++depth) {
        sandbox.write(std::to_string(depth) + ".cfg",
                      "include " + std::to_string(depth + 1) + ".cfg\n");
    }
    const ToolRun run = sandbox.run("lanterncheck", {"config"});
    // Passing the depth is only a warning. The chain would otherwise end in an error, because
    // 100.cfg names a file that was not written.
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with(
        "Line 1: WARNING: include of file 65.cfg nested deeper than 64 levels skipped!\n"))
        << run.out;
}

// Every read of the run fails in turn, the reads of the program's own libraries included.
TEST(BoundedReading, AFailedReadAnywhereLeavesTheOutputAlone) {
    if (const std::string why = whyStraceCannotInject("faults"); !why.empty()) {
        GTEST_SKIP() << why;
    }
    Sandbox sandbox;
    std::string config = sound + "address 2:5020/1\ninclude more.cfg\n";
    std::string more;
    for (int area = 1; area <= 5000; ++area) {
        (area % 2 == 0 ? config : more) +=
            "echoarea area.number." + std::to_string(area) + " passthrough\n";
    }
    sandbox.write("config", config);
    sandbox.write("more.cfg", more);
    // The emptied environment keeps the runs alike, so that the number of a read means the same in
    // each. With -qq strace leaves out its own messages, and a line of the trace stands for a
    // read.
    const std::string generate = "cd " + sandbox.dir() +
                                 " && env -i PATH=/usr/bin:/bin LANTERN=" + sandbox.path("config") +
                                 " strace -f -qq ";
    const std::string tool = " " + toolPath("lantern2squish") + " squish.cfg >out 2>err";
    // A run without faults, to learn how many reads there are.
    shell(generate + "-o trace -e trace=read" + tool);
    std::istringstream trace(sandbox.read("trace"));
    int reads = 0;
    for (std::string line; std::getline(trace, line);) {
        ++reads;
    }
    // The last check allows 6 reads without a report; with no more than that in all, it would hold
    // even if nothing was reported.
    ASSERT_GT(reads, 6);
    int reported = 0;
    for (int failing = 1; failing <= reads; ++failing) {
        // Written again for each round, so a round does not depend on the one before.
        sandbox.write("squish.cfg", oldOutput);
        // strace makes the read with this number fail with EIO and lets the others through.
        const int status = shell(generate + "-o /dev/null -e inject=read:error=EIO:when=" +
                                 std::to_string(failing) + tool);
        EXPECT_NE(status, 0) << "read " << failing;
        EXPECT_EQ(sandbox.read("squish.cfg"), oldOutput) << "read " << failing;
        const std::string out = sandbox.read("out");
        // A failure in the libraries' own reads ends the run without this message, so only
        // failures the program noticed are counted.
        if (out.find(": Input/output error\n") != std::string::npos) {
            ++reported;
            // The message has to name the file that was being read, the main configuration by its
            // full path or the included one as it was written.
            EXPECT_TRUE(out.find("Could not read " + sandbox.path("config")) != std::string::npos ||
                        out.find("Could not read more.cfg") != std::string::npos)
                << out;
        }
    }
    // All but the reads of the libraries, before the program itself starts.
    EXPECT_GE(reported, reads - 6);
}

}  // namespace
}  // namespace lantern::testing
