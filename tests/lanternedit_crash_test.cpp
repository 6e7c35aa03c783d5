// lanternedit killed at every system call of an edit in turn: the file is then the old one or the
// new one, never a mix, and the next edit takes over the lock that was left.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "tests/harness.h"
#include "tests/strace_faults.h"

namespace lantern::testing {
namespace {

// Large enough to be written in several pieces.
std::string oldConfig() {
    // The 4000 comment lines come to about 290 kilobytes. The text ends in a newline, which the
    // test relies on when it expects the next edit to add a line directly at the end.
    std::string text = "address 2:5020/1\nmsgbasedir passthrough\nsysop Jane Doe\n";
    for (int i = 0; i < 4000; ++i) {
        text += "# a comment line that fills the file up to a few hundred kilobytes: " +
                std::to_string(i) + "\n";
    }
    return text;
}

std::string newConfig() {
    std::string text = oldConfig();
    // Replaces the eight characters of the old name, giving byte for byte what "set sysop John
    // Smith" must produce.
    text.replace(text.find("Jane Doe"), 8, "John Smith");
    return text;
}

class LanterneditCrash : public ::testing::Test {
  protected:
    // An empty reason means that strace can inject signals here. Skipping in SetUp keeps the test
    // body from running at all.
    void SetUp() override {
        if (const std::string why = whyStraceCannotInject("kills"); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }

    // Each round starts in a new sandbox, so no lock or partly written file of the round before
    // can affect it.
    void prepare() {
        sandbox_ = std::make_unique<Sandbox>();
        sandbox_->write("config", oldConfig());
    }

    // Runs the edit under strace and returns the shell's wait status. The cd puts out, err and a
    // relative trace file in the sandbox, and env -i keeps the caller's variables from changing
    // what the tool does. With -f, child processes are traced too.
    int runTraced(const std::string& straceOptions) {
        const std::string command = "cd " + sandbox_->dir() +
                                    " && env -i PATH=/usr/bin:/bin strace -f -qq " + straceOptions +
                                    " " + toolPath("lanternedit") + " --config " +
                                    sandbox_->path("config") + " set sysop John Smith >out 2>err";
        return std::system(command.c_str());
    }

    // Collects the names of the system calls made by one undisturbed edit.
    std::set<std::string> systemCalls() {
        prepare();
        runTraced("-o trace");
        std::istringstream trace(sandbox_->read("trace"));
        std::set<std::string> calls;
        for (std::string line; std::getline(trace, line);) {
            // A trace line starts with the process id, so "1234  openat(..." yields openat: the
            // text from the first non-blank after the id up to the parenthesis. Lines without a
            // parenthesis are passed over, as are resumed calls, already counted where they began.
            const std::size_t name = line.find_first_not_of(' ', line.find(' '));
            const std::size_t parenthesis = line.find('(');
            if (name < parenthesis && parenthesis != std::string::npos &&
                line.find("resumed>") == std::string::npos) {
                calls.insert(line.substr(name, parenthesis - name));
            }
        }
        return calls;
    }

    std::unique_ptr<Sandbox> sandbox_;
};

TEST_F(LanterneditCrash, AKillAtAnySystemCallLeavesTheOldOrTheNewFile) {
    const std::set<std::string> calls = systemCalls();
    // Makes sure the trace was understood and holds the step that puts the new file in place;
    // otherwise the loop could pass without testing it.
    ASSERT_TRUE(calls.contains("rename") || calls.contains("renameat") ||
                calls.contains("renameat2"));
    const std::string before = oldConfig();
    const std::string after = newConfig();
    int killed = 0;
    int old = 0;
    for (const std::string& call : calls) {
        // Kills the edit at the first, second and later use of this call. When the edit makes
        // fewer than n such calls nothing strikes, the run ends normally, and the loop moves on to
        // the next call.
        for (int n = 1;; ++n) {
            const std::string what = "killed at " + call + " " + std::to_string(n);
            prepare();
            const int status = runTraced("-o /dev/null -e inject=" + call +
                                         ":signal=KILL:when=" + std::to_string(n));
            // A kill can show up in two ways: the shell itself died of the signal, or it exited
            // with 128 + 9 = 137 on behalf of strace. Anything else is an undisturbed run, which
            // must have succeeded.
            if (WIFEXITED(status) && WEXITSTATUS(status) != 128 + SIGKILL) {
                EXPECT_EQ(WEXITSTATUS(status), 0) << what << "\n" << sandbox_->read("err");
                EXPECT_EQ(sandbox_->read("config"), after) << what;
                break;
            }
            ++killed;
            const std::string left = sandbox_->read("config");
            EXPECT_TRUE(left == before || left == after) << what;
            old += left == before ? 1 : 0;
            // The next edit takes over a lock left behind. One killed before it wrote its id
            // in the lock file may be young enough to count as held: it is then removed by hand.
            const std::vector<std::string> next{"--config", sandbox_->path("config"), "set",
                                                "location", "Here"};
            ToolRun again = sandbox_->run("lanternedit", next);
            // Only an empty lock file may be removed by hand. One that holds an id must be taken
            // over by the tool itself, or the check of the status fails.
            if (again.status == 4 && sandbox_->exists("config.lock") &&
                sandbox_->read("config.lock").empty()) {
                std::filesystem::remove(sandbox_->path("config.lock"));
                again = sandbox_->run("lanternedit", next);
            }
            EXPECT_EQ(again.status, 0) << what << "\n" << again.err;
            EXPECT_EQ(sandbox_->read("config"), left + "location Here\n") << what;
            EXPECT_FALSE(sandbox_->exists("config.lock")) << what;
            ASSERT_LT(n, 10000) << what;
        }
    }
    std::printf("%d kills, %d of them before the new file was in place\n", killed, old);
    // Kills must have struck both before and after the replacement, or one half of the promise
    // went untested.
    EXPECT_GT(old, 0);
    EXPECT_GT(killed, old);
}

}  // namespace
}  // namespace lantern::testing
