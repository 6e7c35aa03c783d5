#include "tools/histsweep/purge.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tools/histsweep/dupe_files.h"

namespace lantern {

namespace {

using platform::File;
using platform::OpenMode;

// Entry bodies are copied in chunks of this size, so that memory does not grow with the size
// of an entry or of the file.
constexpr std::size_t copyChunkSize = 128 * 1024;
constexpr std::size_t pageSize = 4096;
constexpr std::uint32_t secondsPerDay = 86400;

// Both sides wrap at 32 bits: a stamp from the future is very old, and a negative period is
// close to 2^32 seconds long.
bool isKept(std::uint32_t stamp, std::uint32_t now, std::int32_t dupeHistory) {
    const std::uint32_t age = now - stamp;
    const std::uint32_t limit = static_cast<std::uint32_t>(dupeHistory) * secondsPerDay;
    return age < limit;
}

bool readExactly(File& file, char* buffer, std::size_t size) {
    return file.read(buffer, size) == size;
}

// The file header, when it fits the layout: a size of at least 12, the whole header present,
// and an entry header size of at least 12.
std::optional<std::string> readFileHeader(File& data) {
    std::string header(2, '\0');
    if (!readExactly(data, header.data(), header.size())) {
        return std::nullopt;
    }
    const std::size_t headerSize = readLittleEndian16(header, headerSizeOffset);
    if (headerSize < minimumHeaderSize) {
        return std::nullopt;
    }
    header.resize(headerSize);
    if (!readExactly(data, header.data() + 2, headerSize - 2) ||
        readLittleEndian32(header, entryHeaderSizeOffset) < minimumEntryHeaderSize) {
        return std::nullopt;
    }
    return header;
}

// The next offset of the old index; nothing when it holds no further offset whole.
std::optional<std::uint32_t> readOffset(File& index) {
    char bytes[4];
    if (!readExactly(index, bytes, sizeof bytes)) {
        return std::nullopt;
    }
    return readLittleEndian32(std::string_view(bytes, sizeof bytes), 0);
}

// The kernel copies written bytes into the page cache several times faster when they lie at
// the same offset within a page as their place in the file; the entries' 12-byte headers would
// leave them misaligned, so each chunk is put where it matches its destination.
class CopyBuffer {
  public:
    CopyBuffer() : storage_(copyChunkSize + pageSize) {}

    // Room for copyChunkSize bytes that are to be written at offset of the file.
    char* placeFor(std::uint64_t offset) {
        const auto start = reinterpret_cast<std::uintptr_t>(storage_.data());
        return storage_.data() + static_cast<std::size_t>((offset - start) % pageSize);
    }

  private:
    std::vector<char> storage_;
};

// Copies count bytes from the read position of from to to, whose write position is offset.
bool copyBytes(File& from, File& to, std::uint64_t count, std::uint64_t offset,
               CopyBuffer& buffer) {
    while (count > 0) {
        const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(count, copyChunkSize));
        char* place = buffer.placeFor(offset);
        if (!readExactly(from, place, chunk) || !to.write({place, chunk})) {
            return false;
        }
        count -= chunk;
        offset += chunk;
    }
    return true;
}

// The open files of one rewrite: the old data and index, read; the new data, written.
struct PurgeFiles {
    std::unique_ptr<File> oldIndex;
    std::unique_ptr<File> data;
    std::unique_ptr<File> newData;
    std::uint64_t dataSize = 0;

    // Closes all three; false when any close failed.
    bool close() {
        bool closed = newData->close();
        closed = data->close() && closed;
        return oldIndex->close() && closed;
    }
};

// One purge. The old index is moved aside first and the new one is built under the index's
// name; any failure before the new data takes the data file's name puts the old index back and
// removes what was written, so the area ends as it started.
class AreaPurge {
  public:
    AreaPurge(const Config& config, const Area& area, platform::FileSystem& fileSystem,
              std::FILE* errors, std::uint32_t now)
        : config_(config),
          area_(area),
          fileSystem_(fileSystem),
          errors_(errors),
          now_(now),
          names_(dupeNames(config, area)) {}

