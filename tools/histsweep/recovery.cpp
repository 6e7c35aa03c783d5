/*
 * Brings a purge that stopped halfway to a consistent state, working from which of five files
 * exist and which data file matches which index. The core test compares the entry count in a data
 * header with the index size, then walks the index offsets through the data. Recovery turns the
 * results into a plan of renames and removals, or refuses and leaves the files untouched when the
 * evidence is ambiguous or a file cannot be read. Planning changes nothing on disk; only the last
 * stage acts, in plan order, and then syncs the directory. A false result means the area must not
 * be purged now.
 */
#include "tools/histsweep/recovery.h"

#include <optional>
#include <vector>

namespace lantern {

namespace {

using platform::FileKind;
using platform::OpenMode;

// The three numbers of a data file's header that the index must agree with.
struct HeaderFacts {
    std::uint32_t headerSize = 0;
    std::uint32_t entryHeaderSize = 0;
    std::uint32_t entryCount = 0;
};

// Empty both for a file shorter than the minimum header and for a failed read, so the caller has
// to ask readFailed() to tell the two apart.
std::optional<HeaderFacts> readHeaderFacts(platform::File& data) {
    char bytes[minimumHeaderSize];
    if (!readExactly(data, bytes, sizeof bytes)) {
        return std::nullopt;
    }
    const std::string_view header(bytes, sizeof bytes);
    return HeaderFacts{readLittleEndian16(header, headerSizeOffset),
                       readLittleEndian32(header, entryHeaderSizeOffset),
                       readLittleEndian32(header, entryCountOffset)};
}

// The first entry must start right after the header, and each later one at or beyond the end of
// the previous entry's header. With a header of 1000 bytes and entry headers of 60, the offsets
// 1000 and 1060 pass if the data holds at least 1120 bytes, while 1000 and 1059 fail.
bool offsetsFit(platform::File& index, const HeaderFacts& facts, std::uint64_t dataSize) {
    std::uint64_t least = facts.headerSize;
    for (std::uint32_t i = 0; i < facts.entryCount; ++i) {
        const std::optional<std::uint32_t> read = readIndexOffset(index);
        if (!read) {
            return false;
        }
        const std::uint64_t offset = *read;
        if ((i == 0 && offset != facts.headerSize) || offset < least) {
            return false;
        }
        // Two 32-bit values are added in 64 bits, so a huge offset cannot wrap round and pass the
        // next comparison.
        least = offset + facts.entryHeaderSize;
    }
    return least <= dataSize;
}

// Whether a pair agrees, and the file that could not be read when that is why it does not.
struct Agreement {
    bool agrees = false;
    std::optional<std::string> unreadable;
};

Agreement unreadable(std::string_view file) {
    return {false, std::string(file)};
}

Agreement checkAgreement(platform::FileSystem& fileSystem, std::string_view data,
                         std::string_view index) {
    const std::optional<std::uint64_t> dataSize = fileSystem.fileSize(data);
    std::unique_ptr<platform::File> dataFile = fileSystem.open(data, OpenMode::read);
    if (!dataSize || !dataFile) {
        return unreadable(data);
    }
    // A missing index counts as an empty one, which matches a data file with no entries.
    const bool indexPresent = fileSystem.fileKind(index) != FileKind::missing;
    const std::optional<std::uint64_t> indexSize =
        indexPresent ? fileSystem.fileSize(index) : std::optional<std::uint64_t>(0);
    if (!indexSize) {
        return unreadable(index);
    }
    const std::optional<HeaderFacts> facts = readHeaderFacts(*dataFile);
    // Asked before the facts are judged, so that a read error is reported as such and not mistaken
    // for a pair that disagrees.
    if (dataFile->readFailed()) {
        return unreadable(data);
    }
    // Each entry takes four bytes of index, so 100 entries need exactly 400. The product is formed
    // in 64 bits because 0x40000000 entries would give 0 in 32.
    if (!facts || facts->headerSize < minimumHeaderSize || facts->headerSize > *dataSize ||
        facts->entryHeaderSize < minimumEntryHeaderSize ||
        *indexSize != std::uint64_t{facts->entryCount} * 4) {
        return {};
    }
    // Without entries the index may not exist, so it is not opened; the data must then end exactly
    // where its header does.
    if (facts->entryCount == 0) {
        return {*dataSize == facts->headerSize, std::nullopt};
    }
    std::unique_ptr<platform::File> indexFile = fileSystem.open(index, OpenMode::read);
    if (!indexFile) {
        return unreadable(index);
    }
    const bool fits = offsetsFit(*indexFile, *facts, *dataSize);
    if (indexFile->readFailed()) {
        return unreadable(index);
    }
    return {fits, std::nullopt};
}

// What an action did, for the line that reports a recovery.
struct Action {
    // A move needs the target name to be free, while a replace overwrites what is there. Both are
    // described as a rename.
    enum class Kind { remove, move, replace } kind;
    std::string from;
    std::string to;

