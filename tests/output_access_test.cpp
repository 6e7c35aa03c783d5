// Who can read an output, and where it goes: an output with passwords is the owner's alone from
// its first byte, a replaced output keeps its owner, group and bits, a link another user
// planted in a shared directory is not followed, and what a killed run left is cleared away.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/harness.h"
#include "tests/strace_faults.h"
#include "tools/fe2lantern/fastecho_fixture.h"

namespace lantern::testing {
namespace {

// A FastEcho configuration with one link and its two passwords.
std::string fastEchoWithPasswords() {
    // Both passwords sit on the one link, so the file that fe2lantern makes from this fixture is
    // among the outputs marked as holding passwords.
    FastEchoFixture fixture;
    fixture.sysopName = "Jane";
    fixture.akaCount = 1;
    fixture.blocks = {akaBlock({{2, 240, 1, 0}})};
    FixtureNode uplink;
    uplink.address = {2, 240, 100, 0};
    uplink.name = "Uplink";
    uplink.packetPassword = "SECRET";
    uplink.areafixPassword = "other";
    fixture.nodes = {uplink};
    return fixture.build();
}

// One output of each kind: without passwords, and with them.
struct Output {
    const char* tool;
    // For the generators these words name the output file; for fe2lantern they name the input, and
    // the output gets its name without being asked for.
    std::vector<std::string> arguments;
    const char* name;
    // The exit status expected when a planted link is refused, which is 3 for fe2lantern and 2 for
    // the generators.
    int refusedStatus;
    // Decides the mode expected of a new file: 0600 under any umask when true, otherwise 0666 less
    // the umask's bits.
    bool holdsPasswords;
};

// Each test below walks this whole table, so a tool added here must work with the inputs of
// prepare() and write the file called name in the sandbox.
const Output outputs[] = {
    {"lantern2squish", {"squish.cfg"}, "squish.cfg", 2, false},
    {"lantern2golded", {"-a", "squish.cfg"}, "squish.cfg", 2, false},
    {"lantern2binkd", {"binkd.cfg"}, "binkd.cfg", 2, true},
    {"lantern2crashmail", {"crashmail.prefs"}, "crashmail.prefs", 2, true},
    {"fe2lantern", {"fastecho.cfg"}, "vrk_temp.cfg", 3, true},
};

// Writes the inputs of all the tools, so that one sandbox can serve any row: the generators find
// config through LANTERN, fe2lantern is given fastecho.cfg as its argument.
void prepare(const Sandbox& sandbox) {
    sandbox.write("config",
                  "msgbasedir passthrough\naddress 2:240/1\n"
                  "link Hub\naka 2:240/100\npassword secret\n"
                  "echoarea fido.ger c:\\msg\\ger -b Squish 2:240/100\n");
    sandbox.write("fastecho.cfg", fastEchoWithPasswords());
}

// Builds the command as plain shell text. env -i drops the caller's environment, so the tool sees
// just PATH and LANTERN. Nothing is quoted, so paths and arguments must hold no spaces or shell
// characters.
std::string commandLine(const Sandbox& sandbox, const Output& output) {
    std::string command =
        "env -i PATH=/usr/bin:/bin LANTERN=" + sandbox.path("config") + " " + toolPath(output.tool);
    for (const std::string& argument : output.arguments) {
        command += " " + argument;
    }
    // The names out and err are relative, so the command has to run inside the sandbox, as
    // shellIn() sees to. With strace put in front, the redirection covers strace as well.
    return command + " >out 2>err";
}

// Returns the wait status of std::system, not the exit code: 0 still means success, but any other
// value needs WEXITSTATUS before it is compared.
int shell(const std::string& command) {
    return std::system(command.c_str());
}

// Runs command in the sandbox under umask 022, or the given one.
int shellIn(const Sandbox& sandbox, const std::string& command, const char* umask = "022") {
    // The umask is set in the child shell, so the test process keeps its own, and the && chain
    // keeps the command from running elsewhere when cd fails.
    return shell(std::string("umask ") + umask + " && cd " + sandbox.dir() + " && " + command);
}

int runUnderUmask(const Sandbox& sandbox, const Output& output, const char* umask) {
    return shellIn(sandbox, commandLine(sandbox, output), umask);
}

// Lists the .tmp files directly in the sandbox, with the directory in each name so that the result
// can be passed to ownershipOf() as it is.
std::vector<std::string> temporaries(const Sandbox& sandbox) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.dir())) {
        if (entry.path().extension() == ".tmp") {
            names.push_back(entry.path());
        }
    }
    return names;
}

TEST(OutputAccess, ANewOutputWithPasswordsIsTheOwnersAloneWhateverTheUmask) {
    for (const Output& output : outputs) {
        for (const char* umask : {"022", "000", "077"}) {
            Sandbox sandbox;
            prepare(sandbox);
            ASSERT_EQ(runUnderUmask(sandbox, output, umask), 0) << output.tool;
            // Without passwords the usual rule holds: 0666 under umask 022 loses the write bits of
            // group and others and gives 0644, 000 leaves 0666, 077 gives 0600. With passwords the
            // umask 000 case is the telling one, as nothing but the tool itself can then narrow
            // the mode.
            const unsigned expected = output.holdsPasswords         ? 0600
                                      : std::string(umask) == "022" ? 0644
                                      : std::string(umask) == "000" ? 0666
                                                                    : 0600;
            EXPECT_EQ(ownershipOf(sandbox.path(output.name)).mode, expected)
                << output.tool << " under umask " << umask;
        }
    }
}

