/*
 * Checks ReplacedFile against two file systems. MemoryFileSystem keeps its files in a map, so a
 * test can compare everything it holds in one step, leftover temporaries included. The host's own
 * file system, in a fresh temporary directory, gives real modes, owners, umask and links. Tests
 * that only need the end result go through replaceWith(); those that must look between opening,
 * writing and committing hold the ReplacedFile themselves. Tests with a second user need root and
 * the user nobody and are skipped without them. The umask belongs to the whole process, so a test
 * that sets it also puts it back.
 */
#include "platform/replaced_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/memory_file_system.h"
#include "platform/temporary_directory.h"

namespace lantern::platform {
namespace {

// Writes the new text in two pieces and commits; false when any step failed.
bool replaceWith(FileSystem& fileSystem, const std::string& path) {
    // Only the output is kept, so a refused link and an output that cannot be opened both end as
    // false. The object dies on return, which means its destructor has run before the caller looks
    // at the files.
    std::unique_ptr<ReplacedFile> output = ReplacedFile::open(fileSystem, path).output;
    // The chain stops at the first failure: commit() is reached only when both writes were
    // accepted, so a half-written text is not put in place.
    return output && output->file().write("new ") && output->file().write("text") &&
           output->commit();
}

// Looks at the output between the write and the commit, then again once the object is gone.
TEST(ReplacedFile, TakesThePlaceOfTheOutputOnlyAtTheCommit) {
    MemoryFileSystem fs;
    fs.files["out"] = "old";
    std::unique_ptr<ReplacedFile> output = ReplacedFile::open(fs, "out").output;
    ASSERT_TRUE(output);
    ASSERT_TRUE(output->file().write("new"));
    // Only this one entry is compared, because the temporary is still beside it at this point.
    EXPECT_EQ(fs.files["out"], "old");
    ASSERT_TRUE(output->commit());
    // Runs the destructor after a commit, which must leave the committed file alone. The
    // comparison of the whole map then shows that no temporary stayed behind.
    output.reset();
    EXPECT_EQ(fs.files, (std::map<std::string, std::string, std::less<>>{{"out", "new"}}));
}

TEST(ReplacedFile, AnOutputThatIsNotCommittedStaysAsItWas) {
    MemoryFileSystem fs;
    fs.files["out"] = "old";
    {
        // The inner block ends the object's life without a commit, so the destructor has to remove
        // the temporary before the map is compared.
        std::unique_ptr<ReplacedFile> output = ReplacedFile::open(fs, "out").output;
        ASSERT_TRUE(output);
        ASSERT_TRUE(output->file().write("new"));
    }
    EXPECT_EQ(fs.files, (std::map<std::string, std::string, std::less<>>{{"out", "old"}}));
}

// A run without faults counts the calls made to the file system; then there is one run for each of
// them in which that call fails. If the first run makes 9 calls, the failing call goes from 1 to
// 9, once with an old output and once without.
TEST(ReplacedFile, AnyFailureLeavesTheOldOutputOrTheWholeNewOne) {
    for (const bool existed : {true, false}) {
        MemoryFileSystem clean;
        if (existed) {
            clean.files["out"] = "old";
        }
        replaceWith(clean, "out");
        const std::uint64_t calls = clean.calls();
        for (std::uint64_t failing = 1; failing <= calls; ++failing) {
            // A fresh file system for each run starts the count of calls again and keeps one run's
            // leftovers out of the next.
            MemoryFileSystem fs;
            if (existed) {
                fs.files["out"] = "old";
            }
            fs.failCall(failing);
            const bool replaced = replaceWith(fs, "out");
            // Without an earlier file the old state is an empty map, so a failed run may leave
            // neither an empty "out" nor a temporary.
            const auto old = existed
                                 ? std::map<std::string, std::string, std::less<>>{{"out", "old"}}
                                 : std::map<std::string, std::string, std::less<>>{};
            const std::map<std::string, std::string, std::less<>> whole{{"out", "new text"}};
            // The returned value picks the state that must hold: true asks for the whole new text,
            // false for the old state. A failure that does not stop the replacement is therefore
            // allowed, as long as the text is complete and nothing else is left.
            EXPECT_EQ(fs.files, replaced ? whole : old) << "call " << failing;
        }
    }
}

// A temporary is named after its output, a process id and a number, as in "out.999999999-12.tmp".
// Only names of that form, for this output, in its directory and with a process that is gone, may
// be removed.
TEST(ReplacedFile, TemporariesOfTheOutputLeftByProcessesThatAreGoneAreRemoved) {
    MemoryFileSystem fs;
    // Carries the id of the process that runs the test, so its owner counts as alive and the file
    // must stay.
    const std::string running = "out." + std::to_string(processId()) + "-3.tmp";
    // Process ids never come near this number.
    fs.files = {{"out", "old"},
                {"out.999999999-0.tmp", "left"},
                {"out.999999999-12.tmp", "left"},
                {running, "in use"},
                {"out.999999999.tmp", "not ours"},
                {"out.999999999-x.tmp", "not ours"},
                {"other.999999999-0.tmp", "another output's"},
                {"dir/out.999999999-0.tmp", "another directory's"}};
    ASSERT_TRUE(replaceWith(fs, "out"));
    // The two temporaries with the dead id are gone. Each survivor misses one condition: a live
    // process, no number after the id, a letter in the number's place, another output's name, or
    // another directory.
    EXPECT_EQ(fs.files, (std::map<std::string, std::string, std::less<>>{
                            {"out", "new text"},
                            {running, "in use"},
                            {"out.999999999.tmp", "not ours"},
                            {"out.999999999-x.tmp", "not ours"},
                            {"other.999999999-0.tmp", "another output's"},
                            {"dir/out.999999999-0.tmp", "another directory's"}}));
}

TEST(ReplacedFile, ADirectoryIsNoOutput) {
    MemoryFileSystem fs;
    fs.directories.insert("out");
    EXPECT_FALSE(ReplacedFile::open(fs, "out").output);
    // The refusal must come without a temporary left behind.
    EXPECT_TRUE(fs.files.empty());
}

// GoogleTest builds a new fixture for each test, so each starts in an empty directory of its own.
// Names given to the helpers are relative to it.
class HostReplacedFileTest : public ::testing::Test {
  protected:
    // The stream is a temporary object that closes at the end of the statement, so the contents
    // are in the file when put() returns. An existing file is truncated and keeps its mode and
    // owner.
    void put(const std::string& name, const std::string& contents) const {
        std::ofstream(dir_ + name, std::ios::binary) << contents;
    }
    // A missing file gives an empty string, the same as an empty one.
    std::string get(const std::string& name) const {
        std::ostringstream contents;
        contents << std::ifstream(dir_ + name, std::ios::binary).rdbuf();
        return contents.str();
    }
    // Counts the names directly in the directory, a link or a subdirectory as one each. Tests use
    // it to show that no temporary was left there.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_),
                                                      std::filesystem::directory_iterator()));
    }

    // Must be declared before dir_, which refers to the path inside it: members are initialised in
    // the order of their declaration.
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
    // The mask drops the file type, which st_mode also holds, and keeps the permission, set-id and
    // sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), 1u);
}

