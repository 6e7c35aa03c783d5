/*
 * Checks the names derived for an area's history base, the base names that are accepted, and the
 * appending of index offsets. The name tests are tables of plain values and touch no files. The
 * append tests use an in-memory file system, where they compare the exact bytes and count the
 * calls made after a failure.
 */
#include "tools/histsweep/dupe_files.h"

#include <gtest/gtest.h>

#include "config/testing.h"
#include "platform/memory_file_system.h"

namespace lantern {
namespace {

// Leaving out fileName makes an area without a message base. That matters only with dosFile set,
// as the base name otherwise comes from areaName.
Area area(const char* name, bool dosFile = false, Text fileName = std::nullopt) {
    Area result;
    result.areaName = testing::kept(name);
    result.fileName = std::move(fileName);
    result.dosFile = dosFile ? 1 : 0;
    return result;
}

// Passing std::nullopt stands for a configuration that names no history directory.
Config configWithHistoryIn(Text directory) {
    Config config;
    config.dupeHistoryDir = std::move(directory);
    return config;
}

struct NamesCase {
    Text directory;
    Area area;
    DupeNames expected;
};

TEST(DupeNamesTest, FollowTheAreaNameOrWithDosFileTheLastPartOfTheMessageBase) {
    // The expected names follow the member order of DupeNames: data, index, newData, oldIndex,
    // newIndex. With dosFile only the index takes another ending. In the area with \xC3\x9C only
    // the ASCII letters are lower-cased and those two bytes stay. Its literals are split after
    // \x9C because the C that follows is a hex digit and would be read as part of the escape.
    const NamesCase cases[] = {
        {"d:\\dupes\\",
         area("Fido.Ger"),
         {"d:\\dupes\\fido.ger.dup", "d:\\dupes\\fido.ger.dup.index", "d:\\dupes\\fido.ger.dup.tmp",
          "d:\\dupes\\fido.ger.dup.index.tmp", "d:\\dupes\\fido.ger.dup.index.new"}},
        {"d:\\dupes\\",
         area("fido.ger", true, "e:\\msgbase\\FGER"),
         {"d:\\dupes\\fger.dup", "d:\\dupes\\fger.idx", "d:\\dupes\\fger.dup.tmp",
          "d:\\dupes\\fger.dup.index.tmp", "d:\\dupes\\fger.dup.index.new"}},
        {"d:\\dupes\\",
         area("fido.ger", true, "FGER"),
         {"d:\\dupes\\fger.dup", "d:\\dupes\\fger.idx", "d:\\dupes\\fger.dup.tmp",
          "d:\\dupes\\fger.dup.index.tmp", "d:\\dupes\\fger.dup.index.new"}},
        // Only the backslash separates directories here.
        {"d:\\dupes\\",
         area("fido.ger", true, "e:\\msg/Sub\\X/FGER"),
         {"d:\\dupes\\x/fger.dup", "d:\\dupes\\x/fger.idx", "d:\\dupes\\x/fger.dup.tmp",
          "d:\\dupes\\x/fger.dup.index.tmp", "d:\\dupes\\x/fger.dup.index.new"}},
        {"d:\\dupes\\",
         area("R\xC3\x9C"
              "CK.Area"),
         {"d:\\dupes\\r\xC3\x9C"
          "ck.area.dup",
          "d:\\dupes\\r\xC3\x9C"
          "ck.area.dup.index",
          "d:\\dupes\\r\xC3\x9C"
          "ck.area.dup.tmp",
          "d:\\dupes\\r\xC3\x9C"
          "ck.area.dup.index.tmp",
          "d:\\dupes\\r\xC3\x9C"
          "ck.area.dup.index.new"}},
        // Without a history directory the names are those of the current directory.
        {std::nullopt,
         area("fido.ger"),
         {"fido.ger.dup", "fido.ger.dup.index", "fido.ger.dup.tmp", "fido.ger.dup.index.tmp",
          "fido.ger.dup.index.new"}},
    };
    for (const NamesCase& test : cases) {
        const Config config = configWithHistoryIn(test.directory);
        const DupeNames names = dupeNames(config, test.area);
        // dupeFileName() is also called by itself, so that it cannot drift from the data name in
        // DupeNames.
        EXPECT_EQ(dupeFileName(config, test.area), test.expected.data);
        EXPECT_EQ(names.data, test.expected.data);
        EXPECT_EQ(names.index, test.expected.index);
        EXPECT_EQ(names.newData, test.expected.newData);
        EXPECT_EQ(names.oldIndex, test.expected.oldIndex);
        EXPECT_EQ(names.newIndex, test.expected.newIndex);
        // Without a configured directory this is ".", although the file names of the same case
        // have no prefix.
        EXPECT_EQ(dupeHistoryDirectory(config), test.directory.value_or("."));
    }
}

TEST(DupeNamesTest, DosFileWithoutAMessageBaseHasAnEmptyBaseName) {
    // The area name is not used as a fallback, neither for a missing path nor for one with nothing
    // after its last backslash.
    EXPECT_EQ(dupeBaseName(area("pass.area", true)), "");
    EXPECT_EQ(dupeBaseName(area("pass.area", true, "e:\\msgbase\\")), "");
}

TEST(DupeNamesTest, OnlyPlainFileNamesAreSafe) {
    // "..." and ".hidden" pass because dots count only when "." or ".." is the whole name, while
    // one separator anywhere, even at the end, is enough for a refusal.
    const std::pair<const char*, bool> cases[] = {
        {"fido.ger", true}, {"...", true}, {".hidden", true}, {"", false},
        {".", false},       {"..", false}, {"../x", false},   {"a/b", false},
        {"a\\b", false},    {"\\", false}, {"x/", false},
    };
    for (const auto& [name, safe] : cases) {
        EXPECT_EQ(isSafeBaseName(name), safe) << name;
    }
}

TEST(AppendDupeIndexTest, AppendsFourLittleEndianBytesCreatingTheIndex) {
    platform::MemoryFileSystem disk;
    const Config config = configWithHistoryIn("d:\\dupes\\");
    // The disk starts empty, so this first append has to create the index; the second must add to
    // it rather than overwrite it.
    ASSERT_TRUE(appendDupeIndex(config, area("fido.ger"), 0x0000000C, disk));
    ASSERT_TRUE(appendDupeIndex(config, area("fido.ger"), 0x12345678, disk));
    // With dosFile the offset goes to an index of its own, so the first one stays at eight bytes.
    ASSERT_TRUE(appendDupeIndex(config, area("fido.ger", true, "e:\\m\\FGER"), 0xFFFFFFFF, disk));
    // The length is given because the text holds zero bytes, at the first of which a plain literal
    // would end.
    EXPECT_EQ(disk.files.at("d:\\dupes\\fido.ger.dup.index"),
              std::string("\x0C\0\0\0\x78\x56\x34\x12", 8));
    EXPECT_EQ(disk.files.at("d:\\dupes\\fger.idx"), "\xFF\xFF\xFF\xFF");
}

TEST(AppendDupeIndexTest, SaysSoWhenTheOffsetDidNotReachTheFile) {
    const Config config = configWithHistoryIn("d:\\dupes\\");
    for (std::uint64_t failing : {1, 2, 3}) {  // open, write, close
        // A new disk for each round starts the call count afresh, so that failing means the same
        // step each time.
        platform::MemoryFileSystem disk;
        disk.files["d:\\dupes\\fido.ger.dup.index"] = "abcd";
        disk.failCall(failing);
        EXPECT_FALSE(appendDupeIndex(config, area("fido.ger"), 16, disk)) << failing;
        // A failed open ends the function after one call. After a failed write the file is still
        // closed, which makes three calls, as many as when the close itself fails.
        EXPECT_EQ(disk.calls(), failing == 1 ? 1u : 3u);
    }
}

}  // namespace
}  // namespace lantern
