/*
 * Runs the histsweep tool on duplicate histories in a sandbox and checks its exit status, its
 * messages and the files it leaves. A fixture base with entries of known ages is encoded into a
 * data and an index file, a configuration names the areas, and after the run the files are decoded
 * and compared with a selection of the same entries. The plain tests share one sandbox between the
 * test body and its helpers. The strace tests build a new sandbox for each traced run: they first
 * count the system calls of a faultless run, then fail them one by one, and finish with an
 * untraced run that must reach the purged state.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "tests/harness.h"
#include "tests/strace_faults.h"
#include "tools/histsweep/dupe_fixture.h"

namespace lantern::testing {
namespace {

// Expected at the start of standard output, even when the run then fails. Tests compare the whole
// output, so a change to this text in the tool must be made here too.
const std::string banner = "histSweep v0.9.5\n\n";
constexpr std::uint32_t day = 86400;

// Entry ages are counted back from the real clock, as no test hands the tool a time of its own.
// The cast gives the 32-bit type used for entry times.
std::uint32_t currentTime() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

// Entries of several ages around the periods of 7 and 2 days, with longer headers and one
// body that takes several writes.
FixtureBase historyBase(std::uint32_t now) {
    FixtureBase base;
    base.extraHeader = "HDR+";
    base.entryHeaderSize = 16;
    // Tests pick these entries by position. A period of 7 days keeps 0, 1 and 4 (1, 3 and 5 days
    // old) and 2 days keeps just 0; the entry dated an hour ahead, at 3, is dropped under both.
    // The ages lie at least a day from either limit, so the seconds between building the base and
    // running the tool do not matter. Add new entries at the end, or the position lists in the
    // tests go wrong.
    base.entries = {
        fixtureEntry(now - 1 * day, "a day old", "xtra"),
        fixtureEntry(now - 3 * day, std::string(200 * 1024, '3'), "xtra"),
        fixtureEntry(now - 10 * day, "ten days old", "xtra"),
        fixtureEntry(now + 3600, "from the future", "xtra"),
        fixtureEntry(now - 5 * day, "five days old", "xtra"),
    };
    return base;
}

// Builds the base expected after a purge. The copy carries over the header settings, then the
// entries are replaced by the chosen ones in the order given, so {0, 1, 4} yields three entries. A
// position past the end makes at() throw, which fails the test.
FixtureBase withEntries(const FixtureBase& base, const std::vector<std::size_t>& positions) {
    FixtureBase result = base;
    result.entries.clear();
    for (std::size_t position : positions) {
        result.entries.push_back(base.entries.at(position));
    }
    return result;
}

// The data and index names of one area under dupes/.
struct BaseFiles {
    // Both names are relative to the sandbox directory.
    std::string data;
    std::string index;
};

// Both files come from the same base and so agree with each other. Tests that need a torn or
// incomplete pair write the files themselves.
void writeBase(const Sandbox& sandbox, const BaseFiles& files, const FixtureBase& base) {
    sandbox.write(files.data, encodeData(base));
    sandbox.write(files.index, encodeIndex(base));
}

// Without a data file the result is nullopt, which compares unequal to any expected base, so a
// lost file shows up as a failed comparison.
std::optional<FixtureBase> readBase(const Sandbox& sandbox, const BaseFiles& files) {
    if (!sandbox.exists(files.data)) {
        return std::nullopt;
    }
    // A missing index is decoded as empty text, the same as an index file of zero bytes.
    return decodeBase(sandbox.read(files.data),
                      sandbox.exists(files.index) ? sandbox.read(files.index) : "");
}

// The area that most tests purge.
const BaseFiles fidoGer{"dupes/fido.ger.dup", "dupes/fido.ger.dup.index"};

// A node with its message bases under msg/ and its duplicate history under dupes/.
void makeNodeDirectories(const Sandbox& sandbox) {
    sandbox.makeDirectory("msg");
    sandbox.makeDirectory("dupes");
}

// The areas text is appended as it stands, so it may begin with other settings such as a lockfile
// line, and it has to bring its own line ends.
std::string nodeConfig(const Sandbox& sandbox, const std::string& areas) {
    return "address 2:5020/1\n"
           "msgbasedir " +
           sandbox.path("msg") +
           "\n"
           "dupehistorydir " +
           sandbox.path("dupes") + "\n" + areas;
}

// The tool finds its configuration through the LANTERN variable. Tests that need further variables
// write the configuration themselves and call sandbox.run directly.
ToolRun runWithConfig(const Sandbox& sandbox, const std::string& areas) {
    sandbox.write("config", nodeConfig(sandbox, areas));
    return sandbox.run("histsweep", {}, {{"LANTERN", sandbox.path("config")}});
}

// GoogleTest constructs a new fixture for each test, so no history, lock file or configuration
// carries over from one test to the next.
class HistSweep : public ::testing::Test {
  protected:
    // The sandbox is constructed before this body runs, although it is declared further down.
    HistSweep() { makeNodeDirectories(sandbox); }

    Sandbox sandbox;
};

TEST_F(HistSweep, PurgesTheEchoAreasWithDuplicateChecking) {
    const std::uint32_t now = currentTime();
    const FixtureBase base = historyBase(now);
    const BaseFiles& week = fidoGer;
    const BaseFiles twoDays{"dupes/local.chat.dup", "dupes/local.chat.dup.index"};
    // With -dosfile the names come from the last part of the message base path, in lower case, and
    // the index ends in .idx: c:\msg\DOSBASE gives dosbase.dup and dosbase.idx.
    const BaseFiles dos{"dupes/dosbase.dup", "dupes/dosbase.idx"};
    // This area has no -dupeCheck, and the next one has it but is a localarea. Both get the same
    // old entries as the others, so a purge of either would show in the comparison.
    const BaseFiles unchecked{"dupes/quiet.dup", "dupes/quiet.dup.index"};
    const BaseFiles local{"dupes/local.only.dup", "dupes/local.only.dup.index"};
    for (const BaseFiles& files : {week, twoDays, dos, unchecked, local}) {
        writeBase(sandbox, files, base);
    }
    const ToolRun run =
        runWithConfig(sandbox,
                      "echoarea Fido.Ger c:\\msg\\ger -dupeCheck move\n"
                      "echoarea quiet c:\\msg\\quiet\n"
                      "echoarea Local.Chat c:\\msg\\chat -dupeCheck del -dupeHistory 2\n"
                      "echoarea dos.area c:\\msg\\DOSBASE -dupeCheck move -dosfile\n"
                      "localarea local.only c:\\msg\\local -dupeCheck move\n");
    EXPECT_EQ(run.status, 0);
    // Just the purged areas are listed, in the order of the configuration and in lower case.
    EXPECT_EQ(run.out, banner + "fido.ger\nlocal.chat\ndos.area\n");
    EXPECT_EQ(run.err, "");
    // Without -dupeHistory the period is 7 days, so of the past entries the one of ten days goes.
    // With -dupeHistory 2, checked next, those of three and five days go as well.
    EXPECT_EQ(readBase(sandbox, week), withEntries(base, {0, 1, 4}));
    EXPECT_EQ(readBase(sandbox, twoDays), withEntries(base, {0}));
    EXPECT_EQ(readBase(sandbox, dos), withEntries(base, {0, 1, 4}));
    EXPECT_EQ(readBase(sandbox, unchecked), base);
    EXPECT_EQ(readBase(sandbox, local), base);
    for (const char* leftover : {"dupes/fido.ger.dup.tmp", "dupes/fido.ger.dup.index.tmp",
                                 "dupes/dosbase.dup.tmp", "dupes/dosbase.dup.index.tmp"}) {
        EXPECT_FALSE(sandbox.exists(leftover)) << leftover;
    }
}

TEST_F(HistSweep, AnAreaNameThatLeadsOutOfTheHistoryDirectoryIsNotPurged) {
    const FixtureBase base = historyBase(currentTime());
    // From dupes/, the name ../escape leads to this pair in the sandbox's top directory. It holds
    // entries old enough to purge, so following the name would change it.
    writeBase(sandbox, {"escape.dup", "escape.dup.index"}, base);
    writeBase(sandbox, fidoGer, base);
    const ToolRun run = runWithConfig(sandbox,
                                      "echoarea ../Escape c:\\msg\\esc -dupeCheck move\n"
                                      "echoarea fido.ger c:\\msg\\ger -dupeCheck move\n");
    // Status 2 tells that an area failed, even though the run went on and purged the one after it.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, banner + "../escape\nfido.ger\n");
    EXPECT_EQ(run.err, "Area ../escape not purged: \"../escape\" is not a safe file name\n");
    EXPECT_EQ(readBase(sandbox, {"escape.dup", "escape.dup.index"}), base);
    EXPECT_EQ(readBase(sandbox, fidoGer), withEntries(base, {0, 1, 4}));
}

TEST_F(HistSweep, AnInterruptedPurgeOfAnEarlierReleaseIsRolledBackBeforeThePurge) {
    const FixtureBase base = historyBase(currentTime());
    const FixtureBase purged = withEntries(base, {0, 1, 4});
    // The state left by the interruption: the old data is still whole under its live name, while
    // the old index has been set aside as .index.tmp. The new index, cut to 4 bytes, has the live
    // name, and the new data, cut to 100 bytes, is still a .tmp file. Rolling back therefore means
    // renaming the old index into place and removing the new data.
    sandbox.write("dupes/fido.ger.dup", encodeData(base));
    sandbox.write("dupes/fido.ger.dup.index.tmp", encodeIndex(base));
    sandbox.write("dupes/fido.ger.dup.index", encodeIndex(purged).substr(0, 4));
    sandbox.write("dupes/fido.ger.dup.tmp", encodeData(purged).substr(0, 100));
    const ToolRun run = runWithConfig(sandbox, "echoarea fido.ger c:\\msg\\ger -dupeCheck del\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, banner + "fido.ger\n");
    // The tool joins the history directory and the file name with a backslash in its messages, so
    // sandbox.path alone cannot build the expected text.
    const std::string dupes = sandbox.path("dupes") + "\\fido.ger.dup";
    EXPECT_EQ(run.err, "Area fido.ger: rolled back an interrupted purge: renamed " + dupes +
                           ".index.tmp to " + dupes + ".index, removed " + dupes + ".tmp\n");
    // The same run purges the base after rolling it back, so the old entries are gone here and not
    // merely restored.
    EXPECT_EQ(readBase(sandbox, fidoGer), purged);
    EXPECT_FALSE(sandbox.exists("dupes/fido.ger.dup.index.tmp"));
    EXPECT_FALSE(sandbox.exists("dupes/fido.ger.dup.tmp"));
}

TEST_F(HistSweep, AnAreaThatFailsIsReportedAndTheOthersArePurged) {
    const FixtureBase base = historyBase(currentTime());
    // An index without its data file makes the area fail. It comes first in the configuration, so
    // the purge of fido.ger shows that the run continues after a failure.
    sandbox.write("dupes/lost.dup.index", encodeIndex(base));
    writeBase(sandbox, fidoGer, base);
    const ToolRun run = runWithConfig(sandbox,
                                      "echoarea lost c:\\msg\\lost -dupeCheck del\n"
                                      "echoarea fido.ger c:\\msg\\ger -dupeCheck del\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, banner + "lost\nfido.ger\n");
    EXPECT_EQ(run.err, "Area lost not purged: " + sandbox.path("dupes") +
                           "\\lost.dup: No such file or directory\n");
    EXPECT_EQ(readBase(sandbox, fidoGer), withEntries(base, {0, 1, 4}));
}

// The lock file is taken for the run and removed at its end.
TEST_F(HistSweep, TakesOverTheLockOfAProcessThatHasEnded) {
    const FixtureBase base = historyBase(currentTime());
    writeBase(sandbox, fidoGer, base);
    // Process ids never come near this number.
    sandbox.write("lantern.lck", "999999999\n");
    const ToolRun run =
        runWithConfig(sandbox, "lockfile " + sandbox.path("lantern.lck") +
                                   "\nechoarea fido.ger c:\\msg\\ger -dupeCheck del\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, banner + "fido.ger\n");
    // The takeover is reported on standard error although the run succeeds, so a message there
    // does not by itself mean failure.
    EXPECT_EQ(run.err, "Lock file " + sandbox.path("lantern.lck") +
                           " of process 999999999, which has ended, taken over\n");
    EXPECT_EQ(readBase(sandbox, fidoGer), withEntries(base, {0, 1, 4}));
    EXPECT_FALSE(sandbox.exists("lantern.lck"));
}

TEST_F(HistSweep, ALockHeldByALiveProcessEndsTheRunWithoutTouchingAnything) {
    const FixtureBase base = historyBase(currentTime());
    writeBase(sandbox, fidoGer, base);
    // The test's own process id is certain to belong to a live process for as long as the tool
    // runs.
    const std::string holder = std::to_string(getpid());
    sandbox.write("lantern.lck", holder + "\n");
    sandbox.write("config", nodeConfig(sandbox, "lockfile " + sandbox.path("lantern.lck") +
                                                    "\nechoarea fido.ger c:\\msg\\ger -dupeCheck "
                                                    "del\n"));
    const ToolRun run = sandbox.run(
        "histsweep", {}, {{"LANTERN", sandbox.path("config")}, {"HISTSWEEP_LOCK_WAIT", "0"}});
    EXPECT_EQ(run.status, 3);
    // Just the banner and no area name: the run ends before it reaches the first area.
    EXPECT_EQ(run.out, banner);
    EXPECT_EQ(run.err, "Lock file " + sandbox.path("lantern.lck") + " is held by process " +
                           holder + "; nothing purged\n");
    EXPECT_EQ(readBase(sandbox, fidoGer), base);
    EXPECT_EQ(sandbox.read("lantern.lck"), holder + "\n");
}

// A processor beside histsweep (played by this test) that takes the lock step by step: at every
// gap between its steps, histsweep must leave the lock and the base to it, so that what the
// processor then adds is all there after the next purge.
TEST_F(HistSweep, AProcessorTakingTheLockIsNeverRobbedAtAnyStep) {
    // One state of the lock file between two steps of the processor: whether the file is locked
    // with flock and whether it holds a process id. The text names the step in failure messages.
    struct Gap {
        const char* after;
        bool locked;
        bool named;
    };
    // Either sign alone, the flock or the id of a live process, must keep histsweep away. The
    // first state has neither: the file is merely new and empty, and that has to count as held
    // too.
    const Gap gaps[] = {
        {"creating the file", false, false},
        {"locking it", true, false},
        {"writing its id", true, true},
        {"writing its id, before locking as earlier programs do", false, true},
    };
    const std::string lockName = sandbox.path("lantern.lck");
    const std::string self = std::to_string(getpid());
    sandbox.write("config", nodeConfig(sandbox, "lockfile " + lockName +
                                                    "\nechoarea fido.ger c:\\msg\\ger "
                                                    "-dupeCheck del\n"));
    const std::map<std::string, std::string> environment{{"LANTERN", sandbox.path("config")},
                                                         {"HISTSWEEP_LOCK_WAIT", "0"}};
    for (const Gap& gap : gaps) {
        const std::uint32_t now = currentTime();
        // Built and written anew for each gap, because the purge that ended the previous round
        // removed entries. It is not const, as the processor adds an entry to it below.
        FixtureBase base = historyBase(now);
        writeBase(sandbox, fidoGer, base);
        // O_EXCL makes this fail if the previous round's purge left its lock file behind.
        // O_CLOEXEC keeps the descriptor, and the flock that goes with it, out of the programs
        // started from here.
        const int lock = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0) << gap.after;
        if (gap.locked) {
            // The lock belongs to this open descriptor, so the later flock on the same descriptor
            // succeeds at once where the lock is already held.
            ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        }
        if (gap.named) {
            // The id is written without a line end, and the message must still name the process.
            ASSERT_EQ(::write(lock, self.data(), self.size()), static_cast<ssize_t>(self.size()));
        }

        const ToolRun robbed = sandbox.run("histsweep", {}, environment);
        EXPECT_EQ(robbed.status, 3) << gap.after;
        EXPECT_EQ(robbed.err, "Lock file " + lockName + " is held by " +
                                  (gap.named ? "process " + self : "another process") +
                                  "; nothing purged\n")
            << gap.after;
        EXPECT_EQ(readBase(sandbox, fidoGer), base) << gap.after;

        // The processor goes on: it holds the lock, adds an entry and lets the lock go.
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        // This entry gets position 5 and is a minute old, well inside the period.
        base.entries.push_back(fixtureEntry(now - 60, "added while locked", "xtra"));
        writeBase(sandbox, fidoGer, base);
        ::unlink(lockName.c_str());
        ::close(lock);

        const ToolRun purge = sandbox.run("histsweep", {}, environment);
        EXPECT_EQ(purge.status, 0) << gap.after << purge.err;
        // Position 5 is the entry added under the lock. It would be missing if the first run had
        // gone on to replace the files after the processor wrote them.
        EXPECT_EQ(readBase(sandbox, fidoGer), withEntries(base, {0, 1, 4, 5})) << gap.after;
    }
}

TEST_F(HistSweep, AnEmptyLockFileIsTakenOverOnlyAfterTheGracePeriod) {
    const FixtureBase base = historyBase(currentTime());
    writeBase(sandbox, fidoGer, base);
    const std::string lockName = sandbox.path("lantern.lck");
    // An empty file names no process that could be checked, so its age has to decide.
    sandbox.write("lantern.lck", "");
    sandbox.write("config", nodeConfig(sandbox, "lockfile " + lockName +
                                                    "\nechoarea fido.ger c:\\msg\\ger "
                                                    "-dupeCheck del\n"));
    const ToolRun young = sandbox.run(
        "histsweep", {}, {{"LANTERN", sandbox.path("config")}, {"HISTSWEEP_LOCK_WAIT", "0"}});
    EXPECT_EQ(young.status, 3);
    EXPECT_EQ(young.err, "Lock file " + lockName + " is held by another process; nothing purged\n");
    EXPECT_EQ(readBase(sandbox, fidoGer), base);

    // Sets the modification time back by 30 seconds and leaves the access time as it is.
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 30, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, lockName.c_str(), times, 0), 0);
    // An age of 30 seconds is below the grace of 60 set here, so the lock still counts as held.
    const ToolRun stillYoung = sandbox.run("histsweep", {},
                                           {{"LANTERN", sandbox.path("config")},
                                            {"HISTSWEEP_LOCK_WAIT", "0"},
                                            {"HISTSWEEP_LOCK_GRACE", "60"}});
    EXPECT_EQ(stillYoung.status, 3);
    // The same file is now old enough under the default grace. This also relies on the refused
    // runs leaving its modification time alone, or it would look young again.
    const ToolRun old = sandbox.run(
        "histsweep", {}, {{"LANTERN", sandbox.path("config")}, {"HISTSWEEP_LOCK_WAIT", "0"}});
    EXPECT_EQ(old.status, 0);
    EXPECT_EQ(old.err, "Lock file " + lockName + " named no process; taken over\n");
    EXPECT_EQ(readBase(sandbox, fidoGer), withEntries(base, {0, 1, 4}));
    EXPECT_FALSE(sandbox.exists("lantern.lck"));
}

// The echomail processor runs as another user, and goes on appending after a purge by root.
TEST_F(HistSweep, TheHistoryKeepsItsOwnerGroupAndBitsForTheProcessorToAppend) {
    std::string reason;
    // When no other user can be used, otherUser returns nothing and reason says why the test is
    // skipped.
    const std::optional<OtherUser> processor = otherUser(reason);
    if (!processor) {
        GTEST_SKIP() << reason;
    }
    // The other user has to pass through the sandbox directory to reach the files in it.
    ASSERT_EQ(::chmod(sandbox.dir().c_str(), 0755), 0);
    writeBase(sandbox, fidoGer, historyBase(currentTime()));
    for (const std::string& file : {fidoGer.data, fidoGer.index}) {
        giveTo(sandbox.path(file), *processor);
        // Mode 0660 gives nothing to users outside the owner and group, so the append below
        // depends on the ownership being kept.
        ASSERT_EQ(::chmod(sandbox.path(file).c_str(), 0660), 0);
    }
    const ToolRun run = runWithConfig(sandbox, "echoarea fido.ger c:\\msg\\ger -dupeCheck del\n");
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& file : {fidoGer.data, fidoGer.index}) {
        EXPECT_EQ(ownershipOf(sandbox.path(file)),
                  (Ownership{0660, processor->uid, processor->gid}))
            << file;
        // Beyond comparing the recorded owner, group and bits, this makes a real append as that
        // user.
        EXPECT_TRUE(appendsAs(*processor, sandbox.path(file), "more")) << file;
    }
}

// Another user plants a history file's name in a shared directory, leading to a file that only
// root may reach.
TEST_F(HistSweep, AHistoryFileLinkedByAnotherUserInASharedDirectoryIsNotFollowed) {
    std::string reason;
    const std::optional<OtherUser> planter = otherUser(reason);
    if (!planter) {
        GTEST_SKIP() << reason;
    }
    ASSERT_EQ(::chmod(sandbox.dir().c_str(), 0755), 0);
    // World-writable with the sticky bit, which is what makes this a shared directory where
    // another user can plant a name.
    ASSERT_EQ(::chmod(sandbox.path("dupes").c_str(), 01777), 0);
    sandbox.makeDirectory("private");
    const FixtureBase base = historyBase(currentTime());
    // A complete base with old entries, so following a link to it would have something to purge
    // and the change would show.
    writeBase(sandbox, {"private/precious.dup", "private/precious.idx"}, base);
    const std::string dupes = sandbox.path("dupes") + "\\fido.ger.dup";
    // The first round plants the data file and the second the index. Each pair mixes one private
    // name, the target of the link, with one live name that stays a real file.
    for (const BaseFiles& planted : {BaseFiles{"private/precious.dup", fidoGer.index},
                                     BaseFiles{fidoGer.data, "private/precious.idx"}}) {
        const bool dataPlanted = planted.data != fidoGer.data;
        const std::string link = dataPlanted ? fidoGer.data : fidoGer.index;
        // Both live files are written first, then the one to be planted gives way to the link, so
        // its partner is real and valid.
        writeBase(sandbox, fidoGer, base);
        std::filesystem::remove(sandbox.path(link));
        plantLink(sandbox.path(dataPlanted ? planted.data : planted.index), sandbox.path(link),
                  *planter);
        const ToolRun run =
            runWithConfig(sandbox, "echoarea fido.ger c:\\msg\\ger -dupeCheck del\n");
        EXPECT_EQ(run.status, 2) << link;
        EXPECT_EQ(run.err, "histsweep: " + dupes + (dataPlanted ? "" : ".index") +
                               " is a symbolic link owned by another user in a shared "
                               "directory; not followed\n");
        EXPECT_EQ(readBase(sandbox, {"private/precious.dup", "private/precious.idx"}), base);
        // The link must still be there: the tool may neither follow it nor put a file in its
        // place.
        EXPECT_TRUE(std::filesystem::is_symlink(sandbox.path(link))) << link;
        // This removes the link and not its target. If it stayed, the next round's writeBase would
        // write through it into the private base.
        std::filesystem::remove(sandbox.path(link));
    }
}

// A stale lock is written over: through another user's link, that would be a file of the
// link's choosing.
TEST_F(HistSweep, ALockFileLinkedByAnotherUserInASharedDirectoryIsNotFollowed) {
    std::string reason;
    const std::optional<OtherUser> planter = otherUser(reason);
    if (!planter) {
        GTEST_SKIP() << reason;
    }
    const FixtureBase base = historyBase(currentTime());
    writeBase(sandbox, fidoGer, base);
    // Here the lock file lies in the sandbox's own directory, so that is the one to be made
    // shared.
    ASSERT_EQ(::chmod(sandbox.dir().c_str(), 01777), 0);
    sandbox.makeDirectory("private");
    // The content names a process that does not exist. In a plain lock file that leads to a
    // takeover, so the link is what must stop the run.
    sandbox.write("private/precious", "999999999\n");
    plantLink(sandbox.path("private/precious"), sandbox.path("lantern.lck"), *planter);
    const ToolRun run =
        runWithConfig(sandbox, "lockfile " + sandbox.path("lantern.lck") +
                                   "\nechoarea fido.ger c:\\msg\\ger -dupeCheck del\n");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "histsweep: " + sandbox.path("lantern.lck") +
                           " is a symbolic link owned by another user in a shared directory; not "
                           "followed\n");
    EXPECT_EQ(sandbox.read("private/precious"), "999999999\n");
    EXPECT_EQ(readBase(sandbox, fidoGer), base);
}

TEST_F(HistSweep, WithoutAHistoryDirectoryTheFilesAreThoseOfTheCurrentDirectory) {
    const FixtureBase base = historyBase(currentTime());
    writeBase(sandbox, {"fido.ger.dup", "fido.ger.dup.index"}, base);
    // Written by hand because nodeConfig puts in a dupehistorydir line. The files are expected at
    // the top of the sandbox, which is the directory the tool is run in.
    sandbox.write("config", "address 2:5020/1\nmsgbasedir " + sandbox.path("msg") +
                                "\nechoarea fido.ger c:\\msg\\ger -dupeCheck move\n");
    const ToolRun run = sandbox.run("histsweep", {}, {{"LANTERN", sandbox.path("config")}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, banner + "fido.ger\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readBase(sandbox, {"fido.ger.dup", "fido.ger.dup.index"}),
              withEntries(base, {0, 1, 4}));
}

TEST_F(HistSweep, WithoutAConfigurationFileItEndsWithStatusOne) {
    const ToolRun run = sandbox.run("histsweep", {}, {{"LANTERN", sandbox.path("missing")}});
    EXPECT_EQ(run.status, 1);
    // This message goes to standard output after the banner, unlike the errors about areas and
    // locks.
    EXPECT_EQ(run.out, banner + "Could not find Config-file\n");
}

// What a run says when a write to standard output failed.
constexpr std::string_view writeError = "histsweep: write error: ";

// Faults of the real disk, made by strace: the Nth call of the given system calls fails.
class HistSweepUnderStrace : public ::testing::Test {
  protected:
    // The check is made in SetUp because GTEST_SKIP there keeps the test body from running.
    void SetUp() override {
        if (const std::string why = whyStraceCannotInject("faults"); !why.empty()) {
            GTEST_SKIP() << why;
        }
        // Taken once, so that historyBase(now_) gives the same base in all runs of a test. The
        // runs must end within the hour, or the entry dated ahead would no longer lie in the
        // future.
        now_ = currentTime();
    }

    // Runs histsweep on a fresh copy of the area under strace with the given options.
    int runTraced(const std::string& straceOptions) {
        // Replacing the sandbox destroys the previous one, so whatever a test needs from a run
        // must be read before the next call.
        sandbox_ = std::make_unique<Sandbox>();
        makeNodeDirectories(*sandbox_);
        sandbox_->write("config",
                        nodeConfig(*sandbox_, "echoarea fido.ger c:\\msg\\ger -dupeCheck move\n"));
        writeBase(*sandbox_, files_, historyBase(now_));
        // The environment is cleared, so settings of the caller cannot reach the tool. Options
        // passed in must include -o, since strace otherwise writes its trace to standard error,
        // where it would mix with the tool's messages in err.
        const std::string command =
            "cd " + sandbox_->dir() +
            " && env -i PATH=/usr/bin:/bin LANTERN=" + sandbox_->path("config") +
            " strace -f -qq " + straceOptions + " " + toolPath("histsweep") + " >out 2>err";
        // This is a wait status and not an exit code: on Linux, an exit with 2 comes back as 512.
        // Zero can be compared directly, but other values need WEXITSTATUS.
        return std::system(command.c_str());
    }

    // How often histsweep makes one of the system calls in a run without faults.
    int countCalls(const std::string& calls) {
        runTraced("-o trace -e trace=" + calls);
        std::istringstream trace(sandbox_->read("trace"));
        int count = 0;
        for (std::string line; std::getline(trace, line);) {
            // With -f, strace may split a call into an unfinished and a resumed line when
            // processes overlap. Skipping the resumed half counts such a call once.
            count += line.find("resumed>") == std::string::npos ? 1 : 0;
        }
        return count;
    }

    // The live pair is the old one or the purged one, whole, unless the run said that the
    // purge was not completed; a run without faults then leaves the purged one.
    void expectNothingLost(const std::string& what) {
        const std::string err = sandbox_->read("err");
        const std::optional<FixtureBase> data = readBase(*sandbox_, files_);
        const FixtureBase before = historyBase(now_);
        const FixtureBase purged = withEntries(before, {0, 1, 4});
        // A run that says its purge was not completed may leave the live pair in between, so for
        // it just the outcome of the next run counts.
        if (err.find("purged, but not completed") == std::string::npos) {
            EXPECT_TRUE(data == before || data == purged) << what << "\n" << err;
        }
        // Runs again without strace. Whether the fault left the old pair, the purged pair or a
        // half-finished purge, this run must succeed and end with the purged entries.
        const ToolRun again =
            sandbox_->run("histsweep", {}, {{"LANTERN", sandbox_->path("config")}});
        EXPECT_EQ(again.status, 0) << what << "\n" << again.err;
        EXPECT_EQ(readBase(*sandbox_, files_), purged) << what;
    }

    // A run with a fault ends with 2 and says why in one line; one without ends with 0. A fault
    // that hit standard output only ends with 1 and the write error.
    static void expectStatusFitsMessages(int status, const std::string& err,
                                         const std::string& what) {
        // No message means that the fault was absorbed, for example by a copy made again through a
        // buffer, and the run must then count as a full success.
        if (err.empty()) {
            EXPECT_EQ(status, 0) << what;
        } else if (err.starts_with(writeError)) {
            EXPECT_EQ(WEXITSTATUS(status), 1) << what << "\n" << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << what << "\n" << err;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 2) << what << "\n" << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << what << "\n" << err;
        }
    }

    std::uint32_t now_ = 0;
    // Empty until the first runTraced; the checks read the files of the latest run from it.
    std::unique_ptr<Sandbox> sandbox_;
    const BaseFiles files_ = fidoGer;
};

// The long body is copied by the system, file to file; the rest is written. A copy that fails
// is made again through a buffer, so only a failing write can end the purge.
TEST_F(HistSweepUnderStrace, AFullDiskAtAnyWriteLosesNothing) {
    const int writes = countCalls("write");
    const int copies = countCalls("copy_file_range");
    // Without these two checks, counts of zero would leave the loops below empty and the test
    // would pass without injecting a fault.
    ASSERT_GT(writes + copies, 5);
    ASSERT_GT(copies, 0);
    // The sandbox is still that of the last countCalls, so this confirms that a run under strace
    // without faults purges correctly.
    ASSERT_EQ(readBase(*sandbox_, files_), withEntries(historyBase(now_), {0, 1, 4}));
    for (const auto& [call, calls] : {std::pair{"write", writes}, {"copy_file_range", copies}}) {
        // strace numbers calls from 1, so with 8 writes the runs fail write 1, then write 2, up to
        // write 8, each on a fresh copy.
        for (int failing = 1; failing <= calls; ++failing) {
            const std::string what = std::string(call) + " " + std::to_string(failing) + " of " +
                                     std::to_string(calls) + " fails";
            const int status = runTraced(std::string("-o /dev/null -e inject=") + call +
                                         ":error=ENOSPC:when=" + std::to_string(failing));
            const std::string err = sandbox_->read("err");
            expectStatusFitsMessages(status, err, what);
            // A silent run has recovered, and a failed write to standard output has its own
            // message. Any other message must give the cause.
            if (!err.empty() && !err.starts_with(writeError)) {
                EXPECT_NE(err.find(": No space left on device\n"), std::string::npos) << what;
            }
            // Comes last because it runs the tool again and so changes the files.
            expectNothingLost(what);
        }
    }
}

// A file system that cannot copy file to file (or a kernel without the call) purges the same.
TEST_F(HistSweepUnderStrace, WithoutCopiesByTheSystemThePurgeIsTheSame) {
    for (const char* error : {"EXDEV", "EOPNOTSUPP", "ENOSYS", "EIO"}) {
        // Without a when= part the fault hits all copy_file_range calls of the run, so the whole
        // purge has to do without them.
        const int status =
            runTraced(std::string("-o /dev/null -e inject=copy_file_range:error=") + error);
        EXPECT_EQ(status, 0) << error;
        EXPECT_EQ(sandbox_->read("err"), "") << error;
        EXPECT_EQ(readBase(*sandbox_, files_), withEntries(historyBase(now_), {0, 1, 4})) << error;
    }
}

TEST_F(HistSweepUnderStrace, AFailedRenameOrDeleteLosesNothing) {
    // Which of the rename calls is used depends on the C library. For a call that the run does not
    // make, the count is 0 and the loop is skipped.
    for (const char* call : {"rename", "renameat", "renameat2", "unlink", "fsync"}) {
        const int calls = countCalls(call);
        for (int failing = 1; failing <= calls; ++failing) {
            const std::string what = std::string(call) + " " + std::to_string(failing) + " of " +
                                     std::to_string(calls) + " fails";
            const int status = runTraced(std::string("-o /dev/null -e inject=") + call +
                                         ":error=EIO:when=" + std::to_string(failing));
            // Checked before expectNothingLost, whose second run changes the files that the fault
            // left.
            expectStatusFitsMessages(status, sandbox_->read("err"), what);
            expectNothingLost(what);
        }
    }
}

}  // namespace
}  // namespace lantern::testing
