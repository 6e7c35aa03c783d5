/*
 * Checks the file interface against real files on the host and against a file system held in
 * memory. The fixture's tests set files up with put(), act on them through fs_ and read them back
 * with get(), and use system calls or std::filesystem for the pipes, links and bare descriptors
 * they need. Some in-memory tests pick one call to fail with failCall(), counted from the file
 * system's first call, which reaches error paths that a working disk would not show.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/memory_file_system.h"
#include "platform/temporary_directory.h"

namespace lantern::platform {
namespace {

class HostFileSystemTest : public ::testing::Test {
  protected:
    // An ASSERT here leaves only put(), not the test that called it. The close is checked too,
    // because an error may show only when buffered bytes are handed on.
    void put(const std::string& name, const std::string& contents) {
        auto file = fs_.open(dir_ + name, OpenMode::write);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write(contents));
        ASSERT_TRUE(file->close());
    }
    // A file that does not open gives "<missing>", which a test can tell from the empty text of an
    // empty file.
    std::string get(const std::string& name) {
        auto file = fs_.open(dir_ + name, OpenMode::read);
        if (!file) {
            return "<missing>";
        }
        std::string all;
        // Each piece is appended before the next readLine(), which ends the life of the text. A
        // line over the limit comes in parts and is joined here again.
        while (const auto line = file->readLine(1 << 20)) {
            all += *line;
        }
        return all;
    }

    FileSystem& fs_ = hostFileSystem();
    // Declared before dir_, which refers to the path inside it. Names are added to that path
    // without a separator, so it has to end in a slash.
    const TemporaryDirectory directory_{"lantern-fs"};
    const std::string& dir_ = directory_.path();
};

TEST_F(HostFileSystemTest, RenameNeverReplaces) {
    put("a", "first");
    put("b", "second");
    EXPECT_FALSE(fs_.renameNoReplace(dir_ + "a", dir_ + "b"));
    EXPECT_EQ(get("a"), "first");
    EXPECT_EQ(get("b"), "second");
    EXPECT_TRUE(fs_.renameNoReplace(dir_ + "a", dir_ + "c"));
    EXPECT_EQ(get("a"), "<missing>");
    EXPECT_EQ(get("c"), "first");
}

// Pieces copied by the system, written small and large through the stream, and a header
// written again at the start: the file holds them in the order given.
TEST_F(HostFileSystemTest, CopiesReadsAtAndWritesKeepTheirOrder) {
    std::string source;
    // Counting numbers ("0 1 2 ...") make a block copied from a wrong offset show up, which one
    // repeated character would not.
    for (int i = 0; source.size() < 3 * 1024 * 1024; ++i) {
        source += std::to_string(i) + ' ';
    }
    put("source", source);
    const auto from = fs_.open(dir_ + "source", OpenMode::read);
    MemoryFileSystem memory;
    memory.files["m"] = "memory bytes";
    const auto memorySource = memory.open("m", OpenMode::read);
    const auto to = fs_.createNew(dir_ + "copy", {});
    ASSERT_TRUE(from && to && memorySource);
    const std::string large(100 * 1024, 'L');
    EXPECT_TRUE(to->write("head"));
    EXPECT_EQ(to->copyFrom(*from, 5, 2 * 1024 * 1024), CopyResult::copied);
    EXPECT_TRUE(to->write("small"));
    EXPECT_TRUE(to->write(large));
    // Offset 7 is just past "memory ", so the 5 bytes are "bytes"; a source that is not a host
    // file has to be copied as well.
    EXPECT_EQ(to->copyFrom(*memorySource, 7, 5), CopyResult::copied);
    // Only 3 of the 10 bytes exist: they are still written, and the result tells that the source
    // was short.
    EXPECT_EQ(to->copyFrom(*from, source.size() - 3, 10), CopyResult::sourceEnded);
    EXPECT_TRUE(to->seek(0));
    EXPECT_TRUE(to->write("HEAD"));
    EXPECT_TRUE(to->close());
    EXPECT_EQ(get("copy"), "HEAD" + source.substr(5, 2 * 1024 * 1024) + "small" + large + "bytes" +
                               source.substr(source.size() - 3));

    std::string piece(10, '\0');
    EXPECT_EQ(from->readAt(3, piece.data(), piece.size()), 10u);
    EXPECT_EQ(piece, source.substr(3, 10));
    // With 4 bytes left, asking for 10 gives 4, and a short read at the end does not count as a
    // failure.
    EXPECT_EQ(from->readAt(source.size() - 4, piece.data(), piece.size()), 4u);
    EXPECT_FALSE(from->readFailed());
    char first[5] = {};
    EXPECT_EQ(from->read(first, 4), 4u);  // readAt leaves the reading position at the start
    EXPECT_EQ(std::string(first), source.substr(0, 4));
}

// The copy through a buffer: each block is read, then written, and the first failing call
// ends the copy with what failed.
TEST(MemoryFileSystemTest, CopiesThroughABufferAndSaysWhichSideFailed) {
    MemoryFileSystem disk;
    const std::string source = std::string(3 * 1024 * 1024, 'x') + "end";
    // Each round fails one call later than the last, until the chosen call lies beyond the copy's
    // last one and the copy gets through.
    for (std::uint64_t failing = 1;; ++failing) {
        disk.files = {{"from", source}};
        disk.failCall(0);
        const auto from = disk.open("from", OpenMode::read);
        const auto to = disk.open("to", OpenMode::write);
        // Counted from here on, so the two opens do not matter: 1 is the first readAt(), 2 the
        // first write(), 3 the second readAt(), which is why odd numbers mean a read failure.
        disk.failCall(disk.calls() + failing);
        const CopyResult result = to->copyFrom(*from, 1, source.size() - 1);
        if (result == CopyResult::copied) {
            EXPECT_EQ(disk.files["to"], source.substr(1));
            // Succeeding only at 5 or later means at least 4 calls, so two blocks or more went
            // through the buffer.
            EXPECT_GT(failing, 4u);
            break;
        }
        EXPECT_EQ(result, failing % 2 == 1 ? CopyResult::readFailed : CopyResult::writeFailed)
            << failing;
    }
    // The last round's chosen call was never reached; left set, it could hit one of the opens
    // below.
    disk.failCall(0);
    const auto from = disk.open("from", OpenMode::read);
    const auto to = disk.open("to", OpenMode::write);
    EXPECT_EQ(to->copyFrom(*from, source.size() - 3, 10), CopyResult::sourceEnded);
    EXPECT_EQ(disk.files["to"], "end");
}

TEST_F(HostFileSystemTest, ReplaceCommitsOverAnExistingName) {
    put("new", "second");
    put("old", "first");
    EXPECT_TRUE(fs_.replace(dir_ + "new", dir_ + "old"));
    EXPECT_EQ(get("new"), "<missing>");
    EXPECT_EQ(get("old"), "second");
    EXPECT_TRUE(fs_.syncDirectory(dir_));
    EXPECT_FALSE(fs_.syncDirectory(dir_ + "missing"));
}

TEST_F(HostFileSystemTest, CreateNewRefusesAnExistingNameAndSyncs) {
    put("taken", "kept");
    EXPECT_FALSE(fs_.createNew(dir_ + "taken", {}));
    EXPECT_EQ(get("taken"), "kept");
    auto file = fs_.createNew(dir_ + "fresh", {});
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("data"));
    EXPECT_TRUE(file->sync());
    EXPECT_TRUE(file->close());
    EXPECT_EQ(get("fresh"), "data");
}

TEST_F(HostFileSystemTest, ReadsLinesWithAnyBytes) {
    // The length is given because a plain literal would stop at the zero byte: 5 + 5 + 4 = 14.
    put("lines", std::string("one\r\ntw\0o\nlast", 14));
    auto file = fs_.open(dir_ + "lines", OpenMode::read);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->readLine(1 << 20), "one\r\n");
    EXPECT_EQ(file->readLine(1 << 20), std::string_view("tw\0o\n", 5));
    EXPECT_EQ(file->readLine(1 << 20), "last");
    EXPECT_EQ(file->readLine(1 << 20), std::nullopt);
}

TEST_F(HostFileSystemTest, ReadsLinesLongerThanItsBuffer) {
    const std::string longLine(200000, 'x');
    put("long", "a\n" + longLine + "\nb");
    auto file = fs_.open(dir_ + "long", OpenMode::read);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->readLine(1 << 20), "a\n");
    EXPECT_EQ(file->readLine(1 << 20), longLine + "\n");
    EXPECT_EQ(file->readLine(1 << 20), "b");
    EXPECT_EQ(file->readLine(1 << 20), std::nullopt);
}

TEST_F(HostFileSystemTest, ReadsBytesAndLinesInTurn) {
    put("mixed", "ab\ncdef");
    auto file = fs_.open(dir_ + "mixed", OpenMode::read);
    ASSERT_TRUE(file);
    char bytes[8] = {};
    ASSERT_EQ(file->read(bytes, 1), 1u);
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(file->readLine(1 << 20), "b\n");
    ASSERT_EQ(file->read(bytes, sizeof bytes), 4u);
    EXPECT_EQ(std::string_view(bytes, 4), "cdef");
    EXPECT_EQ(file->read(bytes, sizeof bytes), 0u);
}

TEST_F(HostFileSystemTest, AppendsAndReportsKinds) {
    put("log", "a");
    {
        // No close() here: the end of the block destroys the file, and that has to bring the byte
        // to disk before get() reads it.
        auto file = fs_.open(dir_ + "log", OpenMode::append);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write("b"));
    }
    EXPECT_EQ(get("log"), "ab");
    EXPECT_EQ(fs_.fileSize(dir_ + "log"), 2u);
    EXPECT_EQ(fs_.fileKind(dir_ + "log"), FileKind::regular);
    EXPECT_EQ(fs_.fileKind(dir_), FileKind::directory);
    EXPECT_EQ(fs_.fileKind(dir_ + "nothing"), FileKind::missing);
    EXPECT_EQ(fs_.fileKind("/dev/null"), FileKind::other);
    EXPECT_TRUE(fs_.directoryExists(dir_));
    EXPECT_FALSE(fs_.directoryExists(dir_ + "log"));
    EXPECT_TRUE(fs_.sameFile(dir_ + "log", dir_ + "./log"));
    EXPECT_FALSE(fs_.sameFile(dir_ + "log", dir_ + "nothing"));
    EXPECT_TRUE(fs_.remove(dir_ + "log"));
    EXPECT_FALSE(fs_.remove(dir_ + "log"));
}

TEST_F(HostFileSystemTest, ReadsLinesInPiecesOfAtMostTheLimit) {
    put("long", std::string(200000, 'x') + "\nb\n");
    auto file = fs_.open(dir_ + "long", OpenMode::read);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->readLine(150000), std::string(150000, 'x'));
    EXPECT_EQ(file->readLine(3), "xxx");
    // 150000 and 3 bytes are gone, so 49997 of the 200000 are left before the line feed.
    EXPECT_EQ(file->readLine(150000), std::string(49997, 'x') + "\n");
    EXPECT_EQ(file->readLine(1), "b");
    EXPECT_EQ(file->readLine(1), "\n");
    EXPECT_EQ(file->readLine(1), std::nullopt);
}

// A pipe without a writer would hold an ordinary open for good.
TEST_F(HostFileSystemTest, OpensOnlyRegularFilesWhereAskedToWithoutWaiting) {
    put("file", "text");
    ASSERT_EQ(::mkfifo((dir_ + "pipe").c_str(), 0600), 0);
    EXPECT_TRUE(fs_.open(dir_ + "file", OpenMode::readRegular));
    EXPECT_TRUE(fs_.open(dir_ + "file", OpenMode::readRegularOrPipe));
    for (const std::string& other : {dir_, dir_ + "pipe", std::string("/dev/zero")}) {
        EXPECT_FALSE(fs_.open(other, OpenMode::readRegular)) << other;
    }
    // The pipe is not tried in this mode, since the open would wait for a writer that never comes.
    EXPECT_FALSE(fs_.open(dir_, OpenMode::readRegularOrPipe));
    EXPECT_FALSE(fs_.open(dir_ + "missing", OpenMode::readRegular));
}

// A chain ends at the system's own names: what /dev/stdout leads to ("pipe:[N]", a file the
// shell opened) is no name to write beside.
TEST_F(HostFileSystemTest, LinkChainsEndAtTheSystemsNames) {
    std::filesystem::create_symlink("/dev/stdout", dir_ + "out");
    std::filesystem::create_symlink(dir_ + "out", dir_ + "second");
    put("target", "x");
    std::filesystem::create_symlink(dir_ + "target", dir_ + "plain");
    // The name second leads to out and out to /dev/stdout, where the chain stops even if that name
    // is a link itself.
    EXPECT_EQ(fs_.linkTarget(dir_ + "second"), "/dev/stdout");
    EXPECT_EQ(fs_.linkTarget("/dev/stdout"), "/dev/stdout");
    EXPECT_EQ(fs_.linkTarget("/proc/self/fd/1"), "/proc/self/fd/1");
    EXPECT_EQ(fs_.linkTarget(dir_ + "plain"), dir_ + "target");
}

// Written directly, a descriptor's name shares the descriptor: a file opened for appending
// keeps what it held, and what was written through the descriptor before stays in front.
TEST_F(HostFileSystemTest, WritesADescriptorsNameThroughTheDescriptor) {
    put("log", "earlier\n");
    const int descriptor = ::open((dir_ + "log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(descriptor), dir_ + "link");
    // The second name opens only if closing the first file left the descriptor open.
    for (const std::string& name : {"/dev/fd/" + std::to_string(descriptor), dir_ + "link"}) {
        auto file = fs_.open(name, OpenMode::writeDirect);
        ASSERT_TRUE(file) << name;
        EXPECT_TRUE(file->write("through " + name + "\n"));
        EXPECT_TRUE(file->close());
    }
    ::close(descriptor);
    EXPECT_EQ(get("log"), "earlier\nthrough /dev/fd/" + std::to_string(descriptor) + "\nthrough " +
                              dir_ + "link\n");
}

TEST(HostFileSystem, ReportsAFailedWriteAtClose) {
    auto file = hostFileSystem().open("/dev/full", OpenMode::write);
    ASSERT_TRUE(file);
    // The result is left unchecked: the byte may only reach a buffer here, and /dev/full refuses
    // it once it is handed on. close() has to tell in either case.
    file->write("x");
    EXPECT_FALSE(file->close());
}

TEST(MemoryFileSystem, FailsTheChosenCall) {
    MemoryFileSystem fs;
    // open() is call 1, so the write of "x" is call 2 and fails; the write of "y" passes again.
    fs.failCall(2);
    auto file = fs.open("f", OpenMode::write);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->write("x"));
    EXPECT_TRUE(file->write("y"));
    // False because of the earlier failed write, though the later one succeeded.
    EXPECT_FALSE(file->close());
    EXPECT_EQ(fs.files["f"], "y");
    EXPECT_FALSE(fs.renameNoReplace("missing", "f"));
}

TEST(MemoryFileSystem, ReplaceAndCreateNewAsOnTheHost) {
    MemoryFileSystem fs;
    fs.files = {{"new", "second"}, {"old", "first"}};
    EXPECT_FALSE(fs.createNew("old", {}));
    EXPECT_TRUE(fs.replace("new", "old"));
    EXPECT_EQ(fs.files, (decltype(fs.files){{"old", "second"}}));
    // createNew() is the next call and sync() the one after, so the sync fails.
    fs.failCall(fs.calls() + 2);
    auto file = fs.createNew("fresh", {});
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->sync());
    EXPECT_FALSE(fs.replace("missing", "old"));
}

}  // namespace
}  // namespace lantern::platform
