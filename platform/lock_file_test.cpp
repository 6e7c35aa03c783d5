/*
 * Exercises takeLockFile() on real files in a temporary directory, from a free lock to held,
 * abandoned and impossible ones. The fixture writes and reads the lock file behind the lock's
 * back, so a test can set up what another holder would have left and then see what the attempt
 * made of it. Contention is produced within one process, which works because flock belongs to each
 * separate opening of a file, not to the process.
 */
#include "platform/lock_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/descriptor.h"
#include "platform/temporary_directory.h"

namespace lantern::platform {
namespace {

using std::chrono::milliseconds;

constexpr std::chrono::seconds grace{10};
// Process ids never come near this number.
constexpr const char* deadProcess = "999999999\n";

class LockFileTest : public ::testing::Test {
  protected:
    // Truncates a file that exists, and the stream closes at the end of the statement, so the text
    // is on file before the next step.
    void put(const std::string& contents) const { std::ofstream(path_) << contents; }
    std::string contents() const {
        std::ifstream in(path_);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // The order of these members matters: dir_ refers into directory_, and path_ is built from
    // dir_.
    const TemporaryDirectory directory_{"lantern-lock"};
    const std::string& dir_ = directory_.path();
    const std::string path_ = dir_ + "lantern.lck";
};

TEST_F(LockFileTest, AFreeLockIsTakenWithTheProcessIdAndRemovedWhenLetGo) {
    std::string heldText;
    {
        const LockResult result = takeLockFile(path_, milliseconds(0), grace);
        ASSERT_TRUE(result.lock);
        EXPECT_FALSE(result.staleHolder);
        // Has to be read inside this block, because the destructor of result.lock removes the file
        // at its end.
        heldText = contents();
    }
    EXPECT_GT(std::stol(heldText), 0);
    EXPECT_EQ(heldText.back(), '\n');
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(LockFileTest, AHeldLockIsNotTakenAndNamesItsHolder) {
    const LockResult first = takeLockFile(path_, milliseconds(0), grace);
    ASSERT_TRUE(first.lock);
    // Tries at once and then at intervals of 100 ms, the last one cut short to end at 250 ms;
    // first stays alive throughout, so every try finds the lock busy.
    const LockResult second = takeLockFile(path_, milliseconds(250), grace);
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.error, "");
    EXPECT_EQ(second.holder, std::stol(contents()));
}

// What a holder has done so far, in the order that it does it, or in the order of earlier
// releases (write the id, then lock); and a file left by a holder that is gone.
struct HolderState {
    const char* what;
    const char* contents;
    bool locked;
    bool old;  // last changed longer ago than the grace period
    bool stale;
};

TEST_F(LockFileTest, OnlyAFileThatNoOneCanStillBeTakingIsTakenOver) {
    const std::string self = std::to_string(::getpid()) + "\n";
    const HolderState states[] = {
        {"created", "", false, false, false},
        {"created long ago by a process that paused", "", false, true, true},
        {"created and locked", "", true, false, false},
        {"created, locked and named", self.c_str(), true, true, false},
        {"created and named", self.c_str(), false, true, false},
        {"named by a process that has ended", deadProcess, false, false, true},
        {"locked, and named by a process that has ended", deadProcess, true, true, false},
        {"holding no process id", "lantern", false, false, false},
        {"holding no process id, long ago", "lantern", false, true, true},
    };
    for (const HolderState& state : states) {
        put(state.contents);
        if (state.old) {
            // Must follow put(), which would set a fresh time again. The access time is left
            // alone, and the last change goes back 60 seconds, well past the 10 of grace.
            const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 60, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
        }
        // Plays the holder with an opening of its own. It closes at the end of each round, so its
        // flock does not reach into the next state; a lock that was taken over is let go just
        // before, as result is destroyed first.
        const Descriptor holder(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(holder.valid());
        if (state.locked) {
            ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
        }
        const LockResult result = takeLockFile(path_, milliseconds(0), grace);
        EXPECT_EQ(bool(result.lock), state.stale) << state.what;
        if (result.lock) {
            EXPECT_EQ(contents(), self) << state.what;
        } else {
            // A refused attempt must leave the file as it was, since the text in it belongs to the
            // holder.
            EXPECT_EQ(contents(), state.contents) << state.what;
            EXPECT_EQ(result.error, "") << state.what;
        }
    }
}

TEST_F(LockFileTest, TheLockOfAProcessThatIsGoneNamesIt) {
    put(deadProcess);
    const LockResult result = takeLockFile(path_, milliseconds(0), grace);
    ASSERT_TRUE(result.lock);
    // The old id is read before it is overwritten, so the result still names the dead process
    // while the file already names this one.
    EXPECT_EQ(result.staleHolder, 999999999);
    EXPECT_EQ(std::stol(contents()), ::getpid());
}

TEST_F(LockFileTest, AFileThatCannotBeCreatedIsAnError) {
    // The missing directory makes the creation fail with something other than an existing file,
    // which counts as failed, not busy; the attempt therefore ends without using up its second of
    // patience.
    const LockResult result = takeLockFile(dir_ + "missing/lantern.lck", milliseconds(1000), grace);
    EXPECT_FALSE(result.lock);
    EXPECT_EQ(result.error, "No such file or directory");
}

}  // namespace
}  // namespace lantern::platform
