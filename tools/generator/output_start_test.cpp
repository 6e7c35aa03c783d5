/*
 * Runs startOutput() and finishOutput() on an in-memory file system and compares the messages and
 * the files left behind. The helpers start() and finish() carry one run through both halves, with
 * the stream texts kept in a Start. Failures are set off with failCall(), which picks the
 * file-system call that fails by its number.
 */
#include "tools/generator/output_start.h"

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

// The two captures are nested because startOutput() needs both streams open at once; the inner
// text is stored from within the outer lambda.
Start start(platform::MemoryFileSystem& fs, const std::optional<std::string>& defaults) {
    Start done;
    done.errors = testing::captured([&](std::FILE* errors) {
        done.out = testing::captured([&](std::FILE* out) {
            done.started = startOutput(fs, "squish.cfg", defaults, out, errors);
        });
    });
    return done;
}

// The output of a started run, written and put in place.
bool finish(Start& done, const std::string& lines) {
    // The && keeps a failed start from being dereferenced. The write is an argument of
    // finishOutput(), so it has run before the commit is decided on.
    return done.started.output &&
           finishOutput(*done.started.output, done.started.output->file().write(lines),
                        "squish.cfg", stdout);
}

TEST(OutputStart, WithoutDefaultsThePreviousFileIsReplacedByTheLinesAlone) {
    platform::MemoryFileSystem fs;
    fs.files["squish.cfg"] = "old\n";
    Start done = start(fs, std::nullopt);
    EXPECT_FALSE(done.started.failed());
    // Starting alone must not touch the old file; only the commit in finish() brings the change.
    EXPECT_EQ(fs.files["squish.cfg"], "old\n");
    ASSERT_TRUE(finish(done, "lines\n"));
    EXPECT_EQ(fs.files["squish.cfg"], "lines\n");
    // One file means that no temporary file remains beside the output.
    EXPECT_EQ(fs.files.size(), 1u);
}

TEST(OutputStart, AnOutputThatCannotBeStartedIsReported) {
    platform::MemoryFileSystem fs;
    fs.files["squish.cfg"] = "old\n";
    // The very first call fails, so there is no file to write to and no link to hand back.
    fs.failCall(1);
    const Start done = start(fs, std::nullopt);
    EXPECT_TRUE(done.started.failed());
    EXPECT_FALSE(done.started.output);
    EXPECT_EQ(done.out, "Could not write squish.cfg\n");
    EXPECT_EQ(fs.files["squish.cfg"], "old\n");
}

TEST(OutputStart, ADirectoryIsLeftAlone) {
    platform::MemoryFileSystem fs;
    fs.directories.insert("squish.cfg");
    const Start done = start(fs, std::nullopt);
    EXPECT_TRUE(done.started.failed());
    // The message shows that a directory is treated as an output that cannot be written, not as a
    // refused link, which would leave out empty.
    EXPECT_EQ(done.out, "Could not write squish.cfg\n");
    EXPECT_TRUE(fs.directories.contains("squish.cfg"));
    EXPECT_TRUE(fs.files.empty());
}

TEST(OutputStart, FromDefaults) {
    platform::MemoryFileSystem fs;
    fs.files["default.cfg"] = "defaults\n";
    Start done = start(fs, "default.cfg");
    EXPECT_FALSE(done.started.failed());
    ASSERT_TRUE(finish(done, "lines\n"));
    EXPECT_EQ(fs.files["squish.cfg"], "defaults\nlines\n");
}

// A failure before the run is ended leaves the old output; the areas are not written.
TEST(OutputStart, FailuresOfTheDefaultsCopyStopTheRun) {
    struct Case {
        const char* what;
        std::optional<std::string> defaults;
        // Counted from 1; 0 is used for the cases that fail through their file names alone.
        std::uint64_t failingCall;
        const char* out;
        const char* errors;
    };
    // With default.cfg, call 3 is the creation of the new output and call 4 the write of the
    // copied bytes. The failed creation is reported on both streams, the failed write on out only.
    const Case cases[] = {
        {"missing defaults", "missing.cfg", 0, "",
         "Orig. file not found!: No such file or directory\n"},
        {"the output as defaults", "squish.cfg", 0, "",
         "Orig. file and dest. file are the same file!\n"},
        {"an output that cannot be created", "default.cfg", 3, "Could not write squish.cfg\n",
         "Can't create dest. file!: Input/output error\n"},
        {"a failed write", "default.cfg", 4, "Could not write squish.cfg\n", ""},
    };
    for (const Case& c : cases) {
        platform::MemoryFileSystem fs;
        fs.files["default.cfg"] = "defaults\n";
        fs.files["squish.cfg"] = "old\n";
        fs.failCall(c.failingCall);
        const Start done = start(fs, c.defaults);
        EXPECT_TRUE(done.started.failed()) << c.what;
        EXPECT_FALSE(done.started.output) << c.what;
        EXPECT_EQ(done.out, c.out) << c.what;
        EXPECT_EQ(done.errors, c.errors) << c.what;
        // Comparing the whole map also catches a temporary file left behind, which a look at
        // squish.cfg alone would miss.
        EXPECT_EQ(fs.files, (std::map<std::string, std::string, std::less<>>{
                                {"default.cfg", "defaults\n"}, {"squish.cfg", "old\n"}}))
            << c.what;
    }
}

TEST(OutputStart, AFailedWriteOfTheLinesLeavesTheOldOutput) {
    platform::MemoryFileSystem fs;
    fs.files["squish.cfg"] = "old\n";
    Start done = start(fs, std::nullopt);
    // calls() + 1 is the next call, here the write of "x", however many calls the start has used.
    fs.failCall(fs.calls() + 1);
    std::string out = testing::captured([&](std::FILE* stream) {
        EXPECT_FALSE(finishOutput(*done.started.output, done.started.output->file().write("x"),
                                  "squish.cfg", stream));
    });
    EXPECT_EQ(out, "Could not write squish.cfg\n");
    // The uncommitted output is destroyed before the comparison, as the map has to hold nothing
    // but the old file by then.
    done.started.output.reset();
    EXPECT_EQ(fs.files, (std::map<std::string, std::string, std::less<>>{{"squish.cfg", "old\n"}}));
}

}  // namespace
}  // namespace lantern
