/*
 * Derives the file names of an area's duplicate-history base and converts the little-endian
 * numbers stored in it. Each file name is the configured directory followed by dupeBaseName() and
 * an ending, so a change to the base name moves the data, the index and the purge's files
 * together. appendDupeIndex() joins the two halves: it finds the index by name and adds one
 * encoded offset.
 */
#include "tools/histsweep/dupe_files.h"

#include "common/text.h"

namespace lantern {

namespace {

// The value is put before the base name as it stands, with no separator added: "d:\dupes\" and
// "fido.ger" give "d:\dupes\fido.ger.dup".
std::string historyDirectory(const Config& config) {
    return config.dupeHistoryDir.value_or(std::string());
}

}  // namespace

std::string dupeBaseName(const Area& area) {
    std::string baseName;
    if (!area.dosFile) {
        baseName = area.areaName.value_or(std::string());
    } else if (area.fileName) {
        // "e:\msgbase\FGER" gives "fger"; a path that ends in a backslash gives an empty name.
        const std::size_t lastBackslash = area.fileName->rfind('\\');
        baseName = lastBackslash == std::string::npos ? *area.fileName
                                                      : area.fileName->substr(lastBackslash + 1);
    }
    lowerCaseInPlace(baseName);
    return baseName;
}

bool isSafeBaseName(std::string_view baseName) {
    // Dots are refused only as the whole name, so ".hidden" and "..." pass.
    return !baseName.empty() && baseName != "." && baseName != ".." &&
           baseName.find_first_of("/\\") == std::string_view::npos;
}

std::string dupeHistoryDirectory(const Config& config) {
    const std::string directory = historyDirectory(config);
    // Only this function turns an empty directory into "."; the file names keep the empty prefix
    // and so carry no "./".
    return directory.empty() ? "." : directory;
}

std::string dupeFileName(const Config& config, const Area& area) {
    return historyDirectory(config) + dupeBaseName(area) + ".dup";
}

std::string dupeIndexName(const Config& config, const Area& area) {
    if (area.dosFile) {
        return historyDirectory(config) + dupeBaseName(area) + ".idx";
    }
    return dupeFileName(config, area) + ".index";
}

DupeNames dupeNames(const Config& config, const Area& area) {
    const std::string data = dupeFileName(config, area);
    // The last three names build on the data file's name even with -dosfile: the index is then
    // "fger.idx", but its replacement "fger.dup.index.new".
    return DupeNames{data, dupeIndexName(config, area), data + ".tmp", data + ".index.tmp",
                     data + ".index.new"};
}

bool appendDupeIndex(const Config& config, const Area& area, std::uint32_t offset,
                     platform::FileSystem& fileSystem) {
    std::unique_ptr<platform::File> index =
        fileSystem.open(dupeIndexName(config, area), platform::OpenMode::append);
    if (!index) {
        return false;
    }
    const bool written = index->write(littleEndian32(offset));
    // close() stands first so that it also runs after a failed write; its own failure counts as
    // well.
    return index->close() && written;
}

bool readExactly(platform::File& file, char* buffer, std::size_t size) {
    return file.read(buffer, size) == size;
}

std::optional<std::uint32_t> readIndexOffset(platform::File& index) {
    char bytes[4];
    // A remainder of one to three bytes is treated like the end of the index.
    if (!readExactly(index, bytes, sizeof bytes)) {
        return std::nullopt;
    }
    return readLittleEndian32(std::string_view(bytes, sizeof bytes), 0);
}

std::uint16_t readLittleEndian16(std::string_view bytes, std::size_t offset) {
    // Without the unsigned casts, a byte above 0x7F could be sign-extended and spoil the other
    // half. The bytes 34 92 give 0x9234. The caller ensures that offset + 1 lies within bytes.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                      static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

std::string littleEndian32(std::uint32_t value) {
    std::string bytes(4, '\0');
    writeLittleEndian32(bytes, 0, value);
    return bytes;
}

}  // namespace lantern