    std::string described() const {
        return kind == Kind::remove ? "removed " + from : "renamed " + from + " to " + to;
    }
};

// A way to put the files right: rolled back or completed, by these actions in this order.
struct Plan {
    // Completes the report "Area ...: ... an interrupted purge", and so has to read as a verb in
    // the past tense.
    const char* done;
    std::vector<Action> actions;
};

class Recovery {
  public:
    Recovery(const DupeNames& names, const std::string& areaName, const std::string& directory,
             platform::FileSystem& fileSystem, std::FILE* errors)
        : names_(names),
          areaName_(areaName),
          directory_(directory),
          fileSystem_(fileSystem),
          errors_(errors) {}

    bool run() {
        // The live data and index are not examined here: without one of the three leftover names
        // there is nothing to recover.
        if (!present(names_.newData) && !present(names_.oldIndex) && !present(names_.newIndex)) {
            return true;
        }
        // A name held by something other than a regular file gives no plan before anything is
        // opened, and ends in the "cannot tell" message.
        const std::optional<Plan> plan = onlyRegularFiles() ? decide() : std::nullopt;
        // Comes before the plan is looked at, since a plan may exist all the same: if comparing
        // the data with the new index fails on a read, the comparison with the live index can
        // still succeed and suggest a rollback.
        if (unreadable_) {
            std::fprintf(errors_, "Area %s not purged: %s: %s\n", areaName_.c_str(),
                         unreadable_->c_str(), unreadableError_.c_str());
            return false;
        }
        if (!plan) {
            std::fprintf(errors_,
                         "Area %s not purged: cannot tell how to recover an interrupted purge "
                         "from %s; left as they are\n",
                         areaName_.c_str(), presentNames().c_str());
            return false;
        }
        return carryOut(*plan);
    }

  private:
    using Kind = Action::Kind;

    bool present(const std::string& name) {
        return fileSystem_.fileKind(name) != FileKind::missing;
    }

    bool onlyRegularFiles() {
        for (const std::string* name : allNames()) {
            const FileKind kind = fileSystem_.fileKind(*name);
            if (kind != FileKind::missing && kind != FileKind::regular) {
                return false;
            }
        }
        return true;
    }

    std::vector<const std::string*> allNames() const {
        return {&names_.data, &names_.index, &names_.newData, &names_.oldIndex, &names_.newIndex};
    }

    std::string presentNames() {
        std::string list;
        for (const std::string* name : allNames()) {
            if (present(*name)) {
                list += (list.empty() ? "" : ", ") + *name;
            }
        }
        return list;
    }

    // Remembers a file that could not be read: the decision then cannot be trusted.
    bool agrees(const std::string& data, const std::string& index) {
        if (!present(data)) {
            return false;
        }
        Agreement agreement = checkAgreement(fileSystem_, data, index);
        // The first failure is kept, and its error text is fetched at once, before further file
        // calls can change it.
        if (agreement.unreadable && !unreadable_) {
            unreadable_ = *agreement.unreadable;
            unreadableError_ = platform::lastErrorText();
        }
        return agreement.agrees;
    }

    // Decided from what lies on disk alone. This release writes N, then T; T takes the name D,
    // then N the name I. Earlier releases moved I to X, rebuilt I beside T, then deleted D and
    // X and gave T the name D.
    std::optional<Plan> decide() {
        if (present(names_.oldIndex)) {
            // Neither sequence has the old and the new index on disk together, so that mixture is
            // refused.
            return present(names_.newIndex) ? std::nullopt : decideEarlierRelease();
        }
        if (present(names_.newIndex)) {
            return decideThisRelease();
        }
        return decideNewDataAlone();
    }

    std::optional<Plan> decideEarlierRelease() {
        const bool newData = present(names_.newData);
        // The old pair is still whole, so whatever stands under the live index name can be
        // overwritten. If only the rename happens, the next run finds the new data beside the
        // restored pair and judges it in decideNewDataAlone().
        if (agrees(names_.data, names_.oldIndex)) {
            Plan plan{"rolled back", {{Kind::replace, names_.oldIndex, names_.index}}};
            if (newData) {
                plan.actions.push_back({Kind::remove, names_.newData, {}});
            }
            return plan;
        }
        if (present(names_.data)) {
            // The new data already has the live name and matches the live index; only the old
            // index is left to delete.
            if (!newData && agrees(names_.data, names_.index)) {
                return Plan{"completed", {{Kind::remove, names_.oldIndex, {}}}};
            }
            return std::nullopt;
        }
        // The live data is gone, so the new data may take its name only once it matches the
        // rebuilt index.
        if (newData && agrees(names_.newData, names_.index)) {
            return Plan{
                "completed",
                {{Kind::move, names_.newData, names_.data}, {Kind::remove, names_.oldIndex, {}}}};
        }
        return std::nullopt;
    }

