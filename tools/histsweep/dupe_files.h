#pragma once

// The duplicate-history base of an echo area: a data file of time-stamped entries and an index
// of where each entry starts. The echomail processor adds entries; histsweep prunes them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "platform/file_system.h"

namespace lantern {

// Both headers hold at least a size field, two flag bytes and two 32-bit numbers.
inline constexpr std::size_t minimumHeaderSize = 12;
inline constexpr std::size_t minimumEntryHeaderSize = 12;

// Where the fields lie in the file header and in an entry header (little-endian).
inline constexpr std::size_t headerSizeOffset = 0;
inline constexpr std::size_t entryHeaderSizeOffset = 4;
inline constexpr std::size_t entryCountOffset = 8;
inline constexpr std::size_t stampOffset = 8;

// The files of one area's base. The last three exist only while a purge runs, or after one was
// interrupted.
struct DupeNames {
    std::string data;      // D: the entries
    std::string index;     // I: one 4-byte offset per entry
    std::string newData;   // T: the purged data while it is written
    std::string oldIndex;  // X: the old index while it is read, by earlier releases
    std::string newIndex;  // N: the purged index while it is written
};

// The file name the area's base is known by, lower-cased: the area name, or with -dosfile the
// last backslash-separated part of the message base path (empty when the area has none).
std::string dupeBaseName(const Area& area);

// False for a base name that would lead out of the history directory or name the directory
// itself: empty, ".", "..", or holding a '/' or '\'.
bool isSafeBaseName(std::string_view baseName);

// The directory that holds the bases: the configured one, or the current directory.
std::string dupeHistoryDirectory(const Config& config);

// The data file: the history directory (the current directory when none is configured), the
// base name and ".dup".
std::string dupeFileName(const Config& config, const Area& area);

// The index: the data file's name + ".index", or with -dosfile base name + ".idx".
std::string dupeIndexName(const Config& config, const Area& area);

DupeNames dupeNames(const Config& config, const Area& area);

// Appends offset to the area's index, opening and closing it for this one offset (the file is
// created when it is missing). False when the offset did not reach the file whole.
bool appendDupeIndex(const Config& config, const Area& area, std::uint32_t offset,
                     platform::FileSystem& fileSystem);

// Reads size bytes into buffer; false when fewer came.
bool readExactly(platform::File& file, char* buffer, std::size_t size);

// The next offset of an index; nothing when it holds no further offset whole.
std::optional<std::uint32_t> readIndexOffset(platform::File& index);

std::uint16_t readLittleEndian16(std::string_view bytes, std::size_t offset);

// Defined here, as the purge reads two of them for every entry; compilers make one load of it.
inline std::uint32_t readLittleEndian32(const char* bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

inline std::uint32_t readLittleEndian32(std::string_view bytes, std::size_t offset) {
    return readLittleEndian32(bytes.data() + offset);
}

// Defined here, as the purge writes one for every entry of an index it keeps.
inline void writeLittleEndian32(char* bytes, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

inline void writeLittleEndian32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    writeLittleEndian32(bytes.data() + offset, value);
}

std::string littleEndian32(std::uint32_t value);

}  // namespace lantern
