#include "platform/replaced_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/memory_file_system.h"
#include "platform/temporary_directory.h"

namespace lantern::platform {
namespace {

// Writes the new text in two pieces and commits; false when any step failed.
bool replaceWith(FileSystem& fileSystem, const std::string& path) {
    std::unique_ptr<ReplacedFile> output = ReplacedFile::open(fileSystem, path);
    return output && output->file().write("new ") && output->file().write("text") &&
           output->commit();
}

TEST(ReplacedFile, TakesThePlaceOfTheOutputOnlyAtTheCommit) {
    MemoryFileSystem fs;
    fs.files["out"] = "old";
    std::unique_ptr<ReplacedFile> output = ReplacedFile::open(fs, "out");
    ASSERT_TRUE(output);
    ASSERT_TRUE(output->file().write("new"));
    EXPECT_EQ(fs.files["out"], "old");
    ASSERT_TRUE(output->commit());
    output.reset();
    EXPECT_EQ(fs.files, (std::map<std::string, std::string, std::less<>>{{"out", "new"}}));
}

TEST(ReplacedFile, AnOutputThatIsNotCommittedStaysAsItWas) {
    MemoryFileSystem fs;
    fs.files["out"] = "old";
    {
        std::unique_ptr<ReplacedFile> output = ReplacedFile::open(fs, "out");
        ASSERT_TRUE(output);
        ASSERT_TRUE(output->file().write("new"));
    }
    EXPECT_EQ(fs.files, (std::map<std::string, std::string, std::less<>>{{"out", "old"}}));
}

TEST(ReplacedFile, AnyFailureLeavesTheOldOutputOrTheWholeNewOne) {
    for (const bool existed : {true, false}) {
        MemoryFileSystem clean;
        if (existed) {
            clean.files["out"] = "old";
        }
        replaceWith(clean, "out");
        const std::uint64_t calls = clean.calls();
        for (std::uint64_t failing = 1; failing <= calls; ++failing) {
            MemoryFileSystem fs;
            if (existed) {
                fs.files["out"] = "old";
            }
            fs.failCall(failing);
            const bool replaced = replaceWith(fs, "out");
            const auto old = existed
                                 ? std::map<std::string, std::string, std::less<>>{{"out", "old"}}
                                 : std::map<std::string, std::string, std::less<>>{};
            const std::map<std::string, std::string, std::less<>> whole{{"out", "new text"}};
            EXPECT_EQ(fs.files, replaced ? whole : old) << "call " << failing;
        }
    }
}

TEST(ReplacedFile, ADirectoryIsNoOutput) {
    MemoryFileSystem fs;
    fs.directories.insert("out");
    EXPECT_FALSE(ReplacedFile::open(fs, "out"));
    EXPECT_TRUE(fs.files.empty());
}

class HostReplacedFileTest : public ::testing::Test {
  protected:
    void put(const std::string& name, const std::string& contents) const {
        std::ofstream(dir_ + name, std::ios::binary) << contents;
    }
    std::string get(const std::string& name) const {
        std::ostringstream contents;
        contents << std::ifstream(dir_ + name, std::ios::binary).rdbuf();
        return contents.str();
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_),
                                                      std::filesystem::directory_iterator()));
    }

    const TemporaryDirectory directory_{"lantern-replace"};
    const std::string& dir_ = directory_.path();
};

TEST_F(HostReplacedFileTest, KeepsTheModeOfTheFileItReplaces) {
    put("out", "old");
    ASSERT_EQ(::chmod((dir_ + "out").c_str(), 0640), 0);
    ASSERT_TRUE(replaceWith(hostFileSystem(), dir_ + "out"));
    EXPECT_EQ(get("out"), "new text");
    struct stat status {};
    ASSERT_EQ(::stat((dir_ + "out").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), 1u);
}

// A file that holds secrets is no other user's to read at any moment, whatever the umask.
TEST_F(HostReplacedFileTest, ASecretFileIsTheOwnersAloneFromItsFirstByte) {
    const mode_t umask = ::umask(0);
    std::unique_ptr<ReplacedFile> output =
        ReplacedFile::open(hostFileSystem(), dir_ + "out", NewFileMode::ownerOnly);
    ASSERT_TRUE(output);
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        struct stat status {};
        ASSERT_EQ(::stat(entry.path().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u) << entry.path();
    }
    ASSERT_TRUE(output->file().write("secret") && output->commit());
    ::umask(umask);
    EXPECT_EQ(regularFileMode(dir_ + "out"), 0600u);
    EXPECT_EQ(regularFileMode(dir_), std::nullopt);
    EXPECT_EQ(regularFileMode(dir_ + "missing"), std::nullopt);
}

TEST_F(HostReplacedFileTest, ALinkStaysAndTheFileItLeadsToIsReplaced) {
    std::filesystem::create_directory(dir_ + "real");
    put("real/out", "old");
    std::filesystem::create_symlink("real/out", dir_ + "second");
    std::filesystem::create_symlink("second", dir_ + "out");
    ASSERT_TRUE(replaceWith(hostFileSystem(), dir_ + "out"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "out"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "second"));
    EXPECT_EQ(get("real/out"), "new text");
    EXPECT_EQ(entries(), 3u);
}

TEST_F(HostReplacedFileTest, ALinkToNothingYetGetsItsFile) {
    std::filesystem::create_symlink("made", dir_ + "out");
    ASSERT_TRUE(replaceWith(hostFileSystem(), dir_ + "out"));
    EXPECT_EQ(get("made"), "new text");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "out"));
}

TEST_F(HostReplacedFileTest, ADeviceIsWrittenDirectly) {
    EXPECT_TRUE(replaceWith(hostFileSystem(), "/dev/null"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(HostReplacedFileTest, ALoopOfLinksIsNoOutput) {
    std::filesystem::create_symlink("b", dir_ + "a");
    std::filesystem::create_symlink("a", dir_ + "b");
    EXPECT_FALSE(replaceWith(hostFileSystem(), dir_ + "a"));
    EXPECT_EQ(entries(), 2u);
}

}  // namespace
}  // namespace lantern::platform
