/*
 * Runs the purge against a file system held in memory and compares the whole map of files
 * afterwards, so a changed byte, a leftover work file or a missing index fails a test. The fixture
 * encodes a described base into data and index bytes, purge() runs one area with a fixed clock and
 * captures its error text, and the expected files are encoded from a selection of the same
 * entries. Later tests let single calls fail or refuse certain names, then purge the same disk
 * again to see the recovery at work. The last ones cover the loop over the areas and the exit
 * status of a run.
 */
#include "tools/histsweep/purge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "config/testing.h"
#include "platform/memory_file_system.h"
#include "tools/histsweep/dupe_files.h"
#include "tools/histsweep/dupe_fixture.h"

namespace lantern {
namespace {

using testing::FixtureBase;
using testing::FixtureEntry;
using testing::fixtureEntry;
using Files = decltype(platform::MemoryFileSystem::files);

constexpr std::uint32_t now = 1'700'000'000;
// Unsigned like the stamps, so that products and differences wrap at 32 bits just as they do in
// isKept.
constexpr std::uint32_t day = 86400;

// The four names are spelled out instead of being taken from dupeNames, so that a change in how
// names are formed shows up as a failed comparison.
const std::string dataName = "d:\\dupes\\fido.ger.dup";
const std::string indexName = "d:\\dupes\\fido.ger.dup.index";
const std::string newDataName = "d:\\dupes\\fido.ger.dup.tmp";
const std::string newIndexName = "d:\\dupes\\fido.ger.dup.index.new";

// Makes an entry's age depend on its stamp alone: the purge reads the time once, when purgeArea
// builds the AreaPurge.
class FixedClock final : public platform::Clock {
  public:
    explicit FixedClock(std::uint32_t seconds) : seconds_(seconds) {}
    std::uint32_t now() const override { return seconds_; }