    int run() {
        if (!mayStart()) {
            return areaSkipped;
        }
        if (!fileSystem_.renameNoReplace(names_.index, names_.oldIndex)) {
            return areaSkipped;
        }
        if (!rewrite()) {
            removeNewData();
            restoreOldIndex();
            return areaSkipped;
        }
        return replaceData();
    }

  private:
    // An unsafe base name would reach files outside the history directory; a new data file
    // left over from an earlier purge may hold the only copy of the purged history.
    bool mayStart() {
        const std::string areaName = area_.areaName.value_or(std::string());
        if (area_.dosFile && !area_.fileName) {
            std::fprintf(errors_, "Area %s not purged: -dosfile needs a message base file name\n",
                         areaName.c_str());
            return false;
        }
        const std::string baseName = dupeBaseName(area_);
        if (!isSafeBaseName(baseName)) {
            std::fprintf(errors_, "Area %s not purged: \"%s\" is not a safe file name\n",
                         areaName.c_str(), baseName.c_str());
            return false;
        }
        if (fileSystem_.fileKind(names_.newData) != platform::FileKind::missing) {
            std::fprintf(errors_, "Area %s not purged: %s is left over from an earlier purge\n",
                         areaName.c_str(), names_.newData.c_str());
            return false;
        }
        return true;
    }

    // Writes the new data file and the new index from the old ones; false at the first
    // failure, with every file closed.
    bool rewrite() {
        PurgeFiles files;
        files.oldIndex = fileSystem_.open(names_.oldIndex, OpenMode::read);
        if (!files.oldIndex) {
            return false;
        }
        files.data = fileSystem_.open(names_.data, OpenMode::read);
        const std::optional<std::uint64_t> dataSize = fileSystem_.fileSize(names_.data);
        if (!files.data || !dataSize) {
            return false;
        }
        files.dataSize = *dataSize;
        files.newData = fileSystem_.open(names_.newData, OpenMode::write);
        if (!files.newData) {
            return false;
        }
        newDataCreated_ = true;
        std::optional<std::string> header = readFileHeader(*files.data);
        if (!header || !files.newData->write(*header)) {
            return false;
        }
        // The first entry follows the header whatever the index says of it.
        readOffset(*files.oldIndex);
        if (files.oldIndex->readFailed()) {
            return false;
        }
        const std::optional<std::uint32_t> kept = copyKeptEntries(files, *header);
        if (!kept) {
            return false;
        }
        writeLittleEndian32(*header, entryCountOffset, *kept);
        const bool headerRewritten = files.newData->seek(0) && files.newData->write(*header);
        return files.close() && headerRewritten;
    }

    // Copies the kept entries to the new data file and lists each in the new index; their
    // number, or nothing when a read or write failed or the files do not fit the layout.
    std::optional<std::uint32_t> copyKeptEntries(PurgeFiles& files, const std::string& header) {
        const std::uint32_t entryCount = readLittleEndian32(header, entryCountOffset);
        const std::uint64_t entryHeaderSize = readLittleEndian32(header, entryHeaderSizeOffset);
        CopyBuffer buffer;
        std::uint64_t position = header.size();
        std::uint64_t written = header.size();
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < entryCount; ++i) {
            if (position + entryHeaderSize > files.dataSize) {
                break;  // the data ends inside this entry's header
            }
            char entryStart[minimumEntryHeaderSize];
            if (!readExactly(*files.data, entryStart, sizeof entryStart)) {
                return std::nullopt;
            }
            const std::uint64_t end = readOffset(*files.oldIndex).value_or(files.dataSize);
            if (files.oldIndex->readFailed() || end < position + entryHeaderSize ||
                end > files.dataSize) {
                return std::nullopt;
            }
            const std::string_view entryFront(entryStart, sizeof entryStart);
            if (isKept(readLittleEndian32(entryFront, stampOffset), now_, area_.dupeHistory)) {
                newIndexStarted_ = true;
                if (!appendDupeIndex(config_, area_, static_cast<std::uint32_t>(written),
                                     fileSystem_) ||
                    !files.newData->write(entryFront) ||
                    !copyBytes(*files.data, *files.newData, end - position - sizeof entryStart,
                               written + sizeof entryStart, buffer)) {
                    return std::nullopt;
                }
                written += end - position;
                ++kept;
            } else if (!files.data->seek(end)) {
                return std::nullopt;
            }
            position = end;
        }
        return kept;
    }

