// write_seeds DIRECTORY: writes the seed inputs of fastecho_fuzz and histsweep_fuzz into
// DIRECTORY/<target>/, built from the fixtures of the tools' tests. The results are kept in
// fuzz/corpus/; run this again when the fixtures change.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tools/fe2lantern/fastecho_fixture.h"
#include "tools/histsweep/dupe_fixture.h"

namespace {

using namespace lantern::testing;

// A small system: two addresses, two links with packers, forward requests and auto-creation,
// areas of every kind, base type and option, and carbon entries.
FastEchoFixture fullSystem() {
    FastEchoFixture fixture = fullHeader();
    fixture.carbons[1] = {5, "odd kind", 7};
    fixture.carbons[9] = {4, "MSGID", 8};
    // The three counts are set by hand and agree with the blocks pushed below: three addresses,
    // two forward requests, two group defaults. An entry added to one of those blocks needs its
    // count raised as well.
    fixture.akaCount = 3;
    fixture.forwardRequestCount = 2;
    fixture.groupDefaultCount = 2;
    fixture.blocks.push_back(akaBlock({{2, 5020, 1, 0}, {256, 1, 1, 0}, {2, 5020, 1, 7}}));
    // Stands between the address block and the forward requests, so a reader has to get past it to
    // reach the blocks that follow.
    fixture.blocks.push_back(FixtureBlock{8, "skipped", std::nullopt});
    fixture.blocks.push_back(forwardRequestBlock({{0, "C:\\FE\\AREAS.LST"}, {9, "none"}}));
    fixture.blocks.push_back(packerBlock({"ZIP", "ARJ"}));
    FixtureGroupDefault defaults;
    defaults.readLevel = 5;
    defaults.purgeDays = 0;
    defaults.secondPurgeDays = 30;
    defaults.maxMessages = -1;
    // A copy that differs in its group alone; 27 is also the group of the point below.
    FixtureGroupDefault other = defaults;
    other.group = 27;
    fixture.blocks.push_back(groupDefaultBlock({defaults, other}));

    FixtureNode uplink;
    uplink.address = {2, 5020, 10, 0};
    uplink.nodeFlags = 64 | 1;
    uplink.mailFlags = 4;
    uplink.packerBits = 1 << 1;
    uplink.packetPassword = "SECRET";
    uplink.areafixPassword = "secret";
    uplink.level = 100;
    uplink.accessGroups = {0x80, 0, 0, 0x01};
    uplink.name = "Uplink";
    // These are the numbers of areas set further down: 0 is NET2, 7 is FIDO.GER and 8 is PASS.
    // Renumbering an area there means changing the lists of both nodes.
    uplink.areas = {0, 7, 8};
    FixtureNode point;
    point.address = {2, 5020, 1, 7};
    point.akaIndex = 2;
    point.group = 27;
    point.mailFlags = 3;
    point.packetPassword = "pkt";
    point.areafixPassword = "fix";
    point.name = "Point";
    point.areas = {7};
    fixture.nodes = {uplink, point};

    // The pattern for the other four areas, which are copied from it and then altered. Whatever is
    // not set again carries over: purge days, message limit, levels, options and path are the same
    // in all five, and LOCAL and UNKNOWN also keep number 7.
    FixtureArea echo;
    echo.name = "FIDO.GER";
    echo.areaNumber = 7;
    echo.readLevel = 1;
    echo.writeLevel = 2;
    echo.typeBits = 0x02;
    echo.optionFlags = {2 | 32, 1 | 4};
    echo.purgeDays = 14;
    echo.maxMessages = 500;
    echo.path = "c:\\fe\\msg\\fidoger";
    FixtureArea passthrough = echo;
    passthrough.name = "PASS";
    passthrough.areaNumber = 8;
    passthrough.typeBits = 0x07;
    FixtureArea netmail = echo;
    netmail.name = "NET2";
    netmail.areaNumber = 0;
    netmail.typeBits = 0x13;
    FixtureArea local = echo;
    local.name = "LOCAL";
    local.typeBits = 0x21;
    local.group = 31;
    FixtureArea unknown = echo;
    unknown.name = "UNKNOWN";
    // Across the five areas both hex digits of typeBits change: 0x02, 0x07, 0x13, 0x21 and here
    // 0x34, so that the high digit takes each value from 0 to 3.
    unknown.typeBits = 0x34;
    fixture.areas = {echo, passthrough, netmail, local, unknown};
    return fixture;
}

// Pairs of file name and contents. Every variant of the full system starts from a fresh
// fullSystem(), so a field changed for one seed does not show up in another.
std::vector<std::pair<std::string, std::string>> fastEchoSeeds() {
    FastEchoFixture empty;
    FastEchoFixture wrongRevision;
    wrongRevision.formatRevision = 5;
    FastEchoFixture small = fullSystem();
    small.nodeRecordSize = 96;
    small.areaRecordSize = 90;
    FastEchoFixture overstated = fullSystem();
    // 65535 is the largest number that 16 bits hold, while the fixture has only two nodes and five
    // areas: a reader that trusts the counts runs out of input.
    overstated.nodeCount = 65535;
    overstated.areaCount = 65535;
    return {{"empty", empty.build()},
            {"wrong_revision", wrongRevision.build()},
            {"full_system", fullSystem().build()},
            {"small_records", small.build()},
            {"overstated_counts", overstated.build()}};
}

// The leading control bytes of a histsweep_fuzz input: options, the call to fail, the history
// period in days, the current time and the length of the index.
std::string histSweepInput(std::uint8_t options, std::int16_t days, std::uint32_t now,
                           const std::string& index, const std::string& data) {
    // The control bytes add up to 1 + 1 + 2 + 4 + 2 = 10, the controlSize of histsweep_fuzz, and
    // must keep its order. The second byte is 0, so no seed makes a file-system call fail. The
    // index length has only 16 bits, so an index must stay below 65536 bytes for the split between
    // index and data to come out right.
    return std::string(1, static_cast<char>(options)) + std::string(1, '\0') +
           fixtureWord16(static_cast<std::uint16_t>(days)) + fixtureWord32(now) +
           fixtureWord16(static_cast<std::uint32_t>(index.size())) + index + data;
}

FixtureEntry entryOf(std::uint32_t stamp, const std::string& body) {
    FixtureEntry entry;
    entry.stamp = stamp;
    entry.body = body;
    return entry;
}

std::vector<std::pair<std::string, std::string>> histSweepSeeds() {
    constexpr std::uint32_t now = 1000000;
    FixtureBase base;
    // Chosen around the fuzz target's test, now - stamp < days * 86400 in unsigned arithmetic.
    // With 7 days the limit is 604800: the ages 864000 and 604800 are too old, the latter by
    // exactly reaching the limit, and 86400 is young. The stamp 5 seconds ahead wraps round to an
    // age of 4294967291 and counts as old, so only "recent" stays.
    base.entries = {entryOf(now - 10 * 86400, "old body"), entryOf(now - 86400, "recent"),
                    entryOf(now + 5, "future"),
                    entryOf(now - 7 * 86400, std::string("\1a\1b\1c\1d", 8))};
    FixtureBase wide = base;
    wide.extraHeader = "more header";
    wide.entryHeaderSize = 16;
    // Only the first entry gets extra header bytes, so the entries of this base differ in their
    // headers.
    wide.entries[0].extraHeader = "xtra";
    FixtureBase empty;
    // Two offsets for a data file of four entries, so that index and data disagree.
    const std::string shortIndex = encodeOffsets({12, 32});
    // The period decides what the same base keeps. With 0 days no age is below the limit and
    // nothing stays. With -1 the limit wraps to 4294880896, so the three past entries are young
    // and only the future one is dropped. The options 2 | 4 of the last seed put both left-over
    // files in the way, which exempts it from the target's exact comparison.
    return {{"base", histSweepInput(0, 7, now, encodeIndex(base), encodeData(base))},
            {"dosfile", histSweepInput(1, 7, now, encodeIndex(base), encodeData(base))},
            {"wide_headers", histSweepInput(0, 3, now, encodeIndex(wide), encodeData(wide))},
            {"empty_base", histSweepInput(0, 7, now, encodeIndex(empty), encodeData(empty))},
            {"keep_nothing", histSweepInput(0, 0, now, encodeIndex(base), encodeData(base))},
            {"negative_period", histSweepInput(0, -1, now, encodeIndex(base), encodeData(base))},
            {"short_index", histSweepInput(0, 7, now, shortIndex, encodeData(base))},
            {"left_over", histSweepInput(2 | 4, 7, now, encodeIndex(base), encodeData(base))}};
}

bool writeSeeds(const std::string& directory,
                const std::vector<std::pair<std::string, std::string>>& seeds) {
    for (const auto& [name, bytes] : seeds) {
        const std::string path = directory + "/" + name;
        std::unique_ptr<lantern::platform::File> file =
            lantern::platform::hostFileSystem().open(path, lantern::platform::OpenMode::write);
        // The order matters: the null test guards the calls after it, and close comes last so that
        // an error in writing out buffered bytes is reported too. The first failure ends the whole
        // set, leaving the seeds already written in place.
        if (!file || !file->write(bytes) || !file->close()) {
            std::fprintf(stderr, "Could not write %s: %s\n", path.c_str(),
                         lantern::platform::lastErrorText().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Use - write_seeds DIRECTORY\n");
        return 1;
    }
    const std::string directory = argv[1];
    // The histsweep seeds are written only when all of the FastEcho ones were. Exit status 2 means
    // a file could not be written, 1 wrong usage.
    const bool written = writeSeeds(directory + "/fastecho_fuzz", fastEchoSeeds()) &&
                         writeSeeds(directory + "/histsweep_fuzz", histSweepSeeds());
    return written ? 0 : 2;
}
