/*
 * Turns plain structs into the bytes of a binary configuration, so that a test states just the
 * fields it cares about. FastEchoFixture holds the values, and build() joins the header, the typed
 * blocks, the node records and the area records, in that order. The block functions pack lists
 * into fixed-size records, and the put helpers overwrite bytes of a zero-filled string without
 * changing its size. Counts and sizes can be set apart from the real contents, which is how a
 * contradictory file is made.
 */
#pragma once

// Test support: writes a FastEcho 1.46 configuration file from field values, byte by byte and
// little-endian, so that tests need no sample file.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lantern::testing {

struct FixtureAddress {
    std::uint16_t zone = 0;
    std::uint16_t net = 0;
    std::uint16_t node = 0;
    std::uint16_t point = 0;
};

// One carbon-copy slot of the header. Kind 0 marks an unused slot, which the converter skips.
struct FixtureCarbon {
    std::uint8_t kind = 0;
    std::string text;
    std::uint16_t areaNumber = 0;
};

// The purge ages and the message count are signed here and stored as their 16-bit two's complement
// pattern, so -1 becomes FF FF.
struct FixtureGroupDefault {
    std::uint8_t group = 0;
    std::uint16_t readLevel = 0;
    std::uint16_t writeLevel = 0;
    std::int16_t purgeDays = 0;
    std::int16_t maxMessages = 0;
    std::int16_t secondPurgeDays = 0;
};

struct FixtureForwardRequest {
    std::uint16_t nodeIndex = 0;
    std::string requestFile;
};

struct FixtureNode {
    FixtureAddress address;
    std::uint8_t akaIndex = 0;
    std::uint8_t group = 0;
    std::uint8_t nodeFlags = 0;
    std::uint8_t mailFlags = 0;
    // The packer number sits in bits 1 to 4: 15 << 1 is 30, and the converter's 30 >> 1 & 15 gives
    // back 15.
    std::uint8_t packerBits = 15 << 1;  // no packer
    std::string packetPassword;
    std::string areafixPassword;
    std::uint16_t level = 0;
    // A clear bit puts a group into the converter's AccessGrp text, so this all-zero default lists
    // all 32 groups.
    std::array<std::uint8_t, 4> accessGroups{};
    std::string name;
    std::vector<std::uint16_t> areas;  // the area numbers whose bits are set
};

struct FixtureArea {
    std::string name;
    std::uint16_t areaNumber = 0;
    std::uint16_t readLevel = 0;
    std::uint16_t writeLevel = 0;
    std::uint8_t akaIndex = 0;
    std::uint8_t group = 0;
    // The low four bits hold the message base and the high four the kind of area: 0x13 would be a
    // netmail area in Jam.
    std::uint8_t typeBits = 0x01;  // an echomail area in *.msg
    std::array<std::uint8_t, 2> optionFlags{};
    std::int16_t purgeDays = 0;
    std::int16_t maxMessages = 0;
    std::int16_t secondPurgeDays = 0;
    std::string path;
};

struct FixtureBlock {
    std::uint16_t type = 0;
    std::string data;
    std::optional<std::uint32_t>
        length;  // what the block header announces; the data's size if unset
};

