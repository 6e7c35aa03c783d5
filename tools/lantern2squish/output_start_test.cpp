/*
 * Runs startOutput on an in-memory file system and checks the returned values, the text on the two
 * message streams and what is left in the files. Tests set up files or directories under the names
 * used, in some cases make a call fail by its number, and then go through one helper that captures
 * the streams and one that compares the result.
 */
#include "tools/lantern2squish/output_start.h"

#include <gtest/gtest.h>

#include "config/testing.h"
#include "platform/memory_file_system.h"

namespace lantern {
namespace {

struct Start {
    StartedOutput started;
    std::string out;
    std::string errors;
};

// The two captures are nested so that both streams are open during the single call of startOutput.
Start start(platform::MemoryFileSystem& fs, const std::optional<std::string>& defaults) {
    Start done;
    done.errors = testing::captured([&](std::FILE* errors) {
        done.out = testing::captured([&](std::FILE* out) {
            done.started = startOutput(fs, "squish.cfg", defaults, out, errors);
        });
    });
    return done;
}

void expectStarted(const Start& done, bool failed, bool writeAreas, platform::OpenMode mode) {
    EXPECT_EQ(done.started.failed, failed);
    EXPECT_EQ(done.started.writeAreas, writeAreas);
    EXPECT_EQ(done.started.mode, mode);
}

TEST(OutputStart, WithoutDefaultsAPreviousFileIsDeleted) {
    platform::MemoryFileSystem fs;
    fs.files["squish.cfg"] = "old\n";
    const Start done = start(fs, std::nullopt);
    expectStarted(done, false, true, platform::OpenMode::append);
    EXPECT_FALSE(fs.files.contains("squish.cfg"));
}

TEST(OutputStart, AFileThatCannotBeDeletedIsEmptiedInstead) {
    platform::MemoryFileSystem fs;
    fs.files["squish.cfg"] = "old\n";
    fs.failCall(1);
    const Start done = start(fs, std::nullopt);
    // Nothing has emptied the file yet: the returned write mode does that once the caller opens
    // the output with it.
    expectStarted(done, false, true, platform::OpenMode::write);
    EXPECT_EQ(done.out + done.errors, "");
}

// Neither a directory nor a missing name is changed or created at this stage, and both give append
// mode.
TEST(OutputStart, WithoutDefaultsNothingElseIsTouched) {
    platform::MemoryFileSystem fs;
    fs.directories.insert("squish.cfg");
    expectStarted(start(fs, std::nullopt), false, true, platform::OpenMode::append);
    EXPECT_TRUE(fs.directories.contains("squish.cfg"));

    platform::MemoryFileSystem empty;
    expectStarted(start(empty, std::nullopt), false, true, platform::OpenMode::append);
    EXPECT_TRUE(empty.files.empty());
}

TEST(OutputStart, FromDefaults) {
    platform::MemoryFileSystem fs;
    fs.files["default.cfg"] = "defaults\n";
    const Start done = start(fs, "default.cfg");
    expectStarted(done, false, true, platform::OpenMode::append);
    EXPECT_EQ(fs.files["squish.cfg"], "defaults\n");
}

TEST(OutputStart, MissingDefaultsStopTheRun) {
    platform::MemoryFileSystem fs;
    fs.files["squish.cfg"] = "old\n";
    const Start done = start(fs, "default.cfg");
    // With writeAreas false the mode is just the default of StartedOutput and opens nothing.
    expectStarted(done, true, false, platform::OpenMode::append);
    EXPECT_EQ(done.errors, "Orig. file not found!: No such file or directory\n");
    EXPECT_EQ(fs.files["squish.cfg"], "old\n");
}

// The names are compared before the output is opened for writing, so the content survives.
TEST(OutputStart, DefaultsThatAreTheOutputStopTheRun) {
    platform::MemoryFileSystem fs;
    fs.files["squish.cfg"] = "defaults\n";
    const Start done = start(fs, "squish.cfg");
    expectStarted(done, true, false, platform::OpenMode::append);
    EXPECT_EQ(fs.files["squish.cfg"], "defaults\n");
}

// This is the one failure of the copy that leaves writeAreas true.
TEST(OutputStart, AnOutputThatCannotBeCreatedStillGetsTheAreasTried) {
    platform::MemoryFileSystem fs;
    fs.files["default.cfg"] = "defaults\n";
    fs.directories.insert("squish.cfg");
    const Start done = start(fs, "default.cfg");
    expectStarted(done, true, true, platform::OpenMode::append);
    EXPECT_EQ(done.errors, "Can't create dest. file!: Is a directory\n");
}

TEST(OutputStart, AFailedWriteOfTheDefaultsStopsTheRun) {
    platform::MemoryFileSystem fs;
    fs.files["default.cfg"] = "defaults\n";
    // The first piece is read before the output is opened, which makes the write the fourth call;
    // another order of calls in copyDefaultsFile needs another number here.
    fs.failCall(4);  // open, read, open, write
    const Start done = start(fs, "default.cfg");
    expectStarted(done, true, false, platform::OpenMode::append);
    EXPECT_EQ(done.out, "Could not write squish.cfg\n");
    // The message about a failed write goes to out, so errors stays empty.
    EXPECT_EQ(done.errors, "");
}

}  // namespace
}  // namespace lantern