    // The new data takes the data file's name. Should the old data file not go, the old index
    // goes back beside it; the new data is never removed here.
    int replaceData() {
        if (!fileSystem_.remove(names_.data)) {
            reportRemoveFailure(names_.data);
            restoreOldIndex();
            return areaSkipped;
        }
        if (!fileSystem_.remove(names_.oldIndex)) {
            reportRemoveFailure(names_.oldIndex);
        }
        if (!fileSystem_.renameNoReplace(names_.newData, names_.data)) {
            reportRenameFailure(names_.newData, names_.data);
            return areaSkipped;
        }
        return areaPurged;
    }

    void removeNewData() {
        if (newDataCreated_ && !fileSystem_.remove(names_.newData)) {
            reportRemoveFailure(names_.newData);
        }
    }

    // Removes the partial new index and gives the old one its name again.
    void restoreOldIndex() {
        if (newIndexStarted_ && fileSystem_.fileKind(names_.index) != platform::FileKind::missing &&
            !fileSystem_.remove(names_.index)) {
            reportRemoveFailure(names_.index);
        }
        if (!fileSystem_.renameNoReplace(names_.oldIndex, names_.index)) {
            reportRenameFailure(names_.oldIndex, names_.index);
        }
    }

    void reportRemoveFailure(const std::string& path) {
        const std::string error = platform::lastErrorText();
        std::fprintf(errors_, "Could not delete %s: %s\n", path.c_str(), error.c_str());
    }

    void reportRenameFailure(const std::string& from, const std::string& to) {
        const std::string error = platform::lastErrorText();
        std::fprintf(errors_, "Could not rename %s to %s: %s\n", from.c_str(), to.c_str(),
                     error.c_str());
    }

    const Config& config_;
    const Area& area_;
    platform::FileSystem& fileSystem_;
    std::FILE* errors_;
    std::uint32_t now_;
    DupeNames names_;
    bool newDataCreated_ = false;
    bool newIndexStarted_ = false;
};

}  // namespace

int purgeArea(const Config& config, const Area& area, platform::FileSystem& fileSystem,
              const platform::Clock& clock, std::FILE* errors) {
    return AreaPurge(config, area, fileSystem, errors, clock.now()).run();
}

void purgeEchoAreas(const Config& config, platform::FileSystem& fileSystem,
                    const platform::Clock& clock, std::FILE* out, std::FILE* errors) {
    for (const Area& area : config.echoAreas) {
        if (area.dupeCheck == dupeCheckOff) {
            continue;
        }
        std::fprintf(out, "%s\n", area.areaName.value_or(std::string()).c_str());
        // The name comes before any message of its purge on a terminal as well.
        std::fflush(out);
        purgeArea(config, area, fileSystem, clock, errors);
    }
}

int runHistSweep(std::unique_ptr<Config> config, platform::FileSystem& fileSystem,
                 const platform::Clock& clock, std::FILE* out, std::FILE* errors) {
    if (!config) {
        std::fprintf(out, "Config file could not found.\n");
        return 1;
    }
    purgeEchoAreas(*config, fileSystem, clock, out, errors);
    freeConfig(std::move(config));
    return 0;
}

}  // namespace lantern