namespace fixture_bytes {

// The offset must lie below bytes.size(), as operator[] neither checks it nor grows the string.
inline void put8(std::string& bytes, std::size_t offset, std::uint8_t value) {
    bytes[offset] = static_cast<char>(value);
}

inline void put16(std::string& bytes, std::size_t offset, std::uint16_t value) {
    put8(bytes, offset, static_cast<std::uint8_t>(value & 0xFF));
    put8(bytes, offset + 1, static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first, and within it the low byte: 0x00012345 is stored as 45 23 01 00.
inline void put32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    put16(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// At most width bytes; a shorter text is followed by the NUL already there.
inline void putText(std::string& bytes, std::size_t offset, std::size_t width,
                    const std::string& text) {
    // As many bytes are taken out as are put in, so the string keeps its size and later offsets
    // stay right. A text of width bytes or more fills the field and leaves no NUL in it.
    bytes.replace(offset, std::min(width, text.size()), text.substr(0, width));
}

inline void putAddress(std::string& bytes, std::size_t offset, const FixtureAddress& address) {
    put16(bytes, offset, address.zone);
    put16(bytes, offset + 2, address.net);
    put16(bytes, offset + 4, address.node);
    put16(bytes, offset + 6, address.point);
}

}  // namespace fixture_bytes

inline FixtureBlock akaBlock(const std::vector<FixtureAddress>& akas) {
    // A record is 42 bytes with the address in the first eight and zeros after it, so the second
    // AKA starts at byte 42. An empty list gives an empty block.
    std::string data(akas.size() * 42, '\0');
    for (std::size_t i = 0; i < akas.size(); ++i) {
        fixture_bytes::putAddress(data, i * 42, akas[i]);
    }
    return FixtureBlock{7, data, std::nullopt};
}

inline FixtureBlock forwardRequestBlock(const std::vector<FixtureForwardRequest>& requests) {
    std::string data(requests.size() * 160, '\0');
    for (std::size_t i = 0; i < requests.size(); ++i) {
        fixture_bytes::put16(data, i * 160, requests[i].nodeIndex);
        // Bytes 2 and 3 stay zero. The text may run to the end of the record, as 4 + 156 = 160.
        fixture_bytes::putText(data, i * 160 + 4, 156, requests[i].requestFile);
    }
    return FixtureBlock{13, data, std::nullopt};
}

inline FixtureBlock packerBlock(const std::vector<std::string>& names) {
    std::string data(names.size() * 74, '\0');
    for (std::size_t i = 0; i < names.size(); ++i) {
        fixture_bytes::putText(data, i * 74, 74, names[i]);
    }
    return FixtureBlock{4106, data, std::nullopt};
}

// Records of recordSize bytes, which must match the fixture's groupDefaultRecordSize.
inline FixtureBlock groupDefaultBlock(const std::vector<FixtureGroupDefault>& records,
                                      std::size_t recordSize = 104) {
    // recordSize must be at least 98, as the last value written takes bytes 96 and 97 of its
    // record.
    std::string data(records.size() * recordSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t at = i * recordSize;
        fixture_bytes::put8(data, at, records[i].group);
        fixture_bytes::put16(data, at + 72, records[i].readLevel);
        fixture_bytes::put16(data, at + 74, records[i].writeLevel);
        fixture_bytes::put16(data, at + 92, static_cast<std::uint16_t>(records[i].purgeDays));
        fixture_bytes::put16(data, at + 94, static_cast<std::uint16_t>(records[i].maxMessages));
        fixture_bytes::put16(data, at + 96, static_cast<std::uint16_t>(records[i].secondPurgeDays));
    }
    return FixtureBlock{6, data, std::nullopt};
}

// The node count, the area count and the block area's size follow the vectors unless a test
// overrides them. The counts of forward requests, group defaults and AKAs are written as they
// stand, so a test that adds such a block sets its count too.
struct FastEchoFixture {
    std::uint16_t formatRevision = 6;
    std::uint8_t globalFlags = 0;
    std::string netmailPath;
    std::string protInboundPath;
    std::string outboundPath;
    std::string inboundPath;
    std::array<FixtureCarbon, 10> carbons{};
    std::string tempOutboundPath;
    std::uint8_t forwardRequestCount = 0;
    std::uint8_t groupDefaultCount = 0;
    std::uint8_t akaCount = 0;
    std::string sysopName;
    std::string tempInboundPath;
    std::uint16_t areaRecordSize = 160;
    std::uint16_t groupDefaultRecordSize = 104;
    std::uint16_t nodeRecordSize = 128;
    std::vector<FixtureBlock> blocks;
    std::vector<FixtureNode> nodes;
    std::vector<FixtureArea> areas;
    // What the header announces; by default what the fixture holds.
    std::optional<std::uint16_t> nodeCount;
    std::optional<std::uint16_t> areaCount;
    std::optional<std::uint32_t> blockAreaSize;

    std::string header() const {
        using namespace fixture_bytes;
        // Bytes not written below stay zero. The last field, four bytes at 4640, ends exactly at
        // 4644.
        std::string bytes(4644, '\0');
        put16(bytes, 0, formatRevision);
        put8(bytes, 2, globalFlags);
        put16(bytes, 6, nodeCount.value_or(static_cast<std::uint16_t>(nodes.size())));
        put16(bytes, 8, areaCount.value_or(static_cast<std::uint16_t>(areas.size())));
        // A path's width reaches to the next field written here: 12 + 112 = 124, 124 + 56 = 180,
        // 180 + 560 = 740.
        putText(bytes, 12, 112, netmailPath);
        putText(bytes, 124, 56, protInboundPath);
        putText(bytes, 180, 560, outboundPath);
        putText(bytes, 740, 1048, inboundPath);
        for (std::size_t i = 0; i < carbons.size(); ++i) {
            // A slot is 34 bytes: one for the kind, 31 for the text and two for the area number.
            // Ten slots from 1788 end at 2128.
            put8(bytes, 1788 + i * 34, carbons[i].kind);
            putText(bytes, 1788 + i * 34 + 1, 31, carbons[i].text);
            put16(bytes, 1788 + i * 34 + 32, carbons[i].areaNumber);
        }
        putText(bytes, 2608, 622, tempOutboundPath);
        put8(bytes, 3230, forwardRequestCount);
        put8(bytes, 3231, groupDefaultCount);
        put8(bytes, 3250, akaCount);
        putText(bytes, 3256, 496, sysopName);
        putText(bytes, 3752, 878, tempInboundPath);
        put16(bytes, 4630, areaRecordSize);
        put16(bytes, 4632, groupDefaultRecordSize);
        put16(bytes, 4638, nodeRecordSize);
        // The default counts six header bytes plus the real data for each block, whatever length a
        // block announces.
        put32(bytes, 4640, blockAreaSize.value_or(static_cast<std::uint32_t>(blockBytes().size())));
        return bytes;
    }

    std::string blockBytes() const {
        std::string bytes;
        for (const FixtureBlock& block : blocks) {
            std::string blockHeader(6, '\0');
            fixture_bytes::put16(blockHeader, 0, block.type);
            fixture_bytes::put32(
                blockHeader, 2,
                block.length.value_or(static_cast<std::uint32_t>(block.data.size())));
            bytes += blockHeader + block.data;
        }
        return bytes;
    }

    // The fixed fields take 95 bytes and the area bits the rest: a record of 128 bytes has 33
    // left, enough for area numbers 0 to 263.
    std::string nodeRecord(const FixtureNode& node) const {
        using namespace fixture_bytes;
        // Room for every field, cut to the announced size at the end.
        std::string bytes(std::max<std::size_t>(nodeRecordSize, 95), '\0');
        putAddress(bytes, 0, node.address);
        put8(bytes, 16, node.akaIndex);
        put8(bytes, 18, node.group);
        put8(bytes, 20, node.nodeFlags);
        put8(bytes, 21, node.mailFlags);
        put8(bytes, 22, node.packerBits);
        putText(bytes, 27, 9, node.packetPassword);
        putText(bytes, 36, 9, node.areafixPassword);
        put16(bytes, 45, node.level);
        for (std::size_t i = 0; i < node.accessGroups.size(); ++i) {
            put8(bytes, 47 + i, node.accessGroups[i]);
        }
        putText(bytes, 59, 36, node.name);
        for (std::uint16_t area : node.areas) {
            // The highest bit of a byte stands for its lowest area number. Area 10 gives byte 95 +
            // 1 = 96 and the mask 0x80 >> 2 = 0x20.
            const std::size_t at = 95 + area / 8;
            // An area number past the record has no bit to set and is dropped: with 128 bytes,
            // area 264 would need byte 128.
            if (at < bytes.size()) {
                bytes[at] = static_cast<char>(bytes[at] | 0x80 >> area % 8);
            }
        }
        bytes.resize(nodeRecordSize);
        return bytes;
    }

    std::string areaRecord(const FixtureArea& area) const {
        using namespace fixture_bytes;
        std::string bytes(std::max<std::size_t>(areaRecordSize, 82), '\0');
        putText(bytes, 0, 54, area.name);
        put16(bytes, 54, area.areaNumber);
        put16(bytes, 56, area.readLevel);
        put16(bytes, 58, area.writeLevel);
        put8(bytes, 60, area.akaIndex);
        put8(bytes, 61, area.group);
        put8(bytes, 62, area.typeBits);
        put8(bytes, 64, area.optionFlags[0]);
        put8(bytes, 65, area.optionFlags[1]);
        put16(bytes, 76, static_cast<std::uint16_t>(area.purgeDays));
        put16(bytes, 78, static_cast<std::uint16_t>(area.maxMessages));
        put16(bytes, 80, static_cast<std::uint16_t>(area.secondPurgeDays));
        // The path gets what is left, 160 - 82 = 78 bytes by default. With a record size of 82 or
        // less the width is 0, and replace() accepts a position at the very end of the string.
        putText(bytes, 82, bytes.size() - 82, area.path);
        bytes.resize(areaRecordSize);
        return bytes;
    }

    // The whole file.
    std::string build() const {
        // The node records start at 4644 plus the size of the block area, and the area records
        // follow the last node without padding.
        std::string bytes = header() + blockBytes();
        for (const FixtureNode& node : nodes) {
            bytes += nodeRecord(node);
        }
        for (const FixtureArea& area : areas) {
            bytes += areaRecord(area);
        }
        return bytes;
    }
};

// The smallest system the tests build on: the sysop Jane and the one address 2:240/1.
inline FastEchoFixture smallSystem() {
    FastEchoFixture fixture;
    fixture.sysopName = "Jane";
    // Set by hand along with the block below, since header() does not count the block's records.
    fixture.akaCount = 1;
    fixture.blocks = {akaBlock({{2, 240, 1, 0}})};
    return fixture;
}

// A header with every path, the sysop Jane Sysop and her carbon copy to area 7.
inline FastEchoFixture fullHeader() {
    FastEchoFixture fixture;
    fixture.globalFlags = 8;
    fixture.netmailPath = "c:\\fe\\netmail\\";
    fixture.protInboundPath = "c:\\fe\\prot\\";
    fixture.outboundPath = "c:\\fe\\out\\";
    fixture.inboundPath = "c:\\fe\\in\\";
    fixture.tempOutboundPath = "c:\\fe\\tmpout\\";
    fixture.tempInboundPath = "c:\\fe\\tmpin\\";
    fixture.sysopName = "Jane Sysop";
    // Kind 1 becomes CarbonFrom in the converted text. No area is added here, so a CarbonArea line
    // appears once a test adds an area numbered 7.
    fixture.carbons[0] = {1, "Jane", 7};
    return fixture;
}

}  // namespace lantern::testing