// The temporary's access, looked at before anything is written to it.
struct AccessCase {
    const char* what;
    std::optional<unsigned> existing;  // the mode of the file replaced; nothing: a new output
    bool holdsPasswords;
    // In force only while the output is opened.
    mode_t umask;
    // Expected twice: of the empty temporary and of the output after the commit.
    unsigned expected;
};

TEST_F(HostReplacedFileTest, TheTemporaryHasItsFinalBitsBeforeItsFirstByte) {
    // A plain new output gets 0666 without the umask's bits: 022 leaves 0644 and 077 leaves 0600.
    // One with passwords gets 0600 even under 0277, which by itself would cut 0600 down to 0400.
    // Where a file is replaced its own bits win over both the umask and holdsPasswords, so 0640
    // stays 0640.
    const AccessCase cases[] = {
        {"a new output", std::nullopt, false, 022, 0644},
        {"a new output under a strict umask", std::nullopt, false, 077, 0600},
        {"a new output with passwords", std::nullopt, true, 022, 0600},
        {"a new output with passwords under no umask", std::nullopt, true, 0, 0600},
        {"a new output with passwords under a stricter umask", std::nullopt, true, 0277, 0600},
        {"an owner-only file", 0600, false, 0, 0600},
        {"a group's file", 0640, true, 022, 0640},
        {"a file everyone may write", 0666, false, 022, 0666},
        {"a read-only file", 0400, true, 077, 0400},
    };
    for (const AccessCase& access : cases) {
        // Takes away the output of the case before, so that a case without an existing mode really
        // starts with a new name.
        std::filesystem::remove(dir_ + "out");
        if (access.existing) {
            put("out", "old");
            ASSERT_EQ(::chmod((dir_ + "out").c_str(), *access.existing), 0);
        }
        // The umask is changed just around open() and put back before the first assertion, since a
        // failed one leaves the test at once.
        const mode_t saved = ::umask(access.umask);
        OpenedOutput opened = ReplacedFile::open(hostFileSystem(), dir_ + "out",
                                                 {.holdsPasswords = access.holdsPasswords});
        ::umask(saved);
        ASSERT_TRUE(opened.output) << access.what;
        std::string temporary;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            // The temporary's name is not known here, so it is found by its extension. There is
            // one at most, as the previous case's was renamed by its commit; with none, the name
            // stays empty and stat() fails.
            if (entry.path().extension() == ".tmp") {
                temporary = entry.path();
            }
        }
        struct stat status {};
        ASSERT_EQ(::stat(temporary.c_str(), &status), 0) << access.what;
        EXPECT_EQ(status.st_mode & 07777, access.expected) << access.what;
        // Size zero shows that the bits above were in place before any byte was.
        EXPECT_EQ(status.st_size, 0) << access.what;
        ASSERT_TRUE(opened.output->file().write("new") && opened.output->commit()) << access.what;
        ASSERT_EQ(::stat((dir_ + "out").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, access.expected) << access.what;
    }
}

