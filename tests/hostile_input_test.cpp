// Files that no sane program writes, but that a crash, a disk fault or a hostile hand may leave:
// every tool that reads them must come to its end with a sound answer.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/harness.h"
#include "tools/fe2lantern/fastecho_fixture.h"

namespace lantern::testing {
namespace {

TEST(HostileInput, ATenMegabyteLineIsReadWhole) {
    Sandbox sandbox;
    const std::string name(10 << 20, 'x');
    sandbox.write("config", "msgbasedir passthrough\nname " + name + "\nsysop Joe\n");
    const ToolRun run =
        sandbox.run("lanterncheck", {"--json"}, {{"LANTERN", sandbox.path("config")}});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json record = nlohmann::json::parse(run.out);
    EXPECT_EQ(record["name"], name);
    EXPECT_EQ(record["sysop"], "Joe");
}

TEST(HostileInput, ATenMegabyteLineWithoutItsArgumentFails) {
    Sandbox sandbox;
    sandbox.write("config", "sysop " + std::string(10 << 20, '\r') + "\n");
    const ToolRun run = sandbox.run("lanterncheck", {}, {{"LANTERN", sandbox.path("config")}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "Line 1: There is a parameter missing after sysop!\n"
              "Error 1 (line 1): sysop\n"
              "Please correct above error(s) first!\n");
}

// Tried naively against "*:*/*", each ':' of the word would start a scan of the rest of it.
TEST(HostileInput, AMegabyteWordAmongAreaOptionsIsRejected) {
    Sandbox sandbox;
    const std::string word = "2" + std::string(1 << 20, ':');
    sandbox.write("config", "msgbasedir passthrough\naddress 2:5020/1\nechoarea big passthrough " +
                                word + "\n");
    const ToolRun run = sandbox.run("lanterncheck", {}, {{"LANTERN", sandbox.path("config")}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Line 3: Error in areaOptions token=" + word +
                           "!\nError 1 (line 3): echoarea big passthrough " + word +
                           "\nPlease correct above error(s) first!\n");
}

// The header promises 65,535 nodes and 65,535 areas of 65,535 bytes each, some 8 GB, but the
// file ends right after it.
TEST(HostileInput, AFastEchoFileThatPromisesGigabytesIsRejected) {
    FastEchoFixture fixture;
    fixture.nodeCount = 65535;
    fixture.areaCount = 65535;
    fixture.nodeRecordSize = 65535;
    fixture.areaRecordSize = 65535;
    Sandbox sandbox;
    sandbox.write("fastecho.cfg", fixture.build());
    const ToolRun run = sandbox.run("fe2lantern", {"fastecho.cfg"});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, "fastecho.cfg file is not fastecho.cfg 1.46\n");
    EXPECT_EQ(sandbox.read("vrk_temp.cfg"), "");
}

}  // namespace
}  // namespace lantern::testing
