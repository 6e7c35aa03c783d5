#pragma once

// Tests: duplicate-history bases described as values, encoded to a data file and its index, and
// decoded back from them. Written apart from the code under test, so that both encodings have
// to agree.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lantern::testing {

struct FixtureEntry {
    std::uint32_t stamp = 0;
    std::string body;
    std::string extraHeader;  // entry-header bytes after the first 12
    std::uint32_t recordCount = 1;
    std::string kindAndReserved = std::string("\4\0\0\0", 4);  // entry-header bytes 4 to 7

    bool operator==(const FixtureEntry&) const = default;
};

struct FixtureBase {
    std::string flags = std::string("\0\2", 2);  // file-header bytes 2 and 3
    std::string extraHeader;                     // file-header bytes after the first 12
    std::uint32_t entryHeaderSize = 12;
    std::optional<std::uint32_t> entryCount;  // the number of entries unless given
    std::vector<FixtureEntry> entries;

    bool operator==(const FixtureBase&) const = default;
};

inline FixtureEntry fixtureEntry(std::uint32_t stamp, std::string body,
                                 std::string extraHeader = "") {
    FixtureEntry result;
    result.stamp = stamp;
    result.body = std::move(body);
    result.extraHeader = std::move(extraHeader);
    return result;
}

inline std::string fixtureWord16(std::uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

inline std::string fixtureWord32(std::uint32_t value) {
    return fixtureWord16(value & 0xFFFF) + fixtureWord16(value >> 16);
}

inline std::uint32_t fixtureNumber(const std::string& bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
    }
    return value;
}

inline std::uint32_t fixtureHeaderSize(const FixtureBase& base) {
    return static_cast<std::uint32_t>(12 + base.extraHeader.size());
}

inline std::string fixtureEntryBytes(const FixtureBase& base, const FixtureEntry& entry) {
    std::string extra = entry.extraHeader;
    extra.resize(base.entryHeaderSize - 12, '\0');
    return fixtureWord32(entry.recordCount) + entry.kindAndReserved + fixtureWord32(entry.stamp) +
           extra + entry.body;
}

inline std::string encodeData(const FixtureBase& base) {
    const auto count = static_cast<std::uint32_t>(base.entries.size());
    std::string data = fixtureWord16(fixtureHeaderSize(base)) + base.flags +
                       fixtureWord32(base.entryHeaderSize) +
                       fixtureWord32(base.entryCount.value_or(count)) + base.extraHeader;
    for (const FixtureEntry& entry : base.entries) {
        data += fixtureEntryBytes(base, entry);
    }
    return data;
}

// The offsets of the entries, as the index lists them.
inline std::vector<std::uint32_t> entryOffsets(const FixtureBase& base) {
    std::vector<std::uint32_t> offsets;
    std::uint32_t position = fixtureHeaderSize(base);
    for (const FixtureEntry& entry : base.entries) {
        offsets.push_back(position);
        position += static_cast<std::uint32_t>(fixtureEntryBytes(base, entry).size());
    }
    return offsets;
}

inline std::string encodeOffsets(const std::vector<std::uint32_t>& offsets) {
    std::string index;
    for (std::uint32_t offset : offsets) {
        index += fixtureWord32(offset);
    }
    return index;
}

inline std::string encodeIndex(const FixtureBase& base) {
    return encodeOffsets(entryOffsets(base));
}

// The base that data and index hold together, when they agree: the index lists exactly
// entryCount entries, the first right after the header, each starting where the one before ends.
inline std::optional<FixtureBase> decodeBase(const std::string& data, const std::string& index) {
    if (data.size() < 12 || index.size() % 4 != 0) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = fixtureNumber(data, 0, 2);
    FixtureBase base;
    base.flags = data.substr(2, 2);
    base.entryHeaderSize = fixtureNumber(data, 4, 4);
    const std::uint32_t count = fixtureNumber(data, 8, 4);
    if (headerSize < 12 || headerSize > data.size() || base.entryHeaderSize < 12 ||
        count != index.size() / 4) {
        return std::nullopt;
    }
    base.extraHeader = data.substr(12, headerSize - 12);
    std::size_t position = headerSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t end = i + 1 < count ? fixtureNumber(index, 4 * (i + 1), 4) : data.size();
        if (fixtureNumber(index, 4 * i, 4) != position || end < position + base.entryHeaderSize ||
            end > data.size()) {
            return std::nullopt;
        }
        FixtureEntry entry;
        entry.recordCount = fixtureNumber(data, position, 4);
        entry.kindAndReserved = data.substr(position + 4, 4);
        entry.stamp = fixtureNumber(data, position + 8, 4);
        entry.extraHeader = data.substr(position + 12, base.entryHeaderSize - 12);
        entry.body =
            data.substr(position + base.entryHeaderSize, end - position - base.entryHeaderSize);
        base.entries.push_back(entry);
        position = end;
    }
    if (count == 0 && data.size() != headerSize) {
        return std::nullopt;
    }
    return base;
}

// The base with only the entries for which keep is true.
template <class Keep>
FixtureBase keptEntries(FixtureBase base, Keep keep) {
    std::vector<FixtureEntry> kept;
    for (const FixtureEntry& entry : base.entries) {
        if (keep(entry)) {
            kept.push_back(entry);
        }
    }
    base.entries = kept;
    base.entryCount.reset();
    return base;
}

}  // namespace lantern::testing
