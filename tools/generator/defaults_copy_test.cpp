/*
 * Runs copyDefaultsFile on an in-memory file system and then looks at its file map. All but one
 * test go through copy(), which also commits a finished copy and gathers the printed errors, so
 * they see the end state; the other calls copyDefaultsFile directly to look between copying and
 * committing. The last test repeats one copy, failing a later file system call each round.
 */
#include "tools/generator/defaults_copy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "config/testing.h"
#include "platform/memory_file_system.h"

namespace lantern {
namespace {

// result tells how the copying went, committed whether the replacement did too; copyDone with
// committed false means that only the last step failed.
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
        // A failed copy carries a null output, so it must be tested before commit() is called on
        // it.
        done.committed = copied.output && copied.output->commit();
    });
    return done;
}

// The text has 5028 bytes (19 + 5000 + 1 + 3 + 5) and a piece holds at most 2047, so at least
// three pieces are needed. The explicit length 3 keeps the NUL and the b behind it.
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
    // The first read gives no bytes and the copy loop is never entered; the old text still goes,
    // because the output is opened before the loop.
    EXPECT_EQ(copy(fs, "squish.cfg", "default.cfg").result, copyDone);
    EXPECT_EQ(fs.files["squish.cfg"], "");
}

// Each refusal is reported, and the files stay as they were.
TEST(DefaultsCopy, RefusalsLeaveTheFilesAlone) {
    using Files = std::map<std::string, std::string, std::less<>>;
    const struct {
        const char* what;
        Files files;
        const char* directory;  // a directory made beside the files, or null
        const char* defaults;
        CopyResult result;
        const char* errors;
    } cases[] = {
        {"missing defaults",
         {{"squish.cfg", "old\n"}},
         nullptr,
         "default.cfg",
         copyDefaultsNotOpened,
         "Orig. file not found!: No such file or directory\n"},
        {"an output that cannot be created",
         {{"default.cfg", "defaults\n"}},
         "squish.cfg",
         "default.cfg",
         copyOutputNotCreated,
         "Can't create dest. file!: Is a directory\n"},
        {"the defaults as output",
         {{"squish.cfg", "defaults\n"}},
         nullptr,
         "squish.cfg",
         copySameFile,
         "Orig. file and dest. file are the same file!\n"},
    };
    for (const auto& c : cases) {
        platform::MemoryFileSystem fs;
        fs.files = c.files;
        if (c.directory != nullptr) {
            fs.directories.insert(c.directory);
        }
        const Copy done = copy(fs, "squish.cfg", c.defaults);
        EXPECT_EQ(done.result, c.result) << c.what;
        EXPECT_EQ(done.errors, c.errors) << c.what;
        // Comparing the whole map catches a leftover extra file as well as changed contents.
        EXPECT_EQ(fs.files, c.files) << c.what;
    }
}

TEST(DefaultsCopy, TheOutputStaysAsItWasUntilTheCopyTakesItsPlace) {
    platform::MemoryFileSystem fs;
    fs.files["default.cfg"] = "defaults\n";
    fs.files["squish.cfg"] = "old\n";
    // copied is never committed, so the check below falls between the finished copy and the
    // replacement.
    const DefaultsCopy copied = copyDefaultsFile(fs, "squish.cfg", "default.cfg", stderr);
    ASSERT_EQ(copied.result, copyDone);
    EXPECT_EQ(fs.files["squish.cfg"], "old\n");
}

// Whatever call fails, the failure is reported, and the output holds what it held before.
TEST(DefaultsCopy, EveryFailingCallIsAFailure) {
    const std::string defaults = std::string(3000, 'd') + "\n" + std::string(2000, 'e') + "\n";
    // Each round fails the next call. A round that makes fewer calls than failing had no failure,
    // so its copy must be complete, and the loop ends there.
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
        // A commit in spite of the failing call is accepted only if the output holds the defaults
        // in full.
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
            // Neither result comes with a message: copyDefaultsFile prints nothing for a failed
            // write, and copyDone gets here when commit() failed afterwards.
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
