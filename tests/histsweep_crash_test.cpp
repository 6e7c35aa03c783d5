// histsweep killed at every system call of a run in turn, each time followed by a run that must
// leave the purged history whole.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "tests/harness.h"
#include "tests/strace_faults.h"
#include "tools/histsweep/dupe_fixture.h"

namespace lantern::testing {
namespace {

constexpr std::uint32_t day = 86400;

// Entries to keep and to drop, and one body that takes several reads and writes.
FixtureBase crashBase(std::uint32_t now) {
    FixtureBase base;
    base.extraHeader = "HDR+";
    base.entries = {
        fixtureEntry(now - 1 * day, "kept"),
        fixtureEntry(now - 9 * day, "dropped"),
        fixtureEntry(now - 2 * day, std::string(300 * 1024, 'k')),
        fixtureEntry(now - 30 * day, "dropped too"),
        fixtureEntry(now - 6 * day, "kept too"),
    };
    return base;
}

FixtureBase crashBasePurged(std::uint32_t now) {
    FixtureBase base = crashBase(now);
    base.entries = {base.entries[0], base.entries[2], base.entries[4]};
    return base;
}

// What the run after a kill had to do.
struct Outcomes {
    int killed = 0;
    int rolledBack = 0;
    int completed = 0;
    int nothingToRecover = 0;
};

class HistSweepCrash : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = whyStraceCannotInject("kills"); !why.empty()) {
            GTEST_SKIP() << why;
        }
        now_ = static_cast<std::uint32_t>(std::time(nullptr));
    }

    // A fresh node with one area and its lock file configured.
    void prepare() {
        sandbox_ = std::make_unique<Sandbox>();
        sandbox_->makeDirectory("dupes");
        sandbox_->makeDirectory("msg");
        sandbox_->write("config", "address 2:5020/1\nmsgbasedir " + sandbox_->path("msg") +
                                      "\ndupehistorydir " + sandbox_->path("dupes") +
                                      "\nlockfile " + sandbox_->path("lantern.lck") +
                                      "\nechoarea fido.ger c:\\msg\\ger -dupeCheck move\n");
        sandbox_->write(data_, encodeData(crashBase(now_)));
        sandbox_->write(index_, encodeIndex(crashBase(now_)));
    }

    int runTraced(const std::string& straceOptions) {
        const std::string command =
            "cd " + sandbox_->dir() +
            " && env -i PATH=/usr/bin:/bin LANTERN=" + sandbox_->path("config") +
            " strace -f -qq " + straceOptions + " " + toolPath("histsweep") + " >out 2>err";
        return std::system(command.c_str());
    }

    // The system calls a run makes.
    std::set<std::string> systemCalls() {
        prepare();
        runTraced("-o trace");
        std::istringstream trace(sandbox_->read("trace"));
        std::set<std::string> calls;
        for (std::string line; std::getline(trace, line);) {
            // Each line starts with the process id, padded with blanks to a width of its own.
            const std::size_t name = line.find_first_not_of(' ', line.find(' '));
            const std::size_t parenthesis = line.find('(');
            if (name < parenthesis && parenthesis != std::string::npos &&
                line.find("resumed>") == std::string::npos) {
                calls.insert(line.substr(name, parenthesis - name));
            }
        }
        return calls;
    }

    // After a kill, a run puts right what was left and purges: the pair agrees and holds each
    // young entry once, and nothing else is left in the history directory or of the lock.
    void expectFinishedByTheNextRun(const std::string& what, Outcomes& outcomes) {
        // A kill between the lock's creation and its process id leaves it empty; with no one
        // else about, there is no creator to give the grace period to.
        const ToolRun again =
            sandbox_->run("histsweep", {},
                          {{"LANTERN", sandbox_->path("config")}, {"HISTSWEEP_LOCK_GRACE", "0"}});
        EXPECT_EQ(again.status, 0) << what << "\n" << again.err;
        EXPECT_EQ(again.out, "histSweep v0.9.5\n\nfido.ger\n") << what;
        EXPECT_EQ(decodeBase(sandbox_->read(data_),
                             sandbox_->exists(index_) ? sandbox_->read(index_) : ""),
                  crashBasePurged(now_))
            << what << "\n"
            << again.err;
        std::set<std::string> left;
        for (const auto& file : std::filesystem::directory_iterator(sandbox_->path("dupes"))) {
            left.insert(file.path().filename().string());
        }
        EXPECT_EQ(left, (std::set<std::string>{"fido.ger.dup", "fido.ger.dup.index"})) << what;
        EXPECT_FALSE(sandbox_->exists("lantern.lck")) << what;
        if (again.err.find("rolled back an interrupted purge") != std::string::npos) {
            ++outcomes.rolledBack;
        } else if (again.err.find("completed an interrupted purge") != std::string::npos) {
            ++outcomes.completed;
        } else {
            ++outcomes.nothingToRecover;
        }
    }

    std::uint32_t now_ = 0;
    std::unique_ptr<Sandbox> sandbox_;
    const std::string data_ = "dupes/fido.ger.dup";
    const std::string index_ = "dupes/fido.ger.dup.index";
};

TEST_F(HistSweepCrash, AKillAtAnySystemCallLeavesWhatTheNextRunFinishes) {
    const std::set<std::string> calls = systemCalls();
    ASSERT_TRUE(calls.contains("rename") || calls.contains("renameat") ||
                calls.contains("renameat2"));
    Outcomes outcomes;
    for (const std::string& call : calls) {
        for (int n = 1;; ++n) {
            const std::string what = "killed at " + call + " " + std::to_string(n);
            prepare();
            const int status = runTraced("-o /dev/null -e inject=" + call +
                                         ":signal=KILL:when=" + std::to_string(n));
            if (WIFEXITED(status) && WEXITSTATUS(status) != 128 + SIGKILL) {
                EXPECT_EQ(WEXITSTATUS(status), 0) << what << "\n" << sandbox_->read("err");
                break;
            }
            ++outcomes.killed;
            expectFinishedByTheNextRun(what, outcomes);
            ASSERT_LT(n, 10000) << what;
        }
    }
    std::printf("%d kills: %d rolled back, %d completed, %d with nothing to recover\n",
                outcomes.killed, outcomes.rolledBack, outcomes.completed,
                outcomes.nothingToRecover);
    EXPECT_GT(outcomes.rolledBack, 0);
    EXPECT_GT(outcomes.completed, 0);
}

}  // namespace
}  // namespace lantern::testing
