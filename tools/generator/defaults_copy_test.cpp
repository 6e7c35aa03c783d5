#include "tools/generator/defaults_copy.h"

#include <gtest/gtest.h>

#include "config/testing.h"
#include "platform/memory_file_system.h"

namespace lantern {
namespace {

struct Copy {
    CopyResult result = copyDone;
    bool committed = false;  // the copy took the output's place
    std::string errors;
};

// Copies, and puts a finished copy in the output's place.
Copy copy(platform::MemoryFileSystem& fs, const std::string& output, const std::string& defaults) {
    Copy done;
    done.errors = testing::captured([&](std::FILE* errors) {
        DefaultsCopy copied = copyDefaultsFile(fs, output, defaults, errors);
        done.result = copied.result;
        done.committed = copied.output && copied.output->commit();
    });
    return done;
}

TEST(DefaultsCopy, CopiesEveryByteUnchanged) {
    // A line far longer than one piece, a NUL byte, and no line feed at the end.
    const std::string defaults =
        "; Squish defaults\r\n" + std::string(5000, 'x') + "\n" + std::string("a\0b", 3) + "\nlast";
    platform::MemoryFileSystem fs;
    fs.files["default.cfg"] = defaults;
    fs.files["squish.cfg"] = "old contents that must go\n";
    const Copy done = copy(fs, "squish.cfg", "default.cfg");
    EXPECT_EQ(done.result, copyDone);
    EXPECT_EQ(done.errors, "");
    EXPECT_EQ(fs.files["squish.cfg"], defaults);
    EXPECT_EQ(fs.files["default.cfg"], defaults);
}

TEST(DefaultsCopy, EmptyDefaultsGiveAnEmptyOutput) {
    platform::MemoryFileSystem fs;
    fs.files["default.cfg"] = "";
    fs.files["squish.cfg"] = "old\n";
    EXPECT_EQ(copy(fs, "squish.cfg", "default.cfg").result, copyDone);
    EXPECT_EQ(fs.files["squish.cfg"], "");
}

TEST(DefaultsCopy, MissingDefaultsLeaveTheOutputAlone) {
    platform::MemoryFileSystem fs;
    fs.files["squish.cfg"] = "old\n";
    const Copy done = copy(fs, "squish.cfg", "default.cfg");
    EXPECT_EQ(done.result, copyDefaultsNotOpened);
    EXPECT_EQ(done.errors, "Orig. file not found!: No such file or directory\n");
    EXPECT_EQ(fs.files["squish.cfg"], "old\n");
}

TEST(DefaultsCopy, OutputThatCannotBeCreated) {
    platform::MemoryFileSystem fs;
    fs.files["default.cfg"] = "defaults\n";
    fs.directories.insert("squish.cfg");
    const Copy done = copy(fs, "squish.cfg", "default.cfg");
    EXPECT_EQ(done.result, copyOutputNotCreated);
    EXPECT_EQ(done.errors, "Can't create dest. file!: Is a directory\n");
}

TEST(DefaultsCopy, TheDefaultsAsOutputAreLeftUntouched) {
    platform::MemoryFileSystem fs;
    fs.files["squish.cfg"] = "defaults\n";
    const Copy done = copy(fs, "squish.cfg", "squish.cfg");
    EXPECT_EQ(done.result, copySameFile);
    EXPECT_EQ(done.errors, "Orig. file and dest. file are the same file!\n");
    EXPECT_EQ(fs.files["squish.cfg"], "defaults\n");
}

TEST(DefaultsCopy, TheOutputStaysAsItWasUntilTheCopyTakesItsPlace) {
    platform::MemoryFileSystem fs;
    fs.files["default.cfg"] = "defaults\n";
    fs.files["squish.cfg"] = "old\n";
    const DefaultsCopy copied = copyDefaultsFile(fs, "squish.cfg", "default.cfg", stderr);
    ASSERT_EQ(copied.result, copyDone);
    EXPECT_EQ(fs.files["squish.cfg"], "old\n");
}

// Whatever call fails, the failure is reported, and the output holds what it held before.
TEST(DefaultsCopy, EveryFailingCallIsAFailure) {
    const std::string defaults = std::string(3000, 'd') + "\n" + std::string(2000, 'e') + "\n";
    for (std::uint64_t failing = 1;; ++failing) {
        platform::MemoryFileSystem fs;
        fs.files["default.cfg"] = defaults;
        fs.files["squish.cfg"] = "old\n";
        fs.failCall(failing);
        const Copy done = copy(fs, "squish.cfg", "default.cfg");
        if (fs.calls() < failing) {
            EXPECT_EQ(done.result, copyDone);
            EXPECT_TRUE(done.committed);
            EXPECT_EQ(fs.files["squish.cfg"], defaults);
            break;
        }
        EXPECT_EQ(fs.files.size(), 2u) << "call " << failing;
        if (done.committed) {
            EXPECT_EQ(fs.files["squish.cfg"], defaults) << "call " << failing;
            continue;
        }
        EXPECT_EQ(fs.files["squish.cfg"], "old\n") << "call " << failing;
        switch (done.result) {
            case copyDefaultsNotOpened:
                EXPECT_EQ(done.errors, "Orig. file not found!: Input/output error\n");
                break;
            case copyOutputNotCreated:
                EXPECT_EQ(done.errors, "Can't create dest. file!: Input/output error\n");
                break;
            case copyReadFailed:
                EXPECT_EQ(done.errors, "Can't read orig. file!: Input/output error\n");
                break;
            case copyWriteFailed:
            case copyDone:
                EXPECT_EQ(done.errors, "");
                break;
            default:
                ADD_FAILURE() << "call " << failing << " gave " << done.result;
        }
    }
}

}  // namespace
}  // namespace lantern
