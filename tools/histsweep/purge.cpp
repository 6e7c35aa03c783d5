#include "tools/histsweep/purge.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/lock_file.h"
#include "tools/cli/refused_link.h"
#include "tools/histsweep/block_files.h"
#include "tools/histsweep/dupe_files.h"
#include "tools/histsweep/recovery.h"

namespace lantern {

namespace {

using platform::File;
using platform::OpenMode;

// A run of kept entries at least this long is copied by the system, file to file; a shorter one
// goes through memory, where it mostly lies already, read with the entry headers around it.
constexpr std::uint64_t systemCopyMinimum = 128 * 1024;
constexpr std::uint32_t secondsPerDay = 86400;

// Both sides wrap at 32 bits: a stamp from the future is very old, and a negative period is
// close to 2^32 seconds long.
bool isKept(std::uint32_t stamp, std::uint32_t now, std::int32_t dupeHistory) {
    const std::uint32_t age = now - stamp;
    const std::uint32_t limit = static_cast<std::uint32_t>(dupeHistory) * secondsPerDay;
    return age < limit;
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

// The open files of one rewrite: the old data and index, read; the new data and index, written.
struct PurgeFiles {
    std::unique_ptr<File> oldIndex;
    std::unique_ptr<File> data;
    std::unique_ptr<File> newIndex;
    std::unique_ptr<File> newData;
    std::uint64_t dataSize = 0;
};

// One purge. The new data and index are written under names of their own and reach the disk
// before they take the live names, data first; until then the live files are not touched, so
// a failure only removes what was written, and a crash leaves what recovery can finish.
class AreaPurge {
  public:
    AreaPurge(const Config& config, const Area& area, platform::FileSystem& fileSystem,
              std::FILE* errors, std::uint32_t now)
        : area_(area),
          fileSystem_(fileSystem),
          errors_(errors),
          now_(now),
          names_(dupeNames(config, area)),
          directory_(dupeHistoryDirectory(config)),
          areaName_(area.areaName.value_or(std::string())) {}

    int run() {
        if (!mayStart() || !mayFollowLinks() ||
            !recoverInterruptedPurge(names_, areaName_, directory_, fileSystem_, errors_)) {
            return areaFailed;
        }
        const platform::FileKind index = fileSystem_.fileKind(names_.index);
        if (index == platform::FileKind::missing) {
            return areaSkipped;  // no entry has been written since the base was begun or purged
        }
        if (index != platform::FileKind::regular) {
            failBecause(names_.index, "not a regular file");
            return reportNotPurged();
        }
        if (!rewrite()) {
            discardNewFiles();
            return reportNotPurged();
        }
        return commit();
    }

  private:
    // A file and what went wrong with it.
    struct Failure {
        std::string file;
        std::string reason;
    };

    // The base's files are rewritten through any link at their names: one that another user
    // may have planted would lead the rewrite to a file of the link's choosing.
    bool mayFollowLinks() {
        for (const std::string* name : {&names_.data, &names_.index}) {
            if (const std::optional<std::string> refused = fileSystem_.refusedLink(*name)) {
                std::fprintf(errors_, "%s\n",
                             cli::refusedLinkMessage("histsweep", *refused).c_str());
                return false;
            }
        }
        return true;
    }

    // An unsafe base name would reach files outside the history directory.
    bool mayStart() {
        if (area_.dosFile && !area_.fileName) {
            std::fprintf(errors_, "Area %s not purged: -dosfile needs a message base file name\n",
                         areaName_.c_str());
            return false;
        }
        const std::string baseName = dupeBaseName(area_);
        if (!isSafeBaseName(baseName)) {
            std::fprintf(errors_, "Area %s not purged: \"%s\" is not a safe file name\n",
                         areaName_.c_str(), baseName.c_str());
            return false;
        }
        return true;
    }

    // Records why the purge cannot go on: the system's error text for file. Always false.
    bool fail(const std::string& file) { return failBecause(file, platform::lastErrorText()); }

    bool failBecause(const std::string& file, std::string reason) {
        failure_ = Failure{file, std::move(reason)};
        return false;
    }

    // A short read: the system's error when there was one, else the file ended too soon.
    bool failReading(File& file, const std::string& name, const char* whatEnded) {
        return file.readFailed() ? fail(name) : failBecause(name, whatEnded);
    }

    // Writes the new index and the new data file from the old ones and hands both to the disk;
    // false at the first failure.
    bool rewrite() {
        PurgeFiles files;
        files.oldIndex = fileSystem_.open(names_.index, OpenMode::read);
        if (!files.oldIndex) {
            return fail(names_.index);
        }
        files.data = fileSystem_.open(names_.data, OpenMode::read);
        if (!files.data) {
            return fail(names_.data);
        }
        const std::optional<std::uint64_t> dataSize = fileSystem_.fileSize(names_.data);
        if (!dataSize) {
            return fail(names_.data);
        }
        files.dataSize = *dataSize;
        // The new files take the old ones' owner, group and bits, so that the echomail
        // processor, which may run as another user, can go on appending to them.
        const std::optional<platform::FileAccess> indexAccess =
            fileSystem_.fileAccess(names_.index);
        if (!indexAccess) {
            return fail(names_.index);
        }
        const std::optional<platform::FileAccess> dataAccess = fileSystem_.fileAccess(names_.data);
        if (!dataAccess) {
            return fail(names_.data);
        }
        // The index first: a new data file never exists without it until it is committed.
        files.newIndex =
            fileSystem_.createNew(names_.newIndex, platform::sameAccessAs(*indexAccess));
        if (!files.newIndex) {
            return fail(names_.newIndex);
        }
        newIndexCreated_ = true;
        files.newData = fileSystem_.createNew(names_.newData, platform::sameAccessAs(*dataAccess));
        if (!files.newData) {
            return fail(names_.newData);
        }
        newDataCreated_ = true;
        std::optional<std::string> header = readFileHeader(*files.data);
        if (!header) {
            return failReading(*files.data, names_.data, "no valid file header");
        }
        const std::uint32_t entryCount = readLittleEndian32(*header, entryCountOffset);
        IndexReader oldIndex(*files.oldIndex, entryCount);
        // The first entry follows the header whatever the index says of it.
        oldIndex.next();
        if (files.oldIndex->readFailed()) {
            return fail(names_.index);
        }
        BlockWriter newData(*files.newData, 0, files.dataSize);
        if (!newData.append(*header)) {
            return fail(names_.newData);
        }
        IndexWriter newIndex(*files.newIndex, entryCount);
        const std::optional<std::uint32_t> kept =
            copyKeptEntries(files, *header, oldIndex, newData, newIndex);
        if (!kept) {
            return false;
        }
        if (!newData.flush()) {
            return fail(names_.newData);
        }
        if (!newIndex.flush()) {
            return fail(names_.newIndex);
        }
        keptCount_ = *kept;
        writeLittleEndian32(*header, entryCountOffset, *kept);
        if (!files.newData->seek(0) || !files.newData->write(*header) || !files.newData->sync() ||
            !files.newData->close()) {
            return fail(names_.newData);
        }
        if (!files.newIndex->sync() || !files.newIndex->close()) {
            return fail(names_.newIndex);
        }
        return true;
    }

    // Copies the kept entries to the new data file and lists each in the new index; their
    // number, or nothing when a read or write failed or the files do not fit the layout.
    // Entries are walked by their headers alone; the kept ones are copied run by run, so that
    // neither a dropped entry nor a kept one costs a call of the system of its own.
    std::optional<std::uint32_t> copyKeptEntries(PurgeFiles& files, const std::string& header,
                                                 IndexReader& oldIndex, BlockWriter& newData,
                                                 IndexWriter& newIndex) {
        const std::uint32_t entryCount = readLittleEndian32(header, entryCountOffset);
        const std::uint64_t entryHeaderSize = readLittleEndian32(header, entryHeaderSizeOffset);
        BlockReader data(*files.data, files.dataSize);
        KeptRun run;
        std::uint64_t position = header.size();
        std::uint64_t written = header.size();
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < entryCount; ++i) {
            if (position + entryHeaderSize > files.dataSize) {
                break;  // the data ends inside this entry's header
            }
            const std::uint64_t end = oldIndex.next().value_or(files.dataSize);
            if (files.oldIndex->readFailed()) {
                fail(names_.index);
                return std::nullopt;
            }
            if (end < position + entryHeaderSize || end > files.dataSize) {
                failBecause(names_.index, "an entry ends outside its data file");
                return std::nullopt;
            }
            // A run that lies in the block goes before the block is read anew.
            if (!data.held(position, position + minimumEntryHeaderSize)) {
                if (!copyRun(files, run, data, newData)) {
                    return std::nullopt;
                }
                run = {};
            }
            // An entry long enough to be copied by the system is not read beyond its header.
            const std::size_t span =
                end - position < systemCopyMinimum ? blockSize : minimumEntryHeaderSize;
            const std::optional<std::string_view> entryFront =
                data.bytesAt(position, minimumEntryHeaderSize, span);
            if (!entryFront) {
                failReading(*files.data, names_.data, "ended while it was read");
                return std::nullopt;
            }
            if (isKept(readLittleEndian32(*entryFront, stampOffset), now_, area_.dupeHistory)) {
                if (!newIndex.add(static_cast<std::uint32_t>(written))) {
                    fail(names_.newIndex);
                    return std::nullopt;
                }
                if (run.empty()) {
                    run.start = position;
                }
                run.end = end;
                written += end - position;
                ++kept;
            } else {
                if (!copyRun(files, run, data, newData)) {
                    return std::nullopt;
                }
                run = {};
            }
            position = end;
        }
        if (!copyRun(files, run, data, newData)) {
            return std::nullopt;
        }
        return kept;
    }

    // Consecutive kept entries: the bytes of the old data from start to end.
    struct KeptRun {
        std::uint64_t start = 0;
        std::uint64_t end = 0;

        bool empty() const { return start == end; }
    };

    bool copyRun(PurgeFiles& files, const KeptRun& run, const BlockReader& data,
                 BlockWriter& newData) {
        if (run.empty()) {
            return true;
        }
        const std::uint64_t length = run.end - run.start;
        if (length >= systemCopyMinimum) {
            switch (newData.copy(*files.data, run.start, length)) {
                case platform::CopyResult::copied:
                    return true;
                case platform::CopyResult::sourceEnded:
                    return failBecause(names_.data, "ended while it was read");
                case platform::CopyResult::readFailed:
                    return fail(names_.data);
                case platform::CopyResult::writeFailed:
                    return fail(names_.newData);
            }
        }
        const std::string_view held = data.heldFrom(run.start, run.end);
        if (!newData.append(held)) {
            return fail(names_.newData);
        }
        // The end of an entry that runs beyond the block.
        const std::uint64_t rest = run.start + held.size();
        const auto count = static_cast<std::size_t>(run.end - rest);
        if (count == 0) {
            return true;
        }
        char* const place = newData.room(count);
        if (place == nullptr) {
            return fail(names_.newData);
        }
        if (files.data->readAt(rest, place, count) != count) {
            return failReading(*files.data, names_.data, "ended while it was read");
        }
        newData.grow(count);
        return true;
    }

    // The new data takes the data file's name, then the new index the index's: a purge that
    // kept nothing leaves no index. Once the data is in place, a failure leaves the rest to
    // the recovery of the next run.
    int commit() {
        if (!fileSystem_.replace(names_.newData, names_.data)) {
            fail(names_.newData);
            discardNewFiles();
            return reportNotPurged();
        }
        const bool indexCommitted =
            keptCount_ > 0
                ? fileSystem_.replace(names_.newIndex, names_.index) || fail(names_.newIndex)
                : (removeOldIndex() &&
                   (fileSystem_.remove(names_.newIndex) || fail(names_.newIndex)));
        if (!indexCommitted || (!fileSystem_.syncDirectory(directory_) && !fail(directory_))) {
            std::fprintf(errors_, "Area %s purged, but not completed: %s: %s\n", areaName_.c_str(),
                         failure_->file.c_str(), failure_->reason.c_str());
            return areaFailed;
        }
        return areaPurged;
    }

    bool removeOldIndex() { return fileSystem_.remove(names_.index) || fail(names_.index); }

    // Removes what was written, the data before the index; what cannot be removed is left to
    // the next run's recovery.
    void discardNewFiles() {
        if (newDataCreated_ && !fileSystem_.remove(names_.newData)) {
            return;
        }
        if (newIndexCreated_) {
            fileSystem_.remove(names_.newIndex);
        }
    }

    int reportNotPurged() {
        std::fprintf(errors_, "Area %s not purged: %s: %s\n", areaName_.c_str(),
                     failure_->file.c_str(), failure_->reason.c_str());
        return areaFailed;
    }

    const Area& area_;
    platform::FileSystem& fileSystem_;
    std::FILE* errors_;
    std::uint32_t now_;
    DupeNames names_;
    std::string directory_;
    std::string areaName_;
    std::optional<Failure> failure_;
    std::uint32_t keptCount_ = 0;
    bool newDataCreated_ = false;
    bool newIndexCreated_ = false;
};

}  // namespace

int purgeArea(const Config& config, const Area& area, platform::FileSystem& fileSystem,
              const platform::Clock& clock, std::FILE* errors) {
    return AreaPurge(config, area, fileSystem, errors, clock.now()).run();
}

bool purgeEchoAreas(const Config& config, platform::FileSystem& fileSystem,
                    const platform::Clock& clock, std::FILE* out, std::FILE* errors) {
    bool noneFailed = true;
    for (const Area& area : config.echoAreas) {
        if (area.dupeCheck == dupeCheckOff) {
            continue;
        }
        std::fprintf(out, "%s\n", area.areaName.value_or(std::string()).c_str());
        // The name comes before any message of its purge on a terminal as well.
        std::fflush(out);
        noneFailed = purgeArea(config, area, fileSystem, clock, errors) != areaFailed && noneFailed;
    }
    return noneFailed;
}

namespace {

// The whole number of seconds in the variable; nothing when it is unset or holds anything else.
std::optional<std::chrono::seconds> secondsIn(const char* variable) {
    const std::optional<std::string> seconds = platform::environmentVariable(variable);
    unsigned value = 0;
    if (seconds && !seconds->empty()) {
        const char* end = seconds->data() + seconds->size();
        const auto [stop, error] = std::from_chars(seconds->data(), end, value);
        if (error == std::errc() && stop == end) {
            return std::chrono::seconds(value);
        }
    }
    return std::nullopt;
}

}  // namespace

std::chrono::milliseconds lockPatience() {
    const std::optional<std::chrono::seconds> seconds = secondsIn(lockWaitVariable);
    return seconds ? *seconds : defaultLockPatience;
}

std::chrono::seconds lockGrace() {
    return secondsIn(lockGraceVariable).value_or(platform::defaultLockGrace);
}

namespace {

// The configuration's lock, held for the whole run; none without a lock file.
struct RunLock {
    bool taken = true;
    std::optional<platform::LockFile> lock;
};

// Not taken when the lock file could not be had, which the line on errors reports.
RunLock takeConfiguredLock(const Config& config, std::FILE* errors) {
    if (!config.lockFile) {
        return {};
    }
    const char* name = config.lockFile.c_str();
    platform::LockResult result =
        platform::takeLockFile(*config.lockFile, lockPatience(), lockGrace());
    if (!result.lock) {
        if (result.refusedLink) {
            std::fprintf(errors, "%s\n",
                         cli::refusedLinkMessage("histsweep", *result.refusedLink).c_str());
        } else if (!result.error.empty()) {
            std::fprintf(errors, "Lock file %s could not be taken: %s; nothing purged\n", name,
                         result.error.c_str());
        } else if (result.holder != 0) {
            std::fprintf(errors, "Lock file %s is held by process %ld; nothing purged\n", name,
                         result.holder);
        } else {
            std::fprintf(errors, "Lock file %s is held by another process; nothing purged\n", name);
        }
        return {false, std::nullopt};
    }
    if (result.staleHolder == 0) {
        std::fprintf(errors, "Lock file %s named no process; taken over\n", name);
    } else if (result.staleHolder) {
        std::fprintf(errors, "Lock file %s of process %ld, which has ended, taken over\n", name,
                     *result.staleHolder);
    }
    return {true, std::move(result.lock)};
}

}  // namespace

int runHistSweep(std::unique_ptr<Config> config, platform::FileSystem& fileSystem,
                 const platform::Clock& clock, std::FILE* out, std::FILE* errors) {
    if (!config) {
        std::fprintf(out, "Config file could not found.\n");
        return 1;
    }
    const RunLock lock = takeConfiguredLock(*config, errors);
    if (!lock.taken) {
        return exitLockNotTaken;
    }
    const bool noneFailed = purgeEchoAreas(*config, fileSystem, clock, out, errors);
    freeConfig(std::move(config));
    return noneFailed ? 0 : exitAreasFailed;
}

}  // namespace lantern