TEST_F(HostReplacedFileTest, KeepsTheOwnerAndGroupOfTheFileItReplaces) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root and the user nobody";
    }
    put("out", "old");
    // Run by root, a newly created file would belong to root, so the checks below hold only if the
    // owner and group are carried over.
    ASSERT_EQ(::chown((dir_ + "out").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod((dir_ + "out").c_str(), 0640), 0);
    ASSERT_TRUE(replaceWith(hostFileSystem(), dir_ + "out"));
    struct stat status {};
    ASSERT_EQ(::stat((dir_ + "out").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, nobody->pw_uid);
    EXPECT_EQ(status.st_gid, nobody->pw_gid);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A user who may not give the file to its group keeps the group out of it, rather than letting
// its own group read what the old group could.
TEST_F(HostReplacedFileTest, AGroupThatCannotBeKeptTakesItsBitsWithIt) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root and the user nobody";
    }
    // mkdtemp() makes the directory 0700, which would keep the child from reaching anything in it.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    std::filesystem::create_directory(dir_ + "own");
    // The child needs to create and rename files here, so the directory must be its own.
    ASSERT_EQ(::chown((dir_ + "own").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    put("own/out", "old");
    // The owner is nobody but the group is 0. A user outside that group cannot give a new file to
    // it.
    ASSERT_EQ(::chown((dir_ + "own/out").c_str(), nobody->pw_uid, 0), 0);
    ASSERT_EQ(::chmod((dir_ + "own/out").c_str(), 0640), 0);
    // Giving up root cannot be undone within a process, so it happens in a child and the test
    // itself stays root.
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: after setuid() the process may no longer change its groups. The
        // supplementary groups go first, as group 0 among them would let the child keep the file's
        // group after all.
        const bool replaced = ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
                              ::setuid(nobody->pw_uid) == 0 &&
                              replaceWith(hostFileSystem(), dir_ + "own/out");
        ::_exit(replaced ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat replaced {};
    ASSERT_EQ(::stat((dir_ + "own/out").c_str(), &replaced), 0);
    EXPECT_EQ(replaced.st_uid, nobody->pw_uid);
    EXPECT_EQ(replaced.st_gid, nobody->pw_gid);
    // The old 0640 without its group bits: the new group, nobody's own, gets no access.
    EXPECT_EQ(replaced.st_mode & 07777, 0600u);
    EXPECT_EQ(get("own/out"), "new text");
}

// A link in a sticky directory that every user may write, as the kernel's protected_symlinks
// rules it: followed when it is this user's or the directory owner's, or the directory is not
// shared.
struct LinkCase {
    const char* what;
    mode_t directoryMode;
    bool directoryOthers;  // the directory belongs to the other user
    bool linkOthers;       // the link belongs to the other user
    bool followed;
};

TEST_F(HostReplacedFileTest, ALinkAnotherUserMayHavePlantedIsNotFollowed) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root and the user nobody";
    }
    // A link is refused only when the directory is both sticky and writable by everyone and the
    // link belongs to neither this user nor the directory's owner. 0777 lacks the sticky bit and
    // 01775 the write bit for others, so both are followed.
    const LinkCase cases[] = {
        {"another user's link in a shared directory", 01777, false, true, false},
        {"this user's link in a shared directory", 01777, false, false, true},
        {"the directory owner's link in a shared directory", 01777, true, true, true},
        {"another user's link in a directory everyone may write", 0777, false, true, true},
        {"another user's link in a sticky directory", 01775, false, true, true},
    };
    std::filesystem::create_directory(dir_ + "private");
    std::filesystem::create_directory(dir_ + "spool");
    for (const LinkCase& link : cases) {
        // Written anew for each case, as a followed link has its contents replaced.
        put("private/precious", "precious");
        const std::string spool = dir_ + "spool";
        const unsigned directoryOwner = link.directoryOthers ? nobody->pw_uid : 0;
        ASSERT_EQ(::chown(spool.c_str(), directoryOwner, 0), 0);
        ASSERT_EQ(::chmod(spool.c_str(), link.directoryMode), 0);
        // Removes the link itself, not the file it leads to.
        std::filesystem::remove(spool + "/out");
        std::filesystem::create_symlink(dir_ + "private/precious", spool + "/out");
        const unsigned linkOwner = link.linkOthers ? nobody->pw_uid : 0;
        // lchown() changes the owner of the link; chown() would follow it and change the file
        // behind it.
        ASSERT_EQ(::lchown((spool + "/out").c_str(), linkOwner, 0), 0);

        OpenedOutput opened = ReplacedFile::open(hostFileSystem(), spool + "/out");
        EXPECT_EQ(bool(opened.output), link.followed) << link.what;
        // A refused link is reported by its own path, not by the path it leads to.
        EXPECT_EQ(opened.refusedLink,
                  link.followed ? std::nullopt : std::optional<std::string>(spool + "/out"))
            << link.what;
        if (opened.output) {
            ASSERT_TRUE(opened.output->file().write("new") && opened.output->commit());
        }
        EXPECT_EQ(get("private/precious"), link.followed ? "new" : "precious") << link.what;
        // Followed or refused, the link is still a link: a replacement happens at its target.
        EXPECT_TRUE(std::filesystem::is_symlink(spool + "/out")) << link.what;
    }
}

// A file that holds secrets is no other user's to read at any moment, whatever the umask.
TEST_F(HostReplacedFileTest, ASecretFileIsTheOwnersAloneFromItsFirstByte) {
    // With no umask the kernel takes no bits away, so 0600 has to come from the mode the file is
    // given.
    const mode_t umask = ::umask(0);
    const std::unique_ptr<ReplacedFile> output =
        ReplacedFile::open(hostFileSystem(), dir_ + "out", {.holdsPasswords = true}).output;
    ASSERT_TRUE(output);
    // Nothing else was put in the directory, so whatever is found here was made by open().
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        struct stat status {};
        ASSERT_EQ(::stat(entry.path().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u) << entry.path();
    }
    ASSERT_TRUE(output->file().write("secret") && output->commit());
    ::umask(umask);
    EXPECT_EQ(regularFileMode(dir_ + "out"), 0600u);
    // regularFileMode() gives nothing for a directory, nor for a missing name.
    EXPECT_EQ(regularFileMode(dir_), std::nullopt);
    EXPECT_EQ(regularFileMode(dir_ + "missing"), std::nullopt);
}

TEST_F(HostReplacedFileTest, ALinkStaysAndTheFileItLeadsToIsReplaced) {
    std::filesystem::create_directory(dir_ + "real");
    put("real/out", "old");
    // A relative target is resolved from the link's own directory. The path runs from out to
    // second to real/out, two links to follow.
    std::filesystem::create_symlink("real/out", dir_ + "second");
    std::filesystem::create_symlink("second", dir_ + "out");
    ASSERT_TRUE(replaceWith(hostFileSystem(), dir_ + "out"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "out"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "second"));
    EXPECT_EQ(get("real/out"), "new text");
    // The directory real and the two links; a temporary made beside either link and left there
    // would be a fourth.
    EXPECT_EQ(entries(), 3u);
}

TEST_F(HostReplacedFileTest, ALinkToNothingYetGetsItsFile) {
    // The target does not exist yet, so the new file must appear under the target's name and not
    // in the link's place.
    std::filesystem::create_symlink("made", dir_ + "out");
    ASSERT_TRUE(replaceWith(hostFileSystem(), dir_ + "out"));
    EXPECT_EQ(get("made"), "new text");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "out"));
}

TEST_F(HostReplacedFileTest, ADeviceIsWrittenDirectly) {
    EXPECT_TRUE(replaceWith(hostFileSystem(), "/dev/null"));
    // Renaming a temporary over the device would have left a regular file here.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// The links lead to each other, so following them has no end; opening must give up, and leave just
// the two links.
TEST_F(HostReplacedFileTest, ALoopOfLinksIsNoOutput) {
    std::filesystem::create_symlink("b", dir_ + "a");
    std::filesystem::create_symlink("a", dir_ + "b");
    EXPECT_FALSE(replaceWith(hostFileSystem(), dir_ + "a"));
    EXPECT_EQ(entries(), 2u);
}

}  // namespace
}  // namespace lantern::platform