  private:
    std::uint32_t seconds_;
};

// The directory ends in a backslash, and the names above follow it directly.
Config historyConfig() {
    Config config;
    config.dupeHistoryDir = "d:\\dupes\\";
    return config;
}

// The default period of 7 days gives a limit of 604800 seconds. The duplicate check matters to
// purgeEchoAreas, which skips areas where it is off; purgeArea itself does not look at it.
Area echoArea(const char* name = "fido.ger", std::int32_t dupeHistory = 7) {
    Area area;
    area.areaName = testing::kept(name);
    area.dupeCheck = dupeCheckMove;
    area.dupeHistory = dupeHistory;
    return area;
}

// A base as the purge leaves it: without an index when it has no entries.
Files baseFiles(const FixtureBase& base) {
    // When nothing is kept, commit() removes the old index and the new one, so an index listed
    // here would make the comparison fail.
    if (base.entries.empty()) {
        return {{dataName, testing::encodeData(base)}};
    }
    return {{dataName, testing::encodeData(base)}, {indexName, testing::encodeIndex(base)}};
}

// The initial -1 is none of the three results of purgeArea, so it cannot pass for one of them.
struct Outcome {
    int result = -1;
    std::string errors;
};

// The default area is a temporary that lives until the call returns, which is long enough for the
// purge, as that holds a reference to it.
Outcome purge(platform::FileSystem& disk, const Area& area = echoArea(), std::uint32_t at = now) {
    Outcome outcome;
    const Config config = historyConfig();
    outcome.errors = testing::captured([&](std::FILE* errors) {
        outcome.result = purgeArea(config, area, disk, FixedClock(at), errors);
    });
    return outcome;
}

FixtureBase baseOf(std::vector<FixtureEntry> entries) {
    FixtureBase base;
    base.entries = std::move(entries);
    return base;
}

// Kept and dropped entries, longer headers with bytes of their own, and one body bigger than
// the purge's copy buffer.
FixtureBase mixedBase() {
    // The twelve extra bytes make a file header of 24 bytes and the entries have headers of 20,
    // both above the minimum of 12. The purge therefore has to step by the sizes the file states,
    // not by the minimum.
    FixtureBase base;
    base.flags = "\x7F\x81";
    base.extraHeader = "EXTRA:HEADER";
    base.entryHeaderSize = 20;
    // With a period of 7 days the ages are 1, 8, 2 and 6 days, and for the future stamp 2^32 - 60
    // seconds, so entries 0, 2 and 4 stay. Each is a run of its own, since a dropped entry lies
    // between them. Entry 2 takes 20 + 307200 bytes, above the 131072 from which a run is copied
    // file to file.
    base.entries = {
        fixtureEntry(now - 1 * day, "first kept", "extra#01"),
        fixtureEntry(now - 8 * day, "too old", "extra#02"),
        fixtureEntry(now - 2 * day, std::string(300 * 1024, 'b'), "extra#03"),
        fixtureEntry(now + 60, "from the future", "extra#04"),
        fixtureEntry(now - 6 * day, "last kept", "extra#05"),
    };
    // The purge reads the stamp and nothing else of an entry's header. These unusual values show
    // that the other fields are carried over unchanged.
    base.entries[0].recordCount = 3;
    base.entries[0].kindAndReserved = "\4\1\2\3";
    return base;
}

// Gives the base that should remain when just these entries are kept, in the order given; the
// header fields stay those of the source. A position outside the base throws from at().
FixtureBase selected(const FixtureBase& base, const std::vector<std::size_t>& positions) {
    FixtureBase result = base;
    result.entries.clear();
    for (std::size_t position : positions) {
        result.entries.push_back(base.entries.at(position));
    }
    // A count set on the source would describe its entries, not the selection.
    result.entryCount.reset();
    return result;
}

FixtureBase mixedBasePurged() {
    return selected(mixedBase(), {0, 2, 4});
}

// Equal maps also mean that both work files are gone, that the header's count went from 5 to 3 and
// that the new index holds the shifted offsets.
TEST(PurgeAreaTest, KeepsTheYoungEntriesInOrderByteForByteWithANewIndex) {
    platform::MemoryFileSystem disk;
    disk.files = baseFiles(mixedBase());
    const Outcome outcome = purge(disk);
    EXPECT_EQ(outcome.result, areaPurged);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(disk.files, baseFiles(mixedBasePurged()));
}

// Several megabytes: runs of kept and dropped entries of all lengths, some long enough to be
// copied file to file, some lying across the ends of the blocks the purge reads and writes.
TEST(PurgeAreaTest, KeepsTheYoungEntriesOfABaseLargerThanItsBlocks) {
    // Nine entries, at 0, 701 and so on up to 5608, have bodies of 200 KiB; four of them are kept
    // and five dropped. The other bodies have 20 to 1519 bytes. In general two entries are kept
    // and three dropped in turn, but 3000 to 3301 form one unbroken stretch of 302 kept entries,
    // made of many short ones.
    FixtureBase base;
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < 6000; ++i) {
        const std::size_t length = i % 701 == 0 ? 200 * 1024 : 20 + i * 37 % 1500;
        const bool young = i % 5 < 2 || (i > 3000 && i < 3300);
        base.entries.push_back(fixtureEntry(young ? now - day : now - 9 * day,
                                            std::string(length, static_cast<char>('a' + i % 26))));
        if (young) {
            kept.push_back(i);
        }
    }
    platform::MemoryFileSystem disk;
    disk.files = baseFiles(base);
    // Guards the test itself: with a much smaller base the ends of blocks would no longer be
    // crossed, and the comparison would prove little.
    ASSERT_GT(disk.files.at(dataName).size(), 3u * 1024 * 1024);
    const Outcome outcome = purge(disk);
    EXPECT_EQ(outcome.result, areaPurged);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(disk.files, baseFiles(selected(base, kept)));
}

// Here the base name comes from the message base's file name, not from the area's: the part after
// the last backslash, in lower case, so FGER becomes fger.dup. The index ends in .idx in place of
// .dup.index.
TEST(PurgeAreaTest, DosFileAreasUseTheirOwnIndexName) {
    platform::MemoryFileSystem disk;
    disk.files = {{"d:\\dupes\\fger.dup", testing::encodeData(mixedBase())},
                  {"d:\\dupes\\fger.idx", testing::encodeIndex(mixedBase())}};
    Area area = echoArea();
    area.dosFile = 1;
    area.fileName = "e:\\msgbase\\FGER";
    EXPECT_EQ(purge(disk, area).result, areaPurged);
    EXPECT_EQ(disk.files,
              (Files{{"d:\\dupes\\fger.dup", testing::encodeData(mixedBasePurged())},
                     {"d:\\dupes\\fger.idx", testing::encodeIndex(mixedBasePurged())}}));
}

// The member now is the clock's time for the case; in the table below the same word means the
// constant.
struct AgeCase {
    const char* what;
    std::int32_t dupeHistory;
    std::uint32_t now;
    std::uint32_t stamp;
    bool kept;
};

// The limit for 7 days is 604800: an age of 604800 is dropped and 604799 is kept. A stamp one
// second ahead has the age 4294967295, which is too old even for a period of -1, whose limit is
// 4294880896. The stamp of 20000 days ago wraps below zero, yet the subtraction gives back
// 1728000000 seconds. For the wrapped clock, 100 - 0xFFFFFF9C is an age of 200 seconds.
TEST(PurgeAreaTest, KeepsAnEntryWhileItsUnsignedAgeIsBelowTheUnsignedPeriod) {
    const AgeCase cases[] = {
        {"exactly the period old", 7, now, now - 7 * day, false},
        {"a second younger than the period", 7, now, now - 7 * day + 1, true},
        {"written this second", 7, now, now, true},
        {"a second in the future", 7, now, now + 1, false},
        {"a period of 0", 0, now, now, false},
        {"a negative period, 1000 days old", -1, now, now - 1000 * day, true},
        {"a negative period, 20000 days old", -7, now, now - 20000 * day, true},
        {"a negative period, a second in the future", -1, now, now + 1, false},
        // 49711 days are 63104 seconds once they wrap at 32 bits.
        {"a wrapped period, 63103 seconds old", 49711, now, now - 63103, true},
        {"a wrapped period, one day old", 49711, now, now - day, false},
        {"a clock that wrapped past 2^32", 7, 100, 0xFFFFFF9C, true},
    };
    for (const AgeCase& test : cases) {
        // With a single entry there are just two possible ends: the files are as before, or the
        // bare header is left without an index.
        const FixtureBase base = baseOf({fixtureEntry(test.stamp, "body")});
        platform::MemoryFileSystem disk;
        disk.files = baseFiles(base);
        EXPECT_EQ(purge(disk, echoArea("fido.ger", test.dupeHistory), test.now).result, areaPurged)
            << test.what;
        EXPECT_EQ(disk.files, baseFiles(test.kept ? base : baseOf({}))) << test.what;
    }
}

// A period of 0 makes the limit 0, and no unsigned age is below that.
TEST(PurgeAreaTest, WhenNothingIsKeptTheDataIsTheBareHeaderAndTheNextPurgeFindsNoIndex) {
    FixtureBase base = mixedBase();
    platform::MemoryFileSystem disk;
    disk.files = baseFiles(base);
    EXPECT_EQ(purge(disk, echoArea("fido.ger", 0)).result, areaPurged);
    const Files bare = baseFiles(selected(base, {}));
    EXPECT_EQ(disk.files, bare);
    // Twelve bytes of fixed fields and the twelve of extraHeader, which must survive although no
    // entry does.
    EXPECT_EQ(disk.files.at(dataName).size(), 24u);

    // A missing index ends the purge before the data file is opened, so the second run writes
    // nothing and reports nothing.
    const Outcome again = purge(disk);
    EXPECT_EQ(again.result, areaSkipped);
    EXPECT_EQ(again.errors, "");
    EXPECT_EQ(disk.files, bare);
}

// Data whose header and index still describe something the purge can follow.
struct OddDataCase {
    const char* what;
    Files before;
    FixtureBase expected;
};

// The index lists where entries start. The purge discards the first offset, takes each following
// one as the end of the entry before it, and uses the data's size once the index has run out. The
// expected bases below follow from that.
std::vector<OddDataCase> oddDataCases() {
    const FixtureBase three =
        baseOf({fixtureEntry(now, "one"), fixtureEntry(now, "two"), fixtureEntry(now, "three")});
    const std::vector<std::uint32_t> offsets = testing::entryOffsets(three);
    const std::string data = testing::encodeData(three);

    // With the third offset missing, the second entry ends at the end of the data and takes the
    // third one's bytes into its body. The header still counts 3, but the walk stops there because
    // no room for another header is left, so the new count is 2.
    FixtureBase secondRunsToTheEnd = selected(three, {0, 1});
    secondRunsToTheEnd.entries[1].body += data.substr(offsets[2]);

    // Without offsets the very first entry reaches to the end of the data, and the new base has a
    // single entry.
    FixtureBase firstRunsToTheEnd = selected(three, {0});
    firstRunsToTheEnd.entries[0].body += data.substr(offsets[1]);

    // The count in the header ends the walk after two entries: the third is left out although its
    // stamp is fresh. With a count of 5 the end of the data stops the walk instead, and the new
    // header says 3.
    FixtureBase countedTwo = three;
    countedTwo.entryCount = 2;
    FixtureBase countedFive = three;
    countedFive.entryCount = 5;

    // In the second case 999 has no effect, as the first entry starts right after the file header.
    // In the last one five bytes of the third entry remain, fewer than its header of 12, so the
    // walk ends and they are not copied.
    return {
        {"an index without the last end",
         {{dataName, data}, {indexName, testing::encodeOffsets({offsets[0], offsets[1]})}},
         secondRunsToTheEnd},
        {"a first offset that is not the header size",
         {{dataName, data}, {indexName, testing::encodeOffsets({999, offsets[1], offsets[2]})}},
         three},
        {"an empty index", {{dataName, data}, {indexName, ""}}, firstRunsToTheEnd},
        {"fewer entries counted than present", baseFiles(countedTwo), selected(three, {0, 1})},
        {"more entries counted than present", baseFiles(countedFive), three},
        {"data that ends inside an entry header",
         {{dataName, data.substr(0, offsets[2] + 5)}, {indexName, testing::encodeIndex(three)}},
         selected(three, {0, 1})},
    };
}

TEST(PurgeAreaTest, FollowsTheHeaderCountAndTheIndexWhereTheyDifferFromTheData) {
    for (const OddDataCase& test : oddDataCases()) {
        platform::MemoryFileSystem disk;
        disk.files = test.before;
        EXPECT_EQ(purge(disk).result, areaPurged) << test.what;
        EXPECT_EQ(disk.files, baseFiles(test.expected)) << test.what;
    }
}

// Overwrites as many bytes as the number has, so the length stays the same and no later offset
// moves.
std::string withNumber(std::string bytes, std::size_t offset, std::string number) {
    bytes.replace(offset, number.size(), number);
    return bytes;
}

// An area whose files the purge must leave exactly as they are, saying why unless there is
// simply nothing to purge yet.
struct UntouchedCase {
    const char* what;
    Files files;
    int result;
    std::string errors;
};

// Each helper replaces one file of a sound pair and leaves the other as it was, so a case has a
// single reason to fail.
std::vector<UntouchedCase> untouchedCases() {
    const FixtureBase two = baseOf({fixtureEntry(now, "one"), fixtureEntry(now, "two")});
    const std::string data = testing::encodeData(two);
    const std::string index = testing::encodeIndex(two);
    const std::vector<std::uint32_t> offsets = testing::entryOffsets(two);
    const auto size = static_cast<std::uint32_t>(data.size());
    auto withIndex = [&](const std::vector<std::uint32_t>& list) {
        return Files{{dataName, data}, {indexName, testing::encodeOffsets(list)}};
    };
    auto withData = [&](const std::string& bytes) {
        return Files{{dataName, bytes}, {indexName, index}};
    };
    // The file just ends too soon or states a size that is too small. No read has failed, so the
    // message carries the purge's own words, not an error text of the system.
    const std::string badHeader =
        "Area fido.ger not purged: d:\\dupes\\fido.ger.dup: no valid file header\n";
    const std::string badOffset =
        "Area fido.ger not purged: d:\\dupes\\fido.ger.dup.index: an entry ends outside its data "
        "file\n";
    // Without an index the area is skipped before the data is looked at, while an index without
    // data is a failure. The offset cases sit right at the limits: a first end 11 bytes after the
    // start lies one byte short of the 12 of an entry header, and size + 1 is one byte beyond the
    // data.
    return {
        {"no index", {{dataName, data}}, areaSkipped, ""},
        {"no data file",
         {{indexName, index}},
         areaFailed,
         "Area fido.ger not purged: d:\\dupes\\fido.ger.dup: No such file or directory\n"},
        {"an empty data file", withData(""), areaFailed, badHeader},
        {"a data file of one byte", withData("\x0C"), areaFailed, badHeader},
        {"a header size of 11", withData(withNumber(data, 0, testing::fixtureWord16(11))),
         areaFailed, badHeader},
        {"a header longer than the file",
         withData(withNumber(data, 0, testing::fixtureWord16(size + 1))), areaFailed, badHeader},
        {"an entry header size of 11", withData(withNumber(data, 4, testing::fixtureWord32(11))),
         areaFailed, badHeader},
        {"an end inside the entry header", withIndex({offsets[0], offsets[0] + 11}), areaFailed,
         badOffset},
        {"an end before the entry's start", withIndex({offsets[0], offsets[1], offsets[0]}),
         areaFailed, badOffset},
        {"an end beyond the data", withIndex({offsets[0], size + 1}), areaFailed, badOffset},
    };
}

// The header and offset cases are found out after both work files have been created, so equal maps
// show that discardNewFiles() took them away again.
TEST(PurgeAreaTest, LeavesAnAreaWhoseFilesItCannotFollowAsTheyWereAndSaysWhy) {
    for (const UntouchedCase& test : untouchedCases()) {
        platform::MemoryFileSystem disk;
        disk.files = test.files;
        const Outcome outcome = purge(disk);
        EXPECT_EQ(outcome.result, test.result) << test.what;
        EXPECT_EQ(outcome.errors, test.errors) << test.what;
        EXPECT_EQ(disk.files, test.files) << test.what;
    }
}

// Something other than a regular file at the index's name must not count as a missing index, which
// would be skipped without a word.
TEST(PurgeAreaTest, AnIndexThatIsADirectoryIsAFailure) {
    platform::MemoryFileSystem disk;
    disk.files = {{dataName, testing::encodeData(mixedBase())}};
    disk.directories = {indexName};
    const Outcome outcome = purge(disk);
    EXPECT_EQ(outcome.result, areaFailed);
    EXPECT_EQ(outcome.errors,
              "Area fido.ger not purged: d:\\dupes\\fido.ger.dup.index: not a regular file\n");
}

struct UnsafeCase {
    Area area;
    std::string message;
};

// The base name must be a plain name. It is checked before recovery and before a file is opened,
// since recovery already renames and removes files.
TEST(PurgeAreaTest, NeverWorksOnFilesOutsideTheHistoryDirectory) {
    auto dosArea = [](Text fileName) {
        Area area = echoArea("fido.ger");
        area.dosFile = 1;
        area.fileName = std::move(fileName);
        return area;
    };
    // The base name is cut at the backslash, so a slash in the file name stays in it and is
    // refused. An area with -dosfile and no file name gets a message of its own, before a base
    // name is formed.
    const UnsafeCase cases[] = {
        {echoArea(""), "Area  not purged: \"\" is not a safe file name\n"},
        {echoArea("."), "Area . not purged: \".\" is not a safe file name\n"},
        {echoArea(".."), "Area .. not purged: \"..\" is not a safe file name\n"},
        {echoArea("../fido"), "Area ../fido not purged: \"../fido\" is not a safe file name\n"},
        {echoArea("sub\\fido"),
         "Area sub\\fido not purged: \"sub\\fido\" is not a safe file name\n"},
        {dosArea("e:\\msgbase\\"), "Area fido.ger not purged: \"\" is not a safe file name\n"},
        {dosArea("e:\\msgbase/FGER"),
         "Area fido.ger not purged: \"msgbase/fger\" is not a safe file name\n"},
        {dosArea(std::nullopt),
         "Area fido.ger not purged: -dosfile needs a message base file name\n"},
    };
    const Config config = historyConfig();
    for (const UnsafeCase& test : cases) {
        // A complete base is put at the very names the refused area leads to. Without the check
        // the purge would find it and drop entries, and the comparison would show it.
        const DupeNames names = dupeNames(config, test.area);
        platform::MemoryFileSystem disk;
        disk.files = {{names.data, testing::encodeData(mixedBase())},
                      {names.index, testing::encodeIndex(mixedBase())}};
        const Files before = disk.files;
        const Outcome outcome = purge(disk, test.area);
        EXPECT_EQ(outcome.result, areaFailed) << test.message;
        EXPECT_EQ(outcome.errors, test.message);
        EXPECT_EQ(disk.files, before) << test.message;
    }
}

// Also works on a text shorter than start: compare() then looks at what there is and finds it
// unequal.
bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// Every call of a purge fails once in turn. Until the new data has taken the data file's name
// the area ends as it began; after that, the next run finishes what is left. Either way the
// failure is reported in one line.
TEST(PurgeAreaTest, LosesNothingWhicheverCallFails) {
    const Files before = baseFiles(mixedBase());
    const Files purged = baseFiles(mixedBasePurged());
    int untouched = 0;
    int finishedLater = 0;
    // Has no end condition, as the number of calls in a purge is not fixed here. The loop ends
    // with the first run that makes fewer calls than the number chosen to fail.
    for (std::uint64_t failing = 1;; ++failing) {
        platform::MemoryFileSystem disk;
        disk.files = before;
        disk.failCall(failing);
        const Outcome outcome = purge(disk);
        // The chosen call was never reached, so this run had no failure and must be a plain,
        // silent success.
        if (disk.calls() < failing) {
            EXPECT_EQ(outcome.result, areaPurged);
            EXPECT_EQ(outcome.errors, "");
            EXPECT_EQ(disk.files, purged);
            break;
        }
        SCOPED_TRACE("failing call " + std::to_string(failing) + ": " + outcome.errors);
        EXPECT_EQ(outcome.result, areaFailed);
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
        EXPECT_NE(outcome.errors.find(": Input/output error\n"), std::string::npos);
        // The wording tells on which side of the data file's rename the failure fell. Before it,
        // the work files have to be gone as well; removing them works because the one failure has
        // already been used up.
        if (startsWith(outcome.errors, "Area fido.ger not purged: ")) {
            EXPECT_EQ(disk.files, before);
            ++untouched;
        } else {
            EXPECT_TRUE(startsWith(outcome.errors, "Area fido.ger purged, but not completed: "));
            // Just the data is compared here, since the index may still be the old one, with the
            // new one waiting beside it.
            EXPECT_EQ(disk.files.at(dataName), purged.at(dataName));
            ++finishedLater;
        }
        // The same disk is used again, its failing call now past. Recovery first puts the files
        // right, then the purge runs as usual; on a base already purged it keeps all entries and
        // writes the same bytes.
        const Outcome again = purge(disk);
        EXPECT_EQ(again.result, areaPurged);
        EXPECT_EQ(disk.files, purged);
    }
    // Keeps the loop from passing after a handful of calls, for example if failures were no longer
    // counted.
    EXPECT_GT(untouched, 20);
    EXPECT_EQ(finishedLater, 2);  // the index's commit, and the directory's sync
}

// The memory disk comes first, so that it is built before the forwarding that uses it.
struct MemoryDisk {
    platform::MemoryFileSystem disk;
};

// A memory disk on which chosen files refuse to be deleted or renamed.
class RefusingFileSystem final : private MemoryDisk, public platform::ForwardingFileSystem {
  public:
    RefusingFileSystem() : ForwardingFileSystem(disk) {}