TEST(OutputAccess, AReplacedOutputKeepsItsOwnerGroupAndBits) {
    std::string reason;
    const std::optional<OtherUser> other = otherUser(reason);
    if (!other) {
        GTEST_SKIP() << reason;
    }
    for (const Output& output : outputs) {
        // The three cases change the group alone, owner and group together, and the owner alone.
        // 0664 also shows that the bits are not passed through umask 022, which would make them
        // 0644, and that an existing file with passwords keeps bits wider than 0600.
        for (const Ownership& before :
             {Ownership{0640, 0, other->gid}, Ownership{0600, other->uid, other->gid},
              Ownership{0664, other->uid, 0}}) {
            Sandbox sandbox;
            prepare(sandbox);
            const std::string path = sandbox.path(output.name);
            sandbox.write(output.name, "old\n");
            ASSERT_EQ(::chown(path.c_str(), before.uid, before.gid), 0);
            ASSERT_EQ(::chmod(path.c_str(), before.mode), 0);
            ASSERT_EQ(runUnderUmask(sandbox, output, "022"), 0) << output.tool;
            // A tool that wrote nothing would leave the ownership intact too, so the contents must
            // be shown to have changed first.
            EXPECT_NE(sandbox.read(output.name), "old\n") << output.tool;
            EXPECT_EQ(ownershipOf(path), before) << output.tool;
        }
    }
}

// The sandbox is a shared directory like /tmp; the link leads to a file that only root may
// reach.
TEST(OutputAccess, AnOutputLinkedByAnotherUserInASharedDirectoryIsNotFollowed) {
    std::string reason;
    const std::optional<OtherUser> planter = otherUser(reason);
    if (!planter) {
        GTEST_SKIP() << reason;
    }
    for (const Output& output : outputs) {
        Sandbox sandbox;
        prepare(sandbox);
        // 01777 is world-writable with the sticky bit, the mode that makes the sandbox count as a
        // shared directory.
        ASSERT_EQ(::chmod(sandbox.dir().c_str(), 01777), 0);
        sandbox.makeDirectory("private");
        sandbox.write("private/precious", "precious\n");
        plantLink(sandbox.path("private/precious"), sandbox.path(output.name), *planter);
        const int status = runUnderUmask(sandbox, output, "022");
        // The raw status of std::system carries the exit code in its higher bits, hence
        // WEXITSTATUS.
        EXPECT_EQ(WEXITSTATUS(status), output.refusedStatus) << output.tool;
        EXPECT_EQ(sandbox.read("err"),
                  std::string(output.tool) + ": " + output.name +
                      " is a symbolic link owned by another user in a shared directory; not "
                      "followed\n");
        // A refusal must change nothing: the target keeps its text, the link stays in place and no
        // temporary file is left.
        EXPECT_EQ(sandbox.read("private/precious"), "precious\n") << output.tool;
        EXPECT_TRUE(std::filesystem::is_symlink(sandbox.path(output.name))) << output.tool;
        EXPECT_TRUE(temporaries(sandbox).empty()) << output.tool;

        // The same link made by the directory's owner is the operator's own: followed.
        std::filesystem::remove(sandbox.path(output.name));
        std::filesystem::create_symlink(sandbox.path("private/precious"),
                                        sandbox.path(output.name));
        EXPECT_EQ(runUnderUmask(sandbox, output, "022"), 0) << output.tool;
        // The text of the target has changed, so the output went through the link to the file
        // behind it.
        EXPECT_NE(sandbox.read("private/precious"), "precious\n") << output.tool;
    }
}

// Killed at every write in turn: what is left behind is no more readable than the output will
// be, and the next run clears it away.
TEST(OutputAccess, WhatAKilledRunLeftIsNeverReadableByMoreAndIsClearedByTheNextRun) {
    if (const std::string why = whyStraceCannotInject("kills"); !why.empty()) {
        GTEST_SKIP() << why;
    }
    for (const Output& output : outputs) {
        Sandbox sandbox;
        prepare(sandbox);
        // An undisturbed run gives the contents and the mode that the killed and repeated runs are
        // measured against.
        ASSERT_EQ(runUnderUmask(sandbox, output, "022"), 0) << output.tool;
        const std::string complete = sandbox.read(output.name);
        const unsigned mode = ownershipOf(sandbox.path(output.name)).mode;
        // A traced run without kills logs its write calls to trace, and the number of lines there
        // sets how many kill points are tried.
        shellIn(sandbox, "strace -f -qq -o trace -e trace=write " + commandLine(sandbox, output));
        std::istringstream trace(sandbox.read("trace"));
        int writes = 0;
        for (std::string line; std::getline(trace, line);) {
            ++writes;
        }
        ASSERT_GT(writes, 0) << output.tool;
        int leftBehind = 0;
        for (int killed = 1; killed <= writes; ++killed) {
            // Each round starts without an output, because a replaced file would hand its own mode
            // on and the check would no longer be about a new one.
            std::filesystem::remove(sandbox.path(output.name));
            shellIn(sandbox, "strace -f -qq -o /dev/null -e inject=write:signal=KILL:when=" +
                                 std::to_string(killed) + " " + commandLine(sandbox, output));
            for (const std::string& left : temporaries(sandbox)) {
                EXPECT_EQ(ownershipOf(left).mode, mode) << output.tool << " killed at " << killed;
                ++leftBehind;
            }
            // This run meets whatever the killed one left; it must succeed, give the same contents
            // and remove the leftovers.
            ASSERT_EQ(runUnderUmask(sandbox, output, "022"), 0) << output.tool;
            EXPECT_EQ(sandbox.read(output.name), complete) << output.tool;
            EXPECT_TRUE(temporaries(sandbox).empty()) << output.tool << " killed at " << killed;
        }
        // If no kill had left a temporary file, the mode check in the loop would never have run
        // and the test would pass without proving anything.
        EXPECT_GT(leftBehind, 0) << output.tool;
    }
}

}  // namespace
}  // namespace lantern::testing
