/*
 * Runs lantern2golded in a sandbox and compares the golded.cfg it writes to the letter; GoldED
 * itself is not needed. A test first writes the lantern configuration, then calls generate() with
 * the tool's arguments and reads the output back. The configuration always lies at the same place
 * in the sandbox, so writing it again and calling generate() once more starts a new case.
 */
#include <gtest/gtest.h>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

const std::string banner = "lantern2golded\n------------\n";

const std::string usage = banner +
                          "\nUsage:\n"
                          "   lantern2golded [-a] <goldedConfigFileName> [<default.cfg>]\n"
                          "   (you may read config defaults from default.cfg)\n"
                          "   (-a exports areas only)\n"
                          "\nExample:\n"
                          "   lantern2golded ~/golded/golded.cfg\n\n";

class Lantern2goldedTest : public ::testing::Test {
  protected:
    ToolRun generate(const std::vector<std::string>& arguments) const {
        return sandbox_.run("lantern2golded", arguments, {{"LANTERN", sandbox_.path("config")}});
    }

    Sandbox sandbox_;
};

TEST_F(Lantern2goldedTest, Usage) {
    // -a in either case is only an option, so the output name is still lacking and the usage
    // appears as without arguments.
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"-a"},
                                  std::vector<std::string>{"-A"}}) {
        const ToolRun run = generate(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, usage);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(Lantern2goldedTest, WithoutSysopNoUserNameAndWithoutAddressesABlankLine) {
    sandbox_.write("config", "msgbasedir passthrough\naddress 1:2/3\n");
    ASSERT_EQ(generate({"golded.cfg"}).status, 0);
    // An address without a point is written with .0. The expected text below has one line end
    // more, standing where the addresses would be.
    EXPECT_EQ(sandbox_.read("golded.cfg"), "Address 1:2/3.0\n\n");
    sandbox_.write("config", "msgbasedir passthrough\nsysop Jane Doe\n");
    ASSERT_EQ(generate({"golded.cfg"}).status, 0);
    EXPECT_EQ(sandbox_.read("golded.cfg"), "username Jane Doe\n\n\n");
}

// Three of the areas are passthrough, one of them despite its -b Jam, and get no line, as GoldED
// would have nothing to open. The area early stands before the address line and still gets that
// address. With -a no Address line is written.
TEST_F(Lantern2goldedTest, AreasWithoutAMessageBaseOrAnAddress) {
    const std::string dir = sandbox_.dir();
    sandbox_.write("config",
                   "msgbasedir passthrough\n"
                   "echoarea early " +
                       dir +
                       "early\n"
                       "localarea turned passthrough -b Jam\n"
                       "address 1:2/3\n"
                       "netmailarea netpass passthrough\n"
                       "localarea localpass passthrough\n");
    const ToolRun run = generate({"-a", "golded.cfg"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(sandbox_.read("golded.cfg"),
              "areadef early \"early\" 0 echo Opus " + dir + "early 1:2/3.0\n");
}

}  // namespace
}  // namespace lantern::testing
