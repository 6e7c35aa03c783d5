// The generators and fe2lantern put a new output in place only when it is whole: killed at any
// write, or out of disk space, they leave the operator's previous file as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/harness.h"
#include "tests/strace_faults.h"
#include "tools/fe2lantern/fastecho_fixture.h"

namespace lantern::testing {
namespace {

const std::string oldOutput = "; the operator's own file, kept whole\n";

// Enough areas that the output takes dozens of writes.
std::string manyAreas() {
    std::string config = "msgbasedir passthrough\nsysop Jane Doe\naddress 2:123/456\n";
    for (int area = 1; area <= 3000; ++area) {
        const std::string number = std::to_string(area);
        config += "echoarea area.number." + number + " c:\\msg\\area" + number +
                  " -b Squish -d \"Area number" + number + "\"\n";
    }
    return config;
}

// The files of the directory that a killed run may leave behind, for the next run.
void removeTemporaries(const Sandbox& sandbox) {
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.dir())) {
        if (entry.path().extension() == ".tmp") {
            std::filesystem::remove(entry.path());
        }
    }
}

int shell(const std::string& command) {
    return std::system(command.c_str());
}

struct Generator {
    const char* tool;
    std::vector<std::string> arguments;
};

const Generator generators[] = {
    {"lantern2squish", {"squish.cfg", "default.cfg"}},
    {"lantern2golded", {"squish.cfg"}},
};

std::string commandLine(const Sandbox& sandbox, const Generator& generator) {
    std::string command = "env -i PATH=/usr/bin:/bin LANTERN=" + sandbox.path("config") + " " +
                          toolPath(generator.tool);
    for (const std::string& argument : generator.arguments) {
        command += " " + argument;
    }
    return command;
}

class OutputUnderStrace : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = whyStraceCannotInject("faults"); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
};

// Every write of the run is tried as the one at which the run is killed.
TEST_F(OutputUnderStrace, AKillAtAnyWriteLeavesTheOldOutputOrTheWholeNewOne) {
    for (const Generator& generator : generators) {
        Sandbox sandbox;
        sandbox.write("config", manyAreas());
        sandbox.write("default.cfg", "; defaults\n");
        const std::string run = "cd " + sandbox.dir() + " && ";
        ASSERT_EQ(shell(run + commandLine(sandbox, generator) + " >out 2>err"), 0);
        const std::string complete = sandbox.read("squish.cfg");

        sandbox.write("squish.cfg", oldOutput);
        shell(run + "strace -f -qq -o trace -e trace=write " + commandLine(sandbox, generator) +
              " >out 2>err");
        std::istringstream trace(sandbox.read("trace"));
        int writes = 0;
        for (std::string line; std::getline(trace, line);) {
            ++writes;
        }
        ASSERT_GT(writes, 20) << generator.tool;

        int keptOld = 0;
        for (int killed = 1; killed <= writes; ++killed) {
            sandbox.write("squish.cfg", oldOutput);
            removeTemporaries(sandbox);
            shell(run + "strace -f -qq -o /dev/null -e inject=write:signal=KILL:when=" +
                  std::to_string(killed) + " " + commandLine(sandbox, generator) + " >out 2>err");
            const std::string output = sandbox.read("squish.cfg");
            EXPECT_TRUE(output == oldOutput || output == complete)
                << generator.tool << " killed at write " << killed << ": " << output.size()
                << " bytes";
            keptOld += output == oldOutput ? 1 : 0;
        }
        // Every write precedes the rename, so no kill at a write can have let the new file in.
        EXPECT_EQ(keptOld, writes) << generator.tool;
    }
}

class OutputOnAFullDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "a small file system of its own needs root";
        }
        if (shell("unshare -m true >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "unshare cannot make a mount namespace here";
        }
    }

    // Runs command in the sandbox with a 128 KiB file system mounted on disk/, which holds
    // the old output at name; what is left on it afterwards is copied out.
    int runOnSmallDisk(const Sandbox& sandbox, const std::string& name,
                       const std::string& command) {
        sandbox.makeDirectory("disk");
        sandbox.write("old", oldOutput);
        const std::string script = "mount -t tmpfs -o size=128k tmpfs disk && cp old disk/" + name +
                                   " && (" + command + " >out 2>err; echo $? >status); cp disk/" +
                                   name + " left; ls -A disk >listing";
        return shell("cd " + sandbox.dir() + " && unshare -m sh -c '" + script + "'");
    }
};

TEST_F(OutputOnAFullDisk, TheGeneratorsLeaveTheOldOutput) {
    for (const Generator& generator : generators) {
        Sandbox sandbox;
        sandbox.write("config", manyAreas());
        sandbox.write("default.cfg", "; defaults\n");
        std::string command = commandLine(sandbox, generator);
        command.replace(command.find(" squish.cfg"), 11, " disk/squish.cfg");
        ASSERT_EQ(runOnSmallDisk(sandbox, "squish.cfg", command), 0);
        EXPECT_EQ(sandbox.read("status"), "2\n") << generator.tool;
        const std::string out = sandbox.read("out");
        EXPECT_TRUE(out.ends_with("Could not write disk/squish.cfg\n")) << out;
        EXPECT_EQ(sandbox.read("err"), "");
        EXPECT_EQ(sandbox.read("left"), oldOutput) << generator.tool;
        EXPECT_EQ(sandbox.read("listing"), "squish.cfg\n") << generator.tool;
    }
}

TEST_F(OutputOnAFullDisk, Fe2lanternLeavesTheOldOutputAndStopsAtOnce) {
    FastEchoFixture fixture = smallSystem();
    for (std::uint16_t number = 0; number < 3000; ++number) {
        FixtureArea area;
        area.name = "FIDO.AREA." + std::to_string(number);
        area.areaNumber = number;
        area.path = "c:\\msg\\area" + std::to_string(number);
        fixture.areas.push_back(area);
    }
    Sandbox sandbox;
    sandbox.write("fastecho.cfg", fixture.build());
    ASSERT_EQ(runOnSmallDisk(sandbox, "vrk_temp.cfg",
                             "env -C disk " + toolPath("fe2lantern") + " ../fastecho.cfg"),
              0);
    EXPECT_EQ(sandbox.read("status"), "3\n");
    EXPECT_EQ(sandbox.read("err"), "\nCan't write vrk_temp.cfg file\n");
    EXPECT_EQ(sandbox.read("left"), oldOutput);
    EXPECT_EQ(sandbox.read("listing"), "vrk_temp.cfg\n");
}

}  // namespace
}  // namespace lantern::testing