    std::optional<Plan> decideThisRelease() {
        // This release replaces the live data without deleting it first, so its absence does not
        // fit the sequence.
        if (!present(names_.data)) {
            return std::nullopt;
        }
        // While the new data keeps its own name, the live pair has not been touched and needs no
        // comparison. Removing the new data first means that a stop in between leaves just the new
        // index, a state the purge itself passes through.
        if (present(names_.newData)) {
            return Plan{"rolled back",
                        {{Kind::remove, names_.newData, {}}, {Kind::remove, names_.newIndex, {}}}};
        }
        if (agrees(names_.data, names_.newIndex)) {
            // A purge that kept nothing leaves no index.
            if (fileSystem_.fileSize(names_.newIndex) != 0) {
                return Plan{"completed", {{Kind::replace, names_.newIndex, names_.index}}};
            }
            Plan plan{"completed", {}};
            if (present(names_.index)) {
                plan.actions.push_back({Kind::remove, names_.index, {}});
            }
            // Must come last: the new index is what makes the next run look here. If it went first
            // and the run stopped, run() would see no leftovers and the stale live index would
            // stay beside data without entries.
            plan.actions.push_back({Kind::remove, names_.newIndex, {}});
            return plan;
        }
        if (agrees(names_.data, names_.index)) {
            return Plan{"rolled back", {{Kind::remove, names_.newIndex, {}}}};
        }
        return std::nullopt;
    }

    // Left by an earlier release, which failed to delete the new data after a failure or to
    // give it the name D: the only copy of the history when D is gone.
    std::optional<Plan> decideNewDataAlone() {
        const bool newDataAgrees = agrees(names_.newData, names_.index);
        if (!present(names_.data)) {
            return newDataAgrees ? std::optional<Plan>(Plan{
                                       "completed", {{Kind::move, names_.newData, names_.data}}})
                                 : std::nullopt;
        }
        // New data is deleted only if it does not match the index and the live data does. With a
        // 400-byte index, live data of 120 entries and new data of 100, the new data is the match,
        // so nothing is touched.
        if (!newDataAgrees && agrees(names_.data, names_.index)) {
            return Plan{"rolled back", {{Kind::remove, names_.newData, {}}}};
        }
        return std::nullopt;
    }

    // Stops at the first failure without undoing earlier actions; a later run decides afresh from
    // what is then on disk.
    bool carryOut(const Plan& plan) {
        std::string done;
        for (const Action& action : plan.actions) {
            if (!perform(action)) {
                return false;
            }
            done += (done.empty() ? "" : ", ") + action.described();
        }
        // Renames and removals change the directory, so success is reported only once that has
        // been synced too.
        if (!fileSystem_.syncDirectory(directory_)) {
            return reportFailure(directory_);
        }
        std::fprintf(errors_, "Area %s: %s an interrupted purge: %s\n", areaName_.c_str(),
                     plan.done, done.c_str());
        return true;
    }

    // A file that takes a live name reaches the disk first: earlier releases never synced.
    bool perform(const Action& action) {
        if (action.kind == Kind::remove) {
            return fileSystem_.remove(action.from) || reportFailure(action.from);
        }
        std::unique_ptr<platform::File> file = fileSystem_.open(action.from, OpenMode::read);
        if (!file || !file->sync() || !file->close()) {
            return reportFailure(action.from);
        }
        const bool renamed = action.kind == Kind::move
                                 ? fileSystem_.renameNoReplace(action.from, action.to)
                                 : fileSystem_.replace(action.from, action.to);
        return renamed || reportFailure(action.from);
    }

    bool reportFailure(const std::string& file) {
        // Fetched before printing, because output can itself change the last error.
        const std::string error = platform::lastErrorText();
        std::fprintf(errors_, "Area %s not purged: %s: %s\n", areaName_.c_str(), file.c_str(),
                     error.c_str());
        return false;
    }

    // The references point to the caller's objects, which must outlive this one;
    // recoverInterruptedPurge() creates and runs it within a single expression.
    const DupeNames& names_;
    const std::string& areaName_;
    const std::string& directory_;
    platform::FileSystem& fileSystem_;
    std::FILE* errors_;
    // Set by agrees() while a plan is being sought; once it has a value, run() discards any plan.
    std::optional<std::string> unreadable_;
    std::string unreadableError_;
};

}  // namespace

bool pairAgrees(platform::FileSystem& fileSystem, std::string_view data, std::string_view index) {
    // A file that cannot be read gives false here, just like a mismatch.
    return checkAgreement(fileSystem, data, index).agrees;
}

bool recoverInterruptedPurge(const DupeNames& names, const std::string& areaName,
                             const std::string& directory, platform::FileSystem& fileSystem,
                             std::FILE* errors) {
    return Recovery(names, areaName, directory, fileSystem, errors).run();
}

}  // namespace lantern
