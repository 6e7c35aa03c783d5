#include "platform/lock_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/temporary_directory.h"

namespace lantern::platform {
namespace {

using std::chrono::milliseconds;

class LockFileTest : public ::testing::Test {
  protected:
    void put(const std::string& contents) const { std::ofstream(path_) << contents; }
    std::string contents() const {
        std::ifstream in(path_);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    const TemporaryDirectory directory_{"lantern-lock"};
    const std::string& dir_ = directory_.path();
    const std::string path_ = dir_ + "lantern.lck";
};

TEST_F(LockFileTest, AFreeLockIsTakenWithTheProcessIdAndRemovedWhenLetGo) {
    std::string heldText;
    {
        const LockResult result = takeLockFile(path_, milliseconds(0));
        ASSERT_TRUE(result.lock);
        EXPECT_FALSE(result.staleHolder);
        heldText = contents();
    }
    EXPECT_GT(std::stol(heldText), 0);
    EXPECT_EQ(heldText.back(), '\n');
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(LockFileTest, AHeldLockIsNotTakenAndNamesItsHolder) {
    const LockResult first = takeLockFile(path_, milliseconds(0));
    ASSERT_TRUE(first.lock);
    const LockResult second = takeLockFile(path_, milliseconds(250));
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.error, "");
    EXPECT_EQ(second.holder, std::stol(contents()));
}

TEST_F(LockFileTest, TheLockOfAProcessThatIsGoneIsTakenOver) {
    // Process ids never come near this number.
    for (const char* stale : {"999999999\n", ""}) {
        put(stale);
        const LockResult result = takeLockFile(path_, milliseconds(0));
        ASSERT_TRUE(result.lock) << stale;
        EXPECT_EQ(result.staleHolder, std::string(stale).empty() ? 0 : 999999999) << stale;
        EXPECT_GT(std::stol(contents()), 0);
        EXPECT_NE(contents(), stale);
    }
}

TEST_F(LockFileTest, AFileThatCannotBeCreatedIsAnError) {
    const LockResult result = takeLockFile(dir_ + "missing/lantern.lck", milliseconds(1000));
    EXPECT_FALSE(result.lock);
    EXPECT_EQ(result.error, "No such file or directory");
}

}  // namespace
}  // namespace lantern::platform