    using MemoryDisk::disk;
    // The transparent comparison lets contains() take a string_view without building a string.
    std::set<std::string, std::less<>> undeletable;
    // Looked up by the name a file is moved from, not by the one it would get.
    std::set<std::string, std::less<>> unmovable;

    bool remove(std::string_view path) override {
        return refuses(undeletable, path) ? false : disk.remove(path);
    }
    bool renameNoReplace(std::string_view from, std::string_view to) override {
        return refuses(unmovable, from) ? false : disk.renameNoReplace(from, to);
    }
    bool replace(std::string_view from, std::string_view to) override {
        return refuses(unmovable, from) ? false : disk.replace(from, to);
    }

  private:
    static bool refuses(const std::set<std::string, std::less<>>& names, std::string_view path) {
        if (!names.contains(path)) {
            return false;
        }
        // The purge takes its reason from the system's last error, so a refusal has to set one as
        // a real call would; the tests expect its text, Permission denied.
        errno = EACCES;
        return true;
    }
};

// Renaming the data is the first step of the commit. When it is refused, the live pair has not
// been touched, and the purge removes both work files.
TEST(PurgeAreaTest, NewDataThatCannotTakeItsNameLeavesTheOldPair) {
    RefusingFileSystem refusing;
    refusing.disk.files = baseFiles(mixedBase());
    refusing.unmovable = {newDataName};
    const Outcome outcome = purge(refusing);
    EXPECT_EQ(outcome.result, areaFailed);
    EXPECT_EQ(outcome.errors,
              "Area fido.ger not purged: d:\\dupes\\fido.ger.dup.tmp: Permission denied\n");
    EXPECT_EQ(refusing.disk.files, baseFiles(mixedBase()));
}

// The data is renamed before the index, so this failure falls between the two steps and cannot be
// undone by dropping the work files.
TEST(PurgeAreaTest, ANewIndexThatCannotTakeItsNameIsCommittedByTheNextRun) {
    RefusingFileSystem refusing;
    refusing.disk.files = baseFiles(mixedBase());
    refusing.unmovable = {newIndexName};
    const Outcome outcome = purge(refusing);
    EXPECT_EQ(outcome.result, areaFailed);
    EXPECT_EQ(outcome.errors,
              "Area fido.ger purged, but not completed: d:\\dupes\\fido.ger.dup.index.new: "
              "Permission denied\n");
    // New data beside the old index, whose offsets no longer fit it. The new index without a
    // .dup.tmp file is what the next run finishes from.
    EXPECT_EQ(refusing.disk.files,
              (Files{{dataName, testing::encodeData(mixedBasePurged())},
                     {indexName, testing::encodeIndex(mixedBase())},
                     {newIndexName, testing::encodeIndex(mixedBasePurged())}}));

    // Recovery reports the rename, then a normal purge follows on the completed base. It keeps all
    // three entries and leaves the same bytes.
    refusing.unmovable.clear();
    const Outcome again = purge(refusing);
    EXPECT_EQ(again.result, areaPurged);
    EXPECT_EQ(again.errors,
              "Area fido.ger: completed an interrupted purge: renamed "
              "d:\\dupes\\fido.ger.dup.index.new to d:\\dupes\\fido.ger.dup.index\n");
    EXPECT_EQ(refusing.disk.files, baseFiles(mixedBasePurged()));
}

// Two entries to keep, then an end offset beyond the data: the purge fails after it has written
// part of the new data and of the new index.
Files failingAfterTheFirstEntry() {
    // The first entry ends at the second offset and is kept. The second one would end at size + 1,
    // one byte past the data, which stops the walk.
    const FixtureBase base = baseOf({fixtureEntry(now, "one"), fixtureEntry(now, "two")});
    const std::vector<std::uint32_t> offsets = testing::entryOffsets(base);
    const auto size = static_cast<std::uint32_t>(testing::encodeData(base).size());
    return {{dataName, testing::encodeData(base)},
            {indexName, testing::encodeOffsets({offsets[0], offsets[1], size + 1})}};
}

// The data is removed before the index, and discardNewFiles() stops when that fails, so the two
// files stay together. The message still names the bad offset, because a failed removal does not
// replace the recorded reason.
TEST(PurgeAreaTest, WhatCannotBeRemovedAfterAFailureIsRolledBackByTheNextRun) {
    const Files before = failingAfterTheFirstEntry();
    const std::string failure =
        "Area fido.ger not purged: d:\\dupes\\fido.ger.dup.index: an entry ends outside its data "
        "file\n";
    RefusingFileSystem refusing;
    refusing.disk.files = before;
    refusing.undeletable = {newDataName};
    const Outcome outcome = purge(refusing);
    EXPECT_EQ(outcome.result, areaFailed);
    EXPECT_EQ(outcome.errors, failure);
    // The new index stays beside the new data, which marks them as this release's.
    EXPECT_TRUE(refusing.disk.files.contains(newDataName));
    EXPECT_TRUE(refusing.disk.files.contains(newIndexName));

    // Now both can be removed. The area fails again for its old reason, since the index still
    // holds the bad offset, but this time nothing is left over.
    refusing.undeletable.clear();
    const Outcome again = purge(refusing);
    EXPECT_EQ(again.result, areaFailed);
    EXPECT_EQ(again.errors,
              "Area fido.ger: rolled back an interrupted purge: removed "
              "d:\\dupes\\fido.ger.dup.tmp, removed d:\\dupes\\fido.ger.dup.index.new\n" +
                  failure);
    EXPECT_EQ(refusing.disk.files, before);
}

// Each area gets the same base with entries to drop, so a purge of the wrong one would change its
// files. The net mail, local, dupe and bad areas have checking on too and are passed over because
// they are not in echoAreas.
TEST(PurgeEchoAreasTest, PurgesOnlyTheEchoAreasWithDuplicateChecking) {
    Config config = historyConfig();
    Area off = echoArea("quiet");
    off.dupeCheck = dupeCheckOff;
    Area deleting = echoArea("deleting");
    deleting.dupeCheck = dupeCheckDel;
    config.echoAreas = {echoArea("moving"), off, deleting};
    config.netMailAreas = {echoArea("netmail")};
    config.localAreas = {echoArea("local")};
    config.dupeArea = echoArea("dupes");
    config.badArea = echoArea("bad");

    platform::MemoryFileSystem disk;
    for (const char* name : {"moving", "quiet", "deleting", "netmail", "local", "dupes", "bad"}) {
        const DupeNames names = dupeNames(config, echoArea(name));
        disk.files[names.data] = testing::encodeData(mixedBase());
        disk.files[names.index] = testing::encodeIndex(mixedBase());
    }
    // Starts as a copy of the whole disk, so the five areas not replaced below must keep their
    // bytes.
    Files expected = disk.files;
    for (const char* name : {"moving", "deleting"}) {
        const DupeNames names = dupeNames(config, echoArea(name));
        expected[names.data] = testing::encodeData(mixedBasePurged());
        expected[names.index] = testing::encodeIndex(mixedBasePurged());
    }

    std::string errors;
    bool noneFailed = false;
    // One capture lies inside the other to keep the names printed on out apart from the error
    // lines.
    const std::string out = testing::captured([&](std::FILE* stream) {
        errors = testing::captured([&](std::FILE* errorStream) {
            noneFailed = purgeEchoAreas(config, disk, FixedClock(now), stream, errorStream);
        });
    });
    EXPECT_TRUE(noneFailed);
    EXPECT_EQ(out, "moving\ndeleting\n");
    EXPECT_EQ(errors, "");
    EXPECT_EQ(disk.files, expected);
}

// The message goes to out, not to the error stream, so stderr can be passed as it is. The run
// returns before it takes a lock or uses the disk.
TEST(RunHistSweepTest, FailsWithoutAConfiguration) {
    platform::MemoryFileSystem disk;
    int status = -1;
    const std::string out = testing::captured([&](std::FILE* stream) {
        status = runHistSweep(nullptr, disk, FixedClock(now), stream, stderr);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "Config file could not found.\n");
}

struct RunCase {
    std::vector<Area> areas;
    int status;
    std::string out;
    std::string errors;
};

// An area without an index is skipped, which does not count as a failure. In the second case the
// refused area comes first: the next one is still visited, and its good result must not hide the
// earlier failure.
TEST(RunHistSweepTest, EndsWithZeroOnlyWhenNoAreaFailed) {
    const RunCase cases[] = {
        {{echoArea("no.files")}, 0, "no.files\n", ""},
        {{echoArea(".."), echoArea("no.files")},
         exitAreasFailed,
         "..\nno.files\n",
         "Area .. not purged: \"..\" is not a safe file name\n"},
    };
    for (const RunCase& test : cases) {
        platform::MemoryFileSystem disk;
        // Made anew for each case because the run takes ownership of it.
        auto config = std::make_unique<Config>(historyConfig());
        config->echoAreas = test.areas;
        int status = -1;
        std::string errors;
        const std::string out = testing::captured([&](std::FILE* stream) {
            errors = testing::captured([&](std::FILE* errorStream) {
                status =
                    runHistSweep(std::move(config), disk, FixedClock(now), stream, errorStream);
            });
        });
        EXPECT_EQ(status, test.status) << test.out;
        EXPECT_EQ(out, test.out);
        EXPECT_EQ(errors, test.errors);
        // Neither a skipped nor a refused area may leave a file behind.
        EXPECT_TRUE(disk.files.empty());
    }
}

}  // namespace
}  // namespace lantern
