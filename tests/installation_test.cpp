// What an installation puts where: the commands on the PATH, the test tool beside them in
// libexec, the completions where bash and zsh look for them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/harness.h"

namespace lantern::testing {
namespace {

TEST(Installation, KeepsTheTestToolOffThePathAndPutsTheCompletionsInPlace) {
    Sandbox sandbox;
    if (sandbox.runShell("command -v cmake").status != 0) {
        GTEST_SKIP() << "cmake is not installed";
    }
    const ToolRun installed = sandbox.runShell("cmake --install " LANTERN_BUILD_DIR " --prefix " +
                                               sandbox.path("usr") + " >/dev/null");
    ASSERT_EQ(installed.status, 0) << installed.err;
    // Every command of the build's list.
    std::istringstream commands(LANTERN_COMMAND_NAMES);
    for (std::string tool; commands >> tool;) {
        EXPECT_TRUE(sandbox.exists("usr/bin/" + tool)) << tool;
        EXPECT_TRUE(sandbox.exists("usr/share/bash-completion/completions/" + tool)) << tool;
    }
    EXPECT_FALSE(sandbox.exists("usr/bin/scribble"));
    EXPECT_FALSE(sandbox.exists("usr/share/bash-completion/completions/scribble"));
    EXPECT_TRUE(sandbox.exists("usr/libexec/lantern/scribble"));
    EXPECT_TRUE(sandbox.exists("usr/share/zsh/site-functions/_lantern"));

    const ToolRun scribble = sandbox.runShell(sandbox.path("usr/libexec/lantern/scribble"));
    EXPECT_EQ(scribble.status, 0) << scribble.err;
    EXPECT_TRUE(sandbox.exists("scribble.log"));
}

}  // namespace
}  // namespace lantern::testing
