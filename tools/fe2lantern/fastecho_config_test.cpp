/*
 * Checks the configuration reader from outside: a fixture builds the bytes of a file, a memory
 * file system serves them, and the tests compare the decoded config or the returned status. Some
 * tests patch, cut or extend the bytes after building, to reach states such as a file that ends
 * too early. The last group leaves files aside and drives AreaLinksBuilder directly, checking bit
 * order, limits and both row layouts through AreaLinks.
 */
#include "tools/fe2lantern/fastecho_config.h"

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"
#include "tools/fe2lantern/fastecho_fixture.h"

namespace lantern {
namespace {

using testing::FastEchoFixture;
using testing::FixtureAddress;
using testing::FixtureArea;
using testing::FixtureBlock;
using testing::FixtureNode;

// The file and its file system end with this function, so whatever the tests look at afterwards
// must be held by the result itself.
FastEchoReadResult readBytes(const std::string& bytes) {
    platform::MemoryFileSystem fileSystem;
    fileSystem.files["fastecho.cfg"] = bytes;
    const std::unique_ptr<platform::File> file =
        fileSystem.open("fastecho.cfg", platform::OpenMode::read);
    return readFastEchoConfig(*file);
}

std::unique_ptr<FastEchoConfig> readFixture(const FastEchoFixture& fixture) {
    FastEchoReadResult result = readBytes(fixture.build());
    // A fatal assertion cannot be used in a function that returns a value. On failure the pointer
    // comes back null, which is why the callers assert it before going on.
    EXPECT_EQ(result.status, FastEchoReadStatus::read);
    return std::move(result.config);
}

// Sets the address alone; the other fields keep the fixture's defaults.
FixtureNode nodeAt(FixtureAddress address) {
    FixtureNode node;
    node.address = address;
    return node;
}

testing::FixtureGroupDefault groupDefaultOf(std::uint8_t group) {
    testing::FixtureGroupDefault record;
    record.group = group;
    return record;
}

// Reduces each entry to its zone, so that one comparison covers the number of entries, their order
// and which block they came from.
std::vector<std::uint16_t> zones(const std::vector<FastEchoAka>& akas) {
    std::vector<std::uint16_t> result;
    for (const FastEchoAka& aka : akas) {
        result.push_back(aka.address.zone);
    }
    return result;
}

TEST(ReadFastEchoConfig, ReadsTheHeaderFieldsAtTheirOffsets) {
    FastEchoFixture fixture = testing::fullHeader();
    // The last of the ten entries: a wrong entry size would shift it by nine times the error,
    // while entry 0 would still look right.
    fixture.carbons[9] = {4, "MSGID", 0xBEEF};
    fixture.forwardRequestCount = 3;
    // The three counts differ, so a mix-up of neighbouring bytes shows. Nothing is read on their
    // account, because the file has no blocks.
    fixture.groupDefaultCount = 4;
    fixture.akaCount = 5;
    // Without records the reader never uses the record sizes, so the odd values below can be
    // stored without failing the read.
    fixture.nodeCount = 0;
    fixture.areaCount = 0;
    // The high and low bytes differ in all three sizes, so swapped bytes or swapped fields would
    // be noticed.
    fixture.areaRecordSize = 0x1234;
    fixture.groupDefaultRecordSize = 0x0102;
    fixture.nodeRecordSize = 0x0304;
    const auto config = readFixture(fixture);
    ASSERT_TRUE(config);
    const FastEchoHeader& header = config->header;
    EXPECT_EQ(header.formatRevision, 6);
    EXPECT_EQ(header.globalFlags, 8);
    EXPECT_EQ(header.netmailPath, "c:\\fe\\netmail\\");
    EXPECT_EQ(header.protInboundPath, "c:\\fe\\prot\\");
    EXPECT_EQ(header.outboundPath, "c:\\fe\\out\\");
    EXPECT_EQ(header.inboundPath, "c:\\fe\\in\\");
    EXPECT_EQ(header.tempOutboundPath, "c:\\fe\\tmpout\\");
    EXPECT_EQ(header.tempInboundPath, "c:\\fe\\tmpin\\");
    EXPECT_EQ(header.sysopName, "Jane Sysop");
    EXPECT_EQ(header.carbons[0].kind, 1);
    EXPECT_EQ(header.carbons[0].text, "Jane");
    EXPECT_EQ(header.carbons[0].areaNumber, 7);
    // An entry left untouched between two filled ones must stay empty.
    EXPECT_EQ(header.carbons[5].kind, 0);
    EXPECT_EQ(header.carbons[9].kind, 4);
    EXPECT_EQ(header.carbons[9].text, "MSGID");
    EXPECT_EQ(header.carbons[9].areaNumber, 0xBEEF);
    EXPECT_EQ(header.forwardRequestCount, 3);
    EXPECT_EQ(header.groupDefaultCount, 4);
    EXPECT_EQ(header.akaCount, 5);
    EXPECT_EQ(header.areaRecordSize, 0x1234);
    EXPECT_EQ(header.groupDefaultRecordSize, 0x0102);
    EXPECT_EQ(header.nodeRecordSize, 0x0304);
    EXPECT_EQ(header.blockAreaSize, 0u);
}

// The bytes are written here by hand, not by the fixture's encoder.
TEST(ReadFastEchoConfig, DecodesIntegersLittleEndianAndLimitsSigned) {
    FastEchoFixture fixture;
    fixture.areas.push_back(FixtureArea{});
    std::string bytes = fixture.build();
    // The single area record is the last thing in the file, so its start is counted back from the
    // end.
    const std::size_t area = bytes.size() - fixture.areaRecordSize;
    // Bytes 32 and 33 of the first carbon entry hold its area number; 01 02 must read as 0x0201,
    // not 0x0102.
    bytes[1788 + 32] = '\x01';
    bytes[1788 + 33] = '\x02';
    bytes[area + 54] = '\x34';
    bytes[area + 55] = '\x12';
    // FF FF is -1 and, two bytes further on, 00 80 is 0x8000, the lowest 16-bit value. Read as
    // unsigned they would be 65535 and 32768.
    bytes[area + 76] = '\xFF';
    bytes[area + 77] = '\xFF';
    bytes[area + 78] = '\x00';
    bytes[area + 79] = '\x80';
    const FastEchoReadResult result = readBytes(bytes);
    ASSERT_EQ(result.status, FastEchoReadStatus::read);
    EXPECT_EQ(result.config->header.carbons[0].areaNumber, 0x0201);
    EXPECT_EQ(result.config->areas[0].areaNumber, 0x1234);
    EXPECT_EQ(result.config->areas[0].purgeDays, -1);
    EXPECT_EQ(result.config->areas[0].maxMessages, -32768);
}

// Each text fills its field to the last byte, so that the width alone can end it.
TEST(ReadFastEchoConfig, EndsATextWithoutNulAtItsWidth) {
    FastEchoFixture fixture;
    fixture.sysopName = std::string(496, 's');
    // The area number right behind the text has no zero byte, so a text read too far would come
    // out longer than 31 characters.
    fixture.carbons[0] = {1, std::string(31, 'c'), 0xFFFF};
    FixtureNode node;
    // The two passwords are neighbours in the record, at bytes 27 and 36. Reading past the first
    // one would run straight into the digits of the second.
    node.packetPassword = "ABCDEFGHI";
    node.areafixPassword = "123456789";
    node.name = std::string(36, 'n');
    node.areas = {0};  // a set bit right behind the name
    fixture.nodes.push_back(node);
    FixtureArea area;
    area.name = std::string(54, 'a');
    // Two non-zero bytes directly behind the 54 of the name, to expose a read beyond its width.
    area.areaNumber = 0x4141;
    // Fills all that the record has after byte 82, so here the record's end is the limit.
    area.path = std::string(fixture.areaRecordSize - 82, 'p');
    fixture.areas.push_back(area);
    const auto config = readFixture(fixture);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->header.sysopName, std::string(496, 's'));
    EXPECT_EQ(config->header.carbons[0].text, std::string(31, 'c'));
    EXPECT_EQ(config->nodes[0].packetPassword, "ABCDEFGHI");
    EXPECT_EQ(config->nodes[0].areafixPassword, "123456789");
    EXPECT_EQ(config->nodes[0].name, std::string(36, 'n'));
    EXPECT_EQ(config->areas[0].name, std::string(54, 'a'));
    EXPECT_EQ(config->areas[0].path, std::string(fixture.areaRecordSize - 82, 'p'));
}

TEST(ReadFastEchoConfig, NoBlockAreaLeavesEveryBlockAbsent) {
    FastEchoFixture fixture;
    // The header announces entries, yet there is no block to hold them: absence is decided by the
    // blocks, not by these counts.
    fixture.groupDefaultCount = 2;
    fixture.akaCount = 2;
    fixture.nodes.push_back(nodeAt({2, 3, 4, 5}));
    const auto config = readFixture(fixture);
    ASSERT_TRUE(config);
    // Group defaults are a plain list, so a missing block shows as an empty one; the other three
    // are optional and show as having no value.
    EXPECT_TRUE(config->groupDefaults.empty());
    EXPECT_FALSE(config->akas);
    EXPECT_FALSE(config->forwardRequests);
    EXPECT_FALSE(config->packers);
    ASSERT_EQ(config->nodes.size(), 1u);
    // With no block area the node records begin right behind the header.
    EXPECT_EQ(config->nodes[0].address.zone, 2);
    EXPECT_EQ(config->nodes[0].address.point, 5);
}

TEST(ReadFastEchoConfig, PassesOverBlocksOfOtherTypesAndTakesTheLastOfEachType) {
    FastEchoFixture fixture;
    // The count applies to each group-defaults block by itself, so both blocks below give one
    // record.
    fixture.groupDefaultCount = 1;
    // The types that are passed over include one with data and one of length 0. If the walk missed
    // the end of either, the blocks behind it would not be recognised.
    fixture.blocks = {
        testing::akaBlock({{1, 1, 1, 0}}),
        FixtureBlock{8, std::string(17, '\x07'), std::nullopt},
        testing::akaBlock({{2, 2, 2, 0}, {3, 3, 3, 0}}),
        testing::packerBlock({"ZIP"}),
        FixtureBlock{12, "", std::nullopt},
        testing::packerBlock({"ARJ", "RAR"}),
        testing::forwardRequestBlock({{0, "first.lst"}}),
        testing::forwardRequestBlock({{1, "second.lst"}}),
        testing::groupDefaultBlock({groupDefaultOf(1)}),
        testing::groupDefaultBlock({groupDefaultOf(2)}),
    };
    const auto config = readFixture(fixture);
    ASSERT_TRUE(config);
    ASSERT_TRUE(config->akas);
    // Zone 1 of the first AKA block is gone: a later block replaces the list and does not extend
    // it.
    EXPECT_EQ(zones(*config->akas), (std::vector<std::uint16_t>{2, 3}));
    ASSERT_TRUE(config->packers);
    ASSERT_EQ(config->packers->size(), 2u);
    EXPECT_EQ((*config->packers)[1].name, "RAR");
    ASSERT_TRUE(config->forwardRequests);
    ASSERT_EQ(config->forwardRequests->size(), 1u);
    EXPECT_EQ((*config->forwardRequests)[0].nodeIndex, 1);
    EXPECT_EQ((*config->forwardRequests)[0].requestFile, "second.lst");
    // Would be 2 if the records of the first block were not cleared before the second is read.
    ASSERT_EQ(config->groupDefaults.size(), 1u);
    EXPECT_EQ(config->groupDefaults[0].group, 2);
}

TEST(ReadFastEchoConfig, ReadsGroupDefaultFields) {
    FastEchoFixture fixture;
    fixture.groupDefaultCount = 2;
    // The values stand in the order group, read level, write level, purge days, messages, second
    // purge days. The negative one checks that the limits are decoded as signed.
    fixture.blocks = {testing::groupDefaultBlock({{3, 10, 20, -5, 300, 0}, {27, 0, 0, 0, 0, 45}})};
    const auto config = readFixture(fixture);
    ASSERT_TRUE(config);
    ASSERT_EQ(config->groupDefaults.size(), 2u);
    const FastEchoGroupDefault& first = config->groupDefaults[0];
    EXPECT_EQ(first.group, 3);
    EXPECT_EQ(first.readLevel, 10);
    EXPECT_EQ(first.writeLevel, 20);
    EXPECT_EQ(first.purgeDays, -5);
    EXPECT_EQ(first.maxMessages, 300);
    EXPECT_EQ(config->groupDefaults[1].group, 27);
    EXPECT_EQ(config->groupDefaults[1].secondPurgeDays, 45);
}

// The records the header counts are read only as far as the block holds them, and the walk
// goes on at the block's announced end whatever the count.
TEST(ReadFastEchoConfig, ReadsGroupDefaultsOnlyWithinTheirBlock) {
    FastEchoFixture fixture;
    // One more than the block holds, so the block's length must set the limit; the AKA block
    // behind it proves that the third record was not taken from there.
    fixture.groupDefaultCount = 3;
    FixtureBlock shortBlock = testing::groupDefaultBlock({groupDefaultOf(1), groupDefaultOf(2)});
    // Copied before any blocks are set, so both cases start from the same fixture.
    FastEchoFixture longFixture = fixture;
    fixture.blocks = {shortBlock, testing::akaBlock({{5, 5, 5, 0}})};
    const auto shortConfig = readFixture(fixture);
    ASSERT_TRUE(shortConfig);
    EXPECT_EQ(shortConfig->groupDefaults.size(), 2u);
    ASSERT_TRUE(shortConfig->akas);
    EXPECT_EQ(zones(*shortConfig->akas), std::vector<std::uint16_t>{5});

    // The opposite case: one record wanted, two present. The second stays unread, and without the
    // move to the block's end its bytes would be taken for the next block header.
    longFixture.groupDefaultCount = 1;
    longFixture.blocks = {shortBlock, testing::akaBlock({{6, 6, 6, 0}})};
    const auto longConfig = readFixture(longFixture);
    ASSERT_TRUE(longConfig);
    EXPECT_EQ(longConfig->groupDefaults.size(), 1u);
    ASSERT_TRUE(longConfig->akas);
    EXPECT_EQ(zones(*longConfig->akas), std::vector<std::uint16_t>{6});
}

TEST(ReadFastEchoConfig, StartsTheNodeRecordsAtTheAnnouncedEndOfTheBlockArea) {
    FastEchoFixture fixture;
    // The first block announces 2 of its 10 bytes; the walk then takes bytes 2 to 7 for a block
    // of 256 bytes, far past the block area, and the nodes still start where the header says.
    fixture.blocks = {FixtureBlock{8, std::string("\0\0\x09\0\0\x01\0\0\0\0", 10), 2}};
    // Six bytes of header and the ten of data. The walk counts 8 bytes for the first block and 262
    // for the second, 270 in all, and the reader must then come back to 4644 + 16 for the nodes.
    fixture.blockAreaSize = 16;
    fixture.nodes.push_back(nodeAt({9, 8, 7, 6}));
    const auto config = readFixture(fixture);
    ASSERT_TRUE(config);
    ASSERT_EQ(config->nodes.size(), 1u);
    EXPECT_EQ(config->nodes[0].address.zone, 9);
}

TEST(ReadFastEchoConfig, KeepsNodeRecordsWholeAndFindsTheAreasBehindThem) {
    FastEchoFixture fixture;
    // Both sizes are above their minimum, so the steps from record to record have to follow the
    // header and not the fields that are decoded.
    fixture.nodeRecordSize = 300;
    fixture.areaRecordSize = 90;
    FixtureNode first;
    first.address = {1, 2, 3, 4};
    first.akaIndex = 1;
    first.group = 26;
    first.nodeFlags = 65;
    first.mailFlags = 6;
    first.packerBits = 0x1E;
    first.level = 0xABCD;
    first.accessGroups = {0x80, 0x01, 0x00, 0xFF};
    first.name = "Uplink";
    // Area 1600 is the top bit of byte 200 of the area bits. Of the 205 bytes in this record, the
    // first 200 are handled as whole words, so the link also tests the padded tail.
    first.areas = {1600};
    fixture.nodes = {first, nodeAt({5, 6, 7, 0})};
    FixtureArea area;
    area.name = "FIDO.TEST";
    area.areaNumber = 1600;
    area.readLevel = 11;
    area.writeLevel = 12;
    area.akaIndex = 2;
    area.group = 4;
    area.typeBits = 0x23;
    area.optionFlags = {0x22, 0x05};
    area.secondPurgeDays = 30;
    area.path = "c:\\msg\\test";
    fixture.areas = {area};
    const auto config = readFixture(fixture);
    ASSERT_TRUE(config);
    ASSERT_EQ(config->nodes.size(), 2u);
    const FastEchoNode& node = config->nodes[0];
    // (300 - 95) * 8 = 1640 area numbers, so 1639 is the last one held and 1640 the first one not.
    EXPECT_TRUE(config->areaLinks.holds(areaNumbersInNodeRecord(300) - 1));
    EXPECT_FALSE(config->areaLinks.holds(areaNumbersInNodeRecord(300)));
    EXPECT_EQ(node.address.net, 2);
    EXPECT_EQ(node.address.node, 3);
    EXPECT_EQ(node.akaIndex, 1);
    EXPECT_EQ(node.group, 26);
    EXPECT_EQ(node.nodeFlags, 65);
    EXPECT_EQ(node.mailFlags, 6);
    EXPECT_EQ(node.packerBits, 0x1E);
    EXPECT_EQ(node.level, 0xABCD);
    EXPECT_EQ(node.accessGroups, (std::array<std::uint8_t, 4>{0x80, 0x01, 0x00, 0xFF}));
    EXPECT_EQ(node.name, "Uplink");
    EXPECT_TRUE(config->areaLinks.linked(1600, 0));
    // The second node has no bits set, so a link here would mean that the bits were credited to
    // the wrong record.
    EXPECT_FALSE(config->areaLinks.linked(1600, 1));
    // Found 300 bytes after the first node; a wrong step would give other numbers.
    EXPECT_EQ(config->nodes[1].address.zone, 5);
    ASSERT_EQ(config->areas.size(), 1u);
    const FastEchoArea& read = config->areas[0];
    EXPECT_EQ(read.name, "FIDO.TEST");
    EXPECT_EQ(read.areaNumber, 1600);
    EXPECT_EQ(read.readLevel, 11);
    EXPECT_EQ(read.writeLevel, 12);
    EXPECT_EQ(read.akaIndex, 2);
    EXPECT_EQ(read.group, 4);
    EXPECT_EQ(read.typeBits, 0x23);
    EXPECT_EQ(read.optionFlags, (std::array<std::uint8_t, 2>{0x22, 0x05}));
    EXPECT_EQ(read.secondPurgeDays, 30);
    EXPECT_EQ(read.path, "c:\\msg\\t");  // the record ends after 8 bytes of path
}

TEST(ReadFastEchoConfig, TakesTheFirstByteOfAnAkaAloneForItsPresence) {
    FastEchoFixture fixture;
    // Zone 256 is stored as the bytes 0, 1: its first byte is 0 although the zone is not. The
    // reader keeps both entries and leaves it to its user to judge by firstByte.
    fixture.blocks = {testing::akaBlock({{256, 1, 1, 0}, {2, 0, 0, 0}})};
    const auto config = readFixture(fixture);
    ASSERT_TRUE(config);
    ASSERT_TRUE(config->akas);
    ASSERT_EQ(config->akas->size(), 2u);
    EXPECT_EQ((*config->akas)[0].address.zone, 256);
    EXPECT_EQ((*config->akas)[0].firstByte, 0);
    EXPECT_EQ((*config->akas)[1].firstByte, 2);
}

TEST(ReadFastEchoConfig, RejectsAnotherRevisionFromTheHeaderAlone) {
    // 0x0600 is revision 6 with its bytes swapped, which must not pass as 6.
    for (const std::uint16_t revision : {0, 5, 7, 0x0600}) {
        FastEchoFixture fixture;
        fixture.formatRevision = revision;
        // If the records were read before the revision was judged, the status would be truncated
        // instead.
        fixture.nodeCount = 100;  // records the file does not hold
        EXPECT_EQ(readBytes(fixture.build()).status, FastEchoReadStatus::wrongRevision) << revision;
        // Two bytes are enough to see the revision, so even this stump is reported as another
        // revision and not as a short file.
        EXPECT_EQ(readBytes(fixture.build().substr(0, 2)).status,
                  FastEchoReadStatus::wrongRevision);
    }
}

TEST(ReadFastEchoConfig, FailsWhenTheFileEndsBeforeWhatTheHeaderAnnounces) {
    FastEchoFixture fixture;
    fixture.blocks = {testing::akaBlock({{1, 2, 3, 0}})};
    fixture.nodes = {FixtureNode{}};
    fixture.areas = {FixtureArea{}};
    const std::string whole = fixture.build();
    // The header, one block header and one AKA entry: 4692, where the node record starts.
    const std::size_t blocksEnd = 4644 + 6 + 42;
    // The cuts fall before the revision is complete, one byte short of the header, right behind
    // it, inside and right behind the block header, around the end of the block's data, within the
    // records, and one byte short of the whole.
    const std::size_t cuts[] = {0,
                                1,
                                4643,
                                4644,
                                4649,
                                4650,
                                blocksEnd - 1,
                                blocksEnd,
                                blocksEnd + 127,
                                blocksEnd + 128,
                                whole.size() - 1};
    for (const std::size_t cut : cuts) {
        EXPECT_EQ(readBytes(whole.substr(0, cut)).status, FastEchoReadStatus::truncated) << cut;
    }
    // The uncut file reads well, so the failures above come from the cuts alone. Bytes behind the
    // last area record are not looked at.
    EXPECT_EQ(readBytes(whole).status, FastEchoReadStatus::read);
    EXPECT_EQ(readBytes(whole + "trailing bytes").status, FastEchoReadStatus::read);
}

TEST(ReadFastEchoConfig, FailsWhenASkippedBlockOrTheBlockAreaRunsPastTheEnd) {
    FastEchoFixture beyondEnd;
    // A type that is skipped, announcing 100 bytes where the block has none. No data is read for
    // it, so the shortfall has to be noticed by other means than a short block.
    beyondEnd.blocks = {FixtureBlock{8, "", 100}};
    // 6 + 100, so the walk ends exactly at the end of the block area and leaves the finding to the
    // check of that end.
    beyondEnd.blockAreaSize = 106;
    EXPECT_EQ(readBytes(beyondEnd.build()).status, FastEchoReadStatus::truncated);

    FastEchoFixture areaBeyondEnd;
    areaBeyondEnd.blockAreaSize = 10;
    // The six zero bytes make a complete header of an empty block of type 0. Four bytes of the
    // block area remain, and the next header cannot be read.
    EXPECT_EQ(readBytes(areaBeyondEnd.build() + std::string(6, '\0')).status,
              FastEchoReadStatus::truncated);
}

TEST(ReadFastEchoConfig, RejectsRecordSizesTooSmallForTheirFields) {
    FastEchoFixture node;
    node.nodes = {FixtureNode{}};
    // One byte less than the fields need, then exactly enough. At 95 the record has no area bits
    // at all, which is allowed.
    node.nodeRecordSize = 94;
    EXPECT_EQ(readBytes(node.build()).status, FastEchoReadStatus::badRecordSize);
    node.nodeRecordSize = 95;
    EXPECT_EQ(readBytes(node.build()).status, FastEchoReadStatus::read);

    FastEchoFixture area;
    area.areas = {FixtureArea{}};
    area.areaRecordSize = 81;
    EXPECT_EQ(readBytes(area.build()).status, FastEchoReadStatus::badRecordSize);
    area.areaRecordSize = 82;
    EXPECT_EQ(readBytes(area.build()).status, FastEchoReadStatus::read);

    FastEchoFixture groupDefault;
    groupDefault.groupDefaultCount = 1;
    groupDefault.groupDefaultRecordSize = 97;
    // The size of these records is checked when a block of their type is met and the count is not
    // 0, so the case needs both.
    groupDefault.blocks = {testing::groupDefaultBlock({groupDefaultOf(1)})};
    EXPECT_EQ(readBytes(groupDefault.build()).status, FastEchoReadStatus::badRecordSize);

    // Sizes of 0 are accepted where there are no records to read with them.
    FastEchoFixture unused;
    unused.nodeRecordSize = 0;
    unused.areaRecordSize = 0;
    unused.groupDefaultRecordSize = 0;
    EXPECT_EQ(readBytes(unused.build()).status, FastEchoReadStatus::read);
}

// Sizes from the header are checked against what the file holds, not allocated up front.
TEST(ReadFastEchoConfig, FailsOnHugeAnnouncementsAfterReadingWhatIsThere) {
    FastEchoFixture records;
    // The node records alone would take 65535 * 65535 bytes, about 4 GiB; the read must end at the
    // 1000 bytes that follow the header.
    records.nodeCount = 65535;
    records.areaCount = 65535;
    records.nodeRecordSize = 65535;
    records.areaRecordSize = 65535;
    EXPECT_EQ(readBytes(records.build() + std::string(1000, '\0')).status,
              FastEchoReadStatus::truncated);

    FastEchoFixture blockArea;
    blockArea.blockAreaSize = 0xFFFFFFFF;
    // An AKA block is read rather than skipped, so this asks for nearly 4 GiB in memory. The first
    // chunk already comes back short, with 42 bytes.
    blockArea.blocks = {FixtureBlock{7, std::string(42, '\0'), 0xFFFFFFF0}};
    EXPECT_EQ(readBytes(blockArea.build()).status, FastEchoReadStatus::truncated);
}

TEST(AreaLinks, ReadsTheMostSignificantBitFirst) {
    const std::uint8_t bits[] = {0x80, 0x01};
    // 97 - 95 leaves two bytes, which makes 16 area numbers, 0 to 15.
    AreaLinksBuilder builder(areaNumbersInNodeRecord(97), 1);
    builder.linkRecord(0, bits, sizeof bits);
    const AreaLinks links = std::move(builder).build();
    // 0x80 in the first byte is area 0 and 0x01 in the second is area 15; counting from the low
    // bit would give 7 and 8 instead.
    EXPECT_TRUE(links.linked(0, 0));
    for (std::uint16_t area = 1; area < 15; ++area) {
        EXPECT_FALSE(links.linked(area, 0)) << area;
    }
    EXPECT_TRUE(links.linked(15, 0));
    // Area numbers beyond the bits may be asked about and are simply not linked.
    EXPECT_FALSE(links.linked(16, 0));
    EXPECT_FALSE(links.linked(65535, 0));
    EXPECT_TRUE(links.holds(15));
    EXPECT_FALSE(links.holds(16));
}

TEST(AreaLinks, HoldsTheSixteenBitAreaNumbersOfAnyRecordSize) {
    EXPECT_EQ(areaNumbersInNodeRecord(95), 0u);
    EXPECT_EQ(areaNumbersInNodeRecord(96), 8u);
    // 8192 bytes hold exactly the 65536 numbers that fit in 16 bits; longer records add none.
    EXPECT_EQ(areaNumbersInNodeRecord(95 + 8192), 65536u);
    EXPECT_EQ(areaNumbersInNodeRecord(65535), 65536u);
    // All bits are set in 65440 bytes, far more than the 8192 that count. Bits beyond those have
    // no area number and must be left out.
    const std::vector<std::uint8_t> bits(65535 - 95, 0xFF);
    AreaLinksBuilder builder(areaNumbersInNodeRecord(65535), 1);
    builder.linkRecord(0, bits.data(), bits.size());
    const AreaLinks links = std::move(builder).build();
    EXPECT_TRUE(links.holds(65535));
    EXPECT_TRUE(links.linked(65535, 0));
}

// A few links are listed, more become a row of bits: either way the nodes come in node order,
// once each.
TEST(AreaLinks, GivesTheLinkedNodesOfAnAreaInNodeOrder) {
    // With 3 nodes a row of bits takes 8 bytes, as much as the 4 links made below, so they stay a
    // list. With 200 and 65535 nodes the links outgrow the 32 and 8192 bytes of a row and become
    // bits.
    for (const std::size_t nodes : {3u, 200u, 65535u}) {
        // Area numbers 0 to 15, so 16 is the first one that the builder must turn away.
        AreaLinksBuilder builder(16, nodes);
        std::vector<std::uint16_t> expected;
        for (std::size_t node = 0; node < nodes; node += 2) {
            builder.link(9, static_cast<std::uint16_t>(node));
            expected.push_back(static_cast<std::uint16_t>(node));
        }
        builder.link(9, 1);   // out of order, as a hand-made table may link
        builder.link(9, 0);   // twice
        builder.link(16, 0);  // beyond the records' bits
        // Node 1 belongs between 0 and 2, although it was linked last; the second link to node 0
        // adds nothing.
        expected.insert(expected.begin() + 1, 1);
        const AreaLinks links = std::move(builder).build();
        std::vector<std::uint16_t> visited;
        links.forEachNode(9, [&](std::uint16_t node) { visited.push_back(node); });
        EXPECT_EQ(visited, expected) << nodes;
        EXPECT_TRUE(links.linked(9, 1)) << nodes;
        EXPECT_FALSE(links.linked(9, 3)) << nodes;
        // Area 8 lies next to the linked one and has a row without links: a wrong cut between the
        // areas' ranges would show here.
        EXPECT_FALSE(links.linked(8, 0)) << nodes;
        EXPECT_FALSE(links.linked(16, 0)) << nodes;
        EXPECT_FALSE(links.holds(16)) << nodes;
    }
}

}  // namespace
}  // namespace lantern
