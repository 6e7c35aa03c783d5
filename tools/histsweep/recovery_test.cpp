/*
 * Runs pairAgrees and recoverInterruptedPurge against an in-memory disk and checks the returned
 * flag, the message and the files left behind. Small encoded bases stand for an area before and
 * after a purge, and the tables lay them out under the five names of one area. recoveryCases feeds
 * two tests: one lets each recovery run through, the other makes one file system call after
 * another fail and then recovers again from whatever is left. The remaining tests cover sets of
 * files that must be refused and stay untouched.
 */
#include "tools/histsweep/recovery.h"

#include <gtest/gtest.h>

#include "config/testing.h"
#include "platform/memory_file_system.h"
#include "tools/histsweep/dupe_fixture.h"

namespace lantern {
namespace {

using testing::FixtureBase;
using testing::FixtureEntry;
using testing::fixtureEntry;
using Files = decltype(platform::MemoryFileSystem::files);

// The order is data, index, new data, old index, new index. The two index leftovers tell the ways
// of purging apart in the tables below: .index.tmp holds an old index moved aside, .index.new a
// new index not yet in place. The expected messages spell these paths out and must change with
// them.
const DupeNames names{"d:\\dupes\\fido.ger.dup", "d:\\dupes\\fido.ger.dup.index",
                      "d:\\dupes\\fido.ger.dup.tmp", "d:\\dupes\\fido.ger.dup.index.tmp",
                      "d:\\dupes\\fido.ger.dup.index.new"};

// The bases share one header and one entry header size, so they differ in their entries alone. The
// 14 is the measure for the 13s in the agreement cases, which are one byte too few for an entry
// header.
FixtureBase baseOf(std::vector<FixtureEntry> entries) {
    FixtureBase base;
    base.extraHeader = "HDR";
    base.entryHeaderSize = 14;
    base.entries = std::move(entries);
    return base;
}

// Three entries, so its index holds three offsets. The number has to differ from that of newBase,
// or the index of one might agree with the data of the other and the mixed pairs below would prove
// nothing.
const FixtureBase oldBase =
    baseOf({fixtureEntry(1, "old"), fixtureEntry(2, "kept"), fixtureEntry(3, "also kept")});
// What a purge that drops the first entry leaves: the other two, unchanged but moved up.
const FixtureBase newBase = baseOf({fixtureEntry(2, "kept"), fixtureEntry(3, "also kept")});
// What a purge that keeps nothing leaves. Its data needs no index file at all.
const FixtureBase bareBase = baseOf({});

std::string data(const FixtureBase& base) {
    return testing::encodeData(base);
}

std::string index(const FixtureBase& base) {
    return testing::encodeIndex(base);
}

// The first bytes of a file that was still being written.
std::string partOf(const std::string& bytes) {
    // Half of newBase's two offsets is one whole offset, so that index fails by its count; half of
    // oldBase's three ends inside an offset.
    return bytes.substr(0, bytes.size() / 2);
}

struct AgreementCase {
    const char* what;
    std::string data;
    // No value means that the file does not exist, an empty string that it exists with no bytes.
    // Both must count as a list of no entries.
    std::optional<std::string> index;
    bool agrees;
};

TEST(PairAgreesTest, WhenTheIndexListsExactlyTheEntriesOfTheData) {
    // Computed from the fixture, so that a row can move an offset by a byte without knowing how
    // long the encoded header is.
    const std::vector<std::uint32_t> offsets = testing::entryOffsets(oldBase);
    const std::string oldData = data(oldBase);
    // The near misses are one byte wide. A second offset at offsets[0] + 13 leaves 13 bytes where
    // an entry header takes 14, and data cut at offsets[2] + 13 does the same to the last entry.
    // In the last row both files are whole but do not belong together: three entries against two
    // offsets.
    const AgreementCase cases[] = {
        {"a base as written", oldData, index(oldBase), true},
        {"a bare header without an index", data(bareBase), std::nullopt, true},
        {"a bare header with an empty index", data(bareBase), "", true},
        {"a bare header and more", data(bareBase) + "x", std::nullopt, false},
        {"an offset too few", oldData, testing::encodeOffsets({offsets[0], offsets[1]}), false},
        {"an offset too many", oldData, index(oldBase) + testing::fixtureWord32(0), false},
        {"a part of an offset", oldData, index(oldBase).substr(0, 10), false},
        {"a first offset beyond the header", oldData,
         testing::encodeOffsets({offsets[0] + 1, offsets[1], offsets[2]}), false},
        {"entries closer than an entry header", oldData,
         testing::encodeOffsets({offsets[0], offsets[0] + 13, offsets[2]}), false},
        {"a last entry without room for its header", oldData.substr(0, offsets[2] + 13),
         index(oldBase), false},
        {"data that ends inside its header", oldData.substr(0, 11), "", false},
        {"the new index beside the old data", oldData, index(newBase), false},
    };
    for (const AgreementCase& test : cases) {
        platform::MemoryFileSystem disk;
        disk.files = {{names.data, test.data}};
        // This asks whether there is a value, not whether it is empty, so the row with "" does get
        // an index file.
        if (test.index) {
            disk.files[names.index] = *test.index;
        }
        EXPECT_EQ(pairAgrees(disk, names.data, names.index), test.agrees) << test.what;
    }
}

struct RecoveryCase {
    const char* what;
    Files before;
    // True in every row of recoveryCases. The test with failing calls relies on that: it expects
    // the second recovery of each row to succeed without looking here.
    bool recovered;
    std::string errors;
    // The complete set of files, so a leftover that stays behind fails the comparison just as
    // wrong contents do.
    Files after;
};

// A row appends the steps taken, separated by commas, and the line feed.
const std::string rolledBack = "Area fido.ger: rolled back an interrupted purge: ";
const std::string completed = "Area fido.ger: completed an interrupted purge: ";

std::vector<RecoveryCase> recoveryCases() {
    const Files oldPair{{names.data, data(oldBase)}, {names.index, index(oldBase)}};
    const Files newPair{{names.data, data(newBase)}, {names.index, index(newBase)}};
    // Here the new data is complete, yet the old pair is whole too. The old pair decides: the row
    // expects the new data to be removed, not put in place.
    Files withNewData = oldPair;
    withNewData[names.newData] = data(newBase);
    // The direction follows from which files agree. Old data with an old index, under either of
    // its names, goes back. New data under the data file's name, or new data that agrees with the
    // index while the data file is gone, goes forward. Between the commits, for example, two
    // entries face three old offsets, so the waiting new index takes over. When nothing was kept,
    // both the old index and the empty new one go.
    return {
        {"nothing left over", oldPair, true, "", oldPair},
        {"this release, writing",
         {{names.data, data(oldBase)},
          {names.index, index(oldBase)},
          {names.newData, partOf(data(newBase))},
          {names.newIndex, partOf(index(newBase))}},
         true,
         rolledBack +
             "removed d:\\dupes\\fido.ger.dup.tmp, removed d:\\dupes\\fido.ger.dup.index.new\n",
         oldPair},
        {"this release, between the commits",
         {{names.data, data(newBase)},
          {names.index, index(oldBase)},
          {names.newIndex, index(newBase)}},
         true,
         completed + "renamed d:\\dupes\\fido.ger.dup.index.new to d:\\dupes\\fido.ger.dup.index\n",
         newPair},
        {"this release, between the commits, nothing kept",
         {{names.data, data(bareBase)}, {names.index, index(oldBase)}, {names.newIndex, ""}},
         true,
         completed +
             "removed d:\\dupes\\fido.ger.dup.index, removed d:\\dupes\\fido.ger.dup.index.new\n",
         {{names.data, data(bareBase)}}},
        {"this release, a new index that was not removed",
         {{names.data, data(oldBase)},
          {names.index, index(oldBase)},
          {names.newIndex, partOf(index(newBase))}},
         true,
         rolledBack + "removed d:\\dupes\\fido.ger.dup.index.new\n",
         oldPair},
        {"an earlier release, just after moving the index aside",
         {{names.data, data(oldBase)}, {names.oldIndex, index(oldBase)}},
         true,
         rolledBack +
             "renamed d:\\dupes\\fido.ger.dup.index.tmp to d:\\dupes\\fido.ger.dup.index\n",
         oldPair},
        {"an earlier release, writing",
         {{names.data, data(oldBase)},
          {names.index, partOf(index(newBase))},
          {names.oldIndex, index(oldBase)},
          {names.newData, partOf(data(newBase))}},
         true,
         rolledBack +
             "renamed d:\\dupes\\fido.ger.dup.index.tmp to d:\\dupes\\fido.ger.dup.index, removed "
             "d:\\dupes\\fido.ger.dup.tmp\n",
         oldPair},
        {"an earlier release, after deleting the data",
         {{names.index, index(newBase)},
          {names.oldIndex, index(oldBase)},
          {names.newData, data(newBase)}},
         true,
         completed + "renamed d:\\dupes\\fido.ger.dup.tmp to d:\\dupes\\fido.ger.dup, removed "
                     "d:\\dupes\\fido.ger.dup.index.tmp\n",
         newPair},
        {"an earlier release, after deleting the old index",
         {{names.index, index(newBase)}, {names.newData, data(newBase)}},
         true,
         completed + "renamed d:\\dupes\\fido.ger.dup.tmp to d:\\dupes\\fido.ger.dup\n",
         newPair},
        {"an earlier release, an old index that would not go",
         {{names.data, data(newBase)},
          {names.index, index(newBase)},
          {names.oldIndex, index(oldBase)}},
         true,
         completed + "removed d:\\dupes\\fido.ger.dup.index.tmp\n",
         newPair},
        {"an earlier release, new data that would not go", withNewData, true,
         rolledBack + "removed d:\\dupes\\fido.ger.dup.tmp\n", oldPair},
    };
}

TEST(RecoverInterruptedPurgeTest, RollsBackOrForwardAsTheFilesOnDiskSay) {
    for (const RecoveryCase& test : recoveryCases()) {
        platform::MemoryFileSystem disk;
        disk.files = test.before;
        // Starts as the opposite of what the rows expect, so a callback that was not run cannot
        // pass.
        bool recovered = false;
        // captured lends the callback a stream and returns what was written there. An empty
        // expected string therefore demands silence, as when nothing is left over.
        const std::string errors = testing::captured([&](std::FILE* stream) {
            recovered = recoverInterruptedPurge(names, "fido.ger", "d:\\dupes\\", disk, stream);
        });
        EXPECT_EQ(recovered, test.recovered) << test.what;
        EXPECT_EQ(errors, test.errors) << test.what;
        EXPECT_EQ(disk.files, test.after) << test.what;
    }
}

struct StuckCase {
    const char* what;
    Files files;
    // The paths in the order the message lists them. Files that are absent are not named.
    std::string named;
};

TEST(RecoverInterruptedPurgeTest, LeavesFilesThatFitNeitherWayAndNamesThem) {
    // Each row lacks a pair that settles the direction, or has one beside a leftover that
    // contradicts it. In the first, one fresh entry does not fit two offsets; the new data does
    // fit them, but taking it would overwrite the fresh data file. With both kinds of old index,
    // data and old index agree, yet no single way of purging leaves that set.
    const StuckCase cases[] = {
        {"new data the only copy of the history, beside a data file begun afresh",
         {{names.data, data(baseOf({fixtureEntry(9, "fresh")}))},
          {names.index, index(newBase)},
          {names.newData, data(newBase)}},
         "d:\\dupes\\fido.ger.dup, d:\\dupes\\fido.ger.dup.index, d:\\dupes\\fido.ger.dup.tmp"},
        {"new data that does not agree with the index, and no data",
         {{names.index, index(oldBase)}, {names.newData, data(newBase)}},
         "d:\\dupes\\fido.ger.dup.index, d:\\dupes\\fido.ger.dup.tmp"},
        {"an old index without data or new data",
         {{names.index, index(newBase)}, {names.oldIndex, index(oldBase)}},
         "d:\\dupes\\fido.ger.dup.index, d:\\dupes\\fido.ger.dup.index.tmp"},
        {"an old index that fits no data",
         {{names.data, data(newBase)},
          {names.index, partOf(index(newBase))},
          {names.oldIndex, index(oldBase)}},
         "d:\\dupes\\fido.ger.dup, d:\\dupes\\fido.ger.dup.index, "
         "d:\\dupes\\fido.ger.dup.index.tmp"},
        {"both kinds of old index",
         {{names.data, data(oldBase)},
          {names.oldIndex, index(oldBase)},
          {names.newIndex, index(newBase)}},
         "d:\\dupes\\fido.ger.dup, d:\\dupes\\fido.ger.dup.index.tmp, "
         "d:\\dupes\\fido.ger.dup.index.new"},
        {"a new index that fits neither data nor old index",
         {{names.data, data(oldBase)},
          {names.index, partOf(index(oldBase))},
          {names.newIndex, index(newBase)}},
         "d:\\dupes\\fido.ger.dup, d:\\dupes\\fido.ger.dup.index, "
         "d:\\dupes\\fido.ger.dup.index.new"},
    };
    for (const StuckCase& test : cases) {
        platform::MemoryFileSystem disk;
        disk.files = test.files;
        // Starts as true because false is expected here.
        bool recovered = true;
        const std::string errors = testing::captured([&](std::FILE* stream) {
            recovered = recoverInterruptedPurge(names, "fido.ger", "d:\\dupes\\", disk, stream);
        });
        EXPECT_FALSE(recovered) << test.what;
        EXPECT_EQ(errors,
                  "Area fido.ger not purged: cannot tell how to recover an interrupted "
                  "purge from " +
                      test.named + "; left as they are\n")
            << test.what;
        // Any of these files may hold the only copy of the history, so not even one rename or
        // removal is allowed before giving up.
        EXPECT_EQ(disk.files, test.files) << test.what;
    }
}

TEST(RecoverInterruptedPurgeTest, ALeftoverThatIsNotAFileIsLeftAlone) {
    platform::MemoryFileSystem disk;
    disk.files = {{names.data, data(oldBase)}, {names.index, index(oldBase)}};
    // The old pair agrees, so a plain file under this name would just be removed. A directory
    // there is not something a purge wrote, and the whole area is refused instead.
    disk.directories = {names.newData};
    const Files before = disk.files;
    const std::string errors = testing::captured([&](std::FILE* stream) {
        EXPECT_FALSE(recoverInterruptedPurge(names, "fido.ger", "d:\\dupes\\", disk, stream));
    });
    EXPECT_EQ(
        errors,
        "Area fido.ger not purged: cannot tell how to recover an interrupted purge from "
        "d:\\dupes\\fido.ger.dup, d:\\dupes\\fido.ger.dup.index, d:\\dupes\\fido.ger.dup.tmp; "
        "left as they are\n");
    EXPECT_EQ(disk.files, before);
}

// A recovery that fails at any call says so in one line and leaves what the next one finishes.
TEST(RecoverInterruptedPurgeTest, ARecoveryThatFailsIsFinishedByTheNextOne) {
    for (const RecoveryCase& test : recoveryCases()) {
        // The loop has no end condition because the number of calls differs from row to row. Each
        // round starts from a new disk and fails one call later than the round before.
        for (std::uint64_t failing = 1;; ++failing) {
            platform::MemoryFileSystem disk;
            disk.files = test.before;
            disk.failCall(failing);
            bool recovered = false;
            const std::string errors = testing::captured([&](std::FILE* stream) {
                recovered = recoverInterruptedPurge(names, "fido.ger", "d:\\dupes\\", disk, stream);
            });
            // Fewer calls than the number chosen means that the failure never came, and the row is
            // done. A recovery of five calls is tested with 1 to 5 and stops at 6. This must come
            // before the expectations, which would not hold for a recovery that succeeded.
            if (disk.calls() < failing) {
                break;
            }
            SCOPED_TRACE(std::string(test.what) + ", failing call " + std::to_string(failing));
            EXPECT_FALSE(recovered);
            // Position 0 means that the message starts with these words, not merely that it holds
            // them.
            EXPECT_EQ(errors.find("Area fido.ger not purged: "), 0u) << errors;
            EXPECT_NE(errors.find(": Input/output error\n"), std::string::npos) << errors;
            // Calls are counted from 1 here, so 0 lets all of them succeed. The disk is
            // deliberately not reset: the second recovery has to start from the half-finished
            // state.
            disk.failCall(0);
            testing::captured([&](std::FILE* stream) {
                EXPECT_TRUE(
                    recoverInterruptedPurge(names, "fido.ger", "d:\\dupes\\", disk, stream));
            });
            // The end must be the same as without the failure, wherever the first attempt stopped.
            EXPECT_EQ(disk.files, test.after);
        }
    }
}

}  // namespace
}  // namespace lantern
