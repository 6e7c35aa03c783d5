// The purge of one area's duplicate-history base on arbitrary bytes, in memory. The input is
//
//   byte 0      options: 1 the area has -dosfile, 2 an old index is left over under X,
//               4 a new data file is left over under T, 8 the area has no index at all
//   byte 1      the file-system call to fail, counted from 1 (0 fails none)
//   bytes 2-3   the area's history period in days, signed
//   bytes 4-7   the current time
//   bytes 8-9   n, the length of the index
//   then n bytes of index (fewer when the input ends) and the rest as data file.
//
// Whatever the bytes, a purge must leave a consistent base, and a skipped purge that reports
// nothing must leave every file as it was. A base that was consistent to begin with, with
// nothing in the way, is purged to exactly its young entries.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/memory_stream.h"
#include "tools/histsweep/dupe_files.h"
#include "tools/histsweep/dupe_fixture.h"
#include "tools/histsweep/purge.h"

namespace {

using namespace lantern;

constexpr std::size_t controlSize = 10;

class FixedClock final : public platform::Clock {
  public:
    explicit FixedClock(std::uint32_t now) : now_(now) {}
    std::uint32_t now() const override { return now_; }

  private:
    std::uint32_t now_;
};

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::uint32_t number(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

bool isYoung(std::uint32_t stamp, std::uint32_t now, std::int32_t days) {
    return now - stamp < static_cast<std::uint32_t>(days) * 86400u;
}

std::string fileOrEmpty(const platform::MemoryFileSystem& fileSystem, const std::string& name) {
    const auto found = fileSystem.files.find(name);
    return found == fileSystem.files.end() ? std::string() : found->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.size() < controlSize) {
        return 0;
    }
    const unsigned options = static_cast<unsigned char>(input[0]);
    const std::string_view files = input.substr(controlSize);
    const std::size_t indexSize = std::min<std::size_t>(number(input, 8, 2), files.size());

    Config config;
    config.dupeHistoryDir = "d:\\dupes\\";
    Area area;
    area.areaName = "fido.ger";
    area.fileName = "e:\\msgbase\\FGER";
    area.dosFile = options & 1 ? 1 : 0;
    area.dupeCheck = dupeCheckDel;
    area.dupeHistory = static_cast<std::int16_t>(number(input, 2, 2));
    const DupeNames names = dupeNames(config, area);

    platform::MemoryFileSystem fileSystem;
    fileSystem.directories.insert("d:\\dupes\\");
    fileSystem.files[names.data] = std::string(files.substr(indexSize));
    if (!(options & 8)) {
        fileSystem.files[names.index] = std::string(files.substr(0, indexSize));
    }
    if (options & 2) {
        fileSystem.files[names.oldIndex] = "left over";
    }
    if (options & 4) {
        fileSystem.files[names.newData] = "left over";
    }
    const std::map<std::string, std::string, std::less<>> before = fileSystem.files;
    const std::uint8_t failingCall = static_cast<unsigned char>(input[1]);
    fileSystem.failCall(failingCall);
    const std::uint32_t now = number(input, 4, 4);
    const std::optional<testing::FixtureBase> original = testing::decodeBase(
        fileOrEmpty(fileSystem, names.data), fileOrEmpty(fileSystem, names.index));
    const bool unhindered = original && failingCall == 0 && (options & (2 | 4 | 8)) == 0;

    const platform::MemoryStream errors;
    const int result = purgeArea(config, area, fileSystem, FixedClock(now), errors.stream());
    const bool reported = !errors.text().empty();

    const std::optional<testing::FixtureBase> purged = testing::decodeBase(
        fileOrEmpty(fileSystem, names.data), fileOrEmpty(fileSystem, names.index));
    if (unhindered) {
        require(result == areaPurged && !reported);
        require(purged == testing::keptEntries(*original, [&](const testing::FixtureEntry& entry) {
                    return isYoung(entry.stamp, now, area.dupeHistory);
                }));
    }
    if (result == areaPurged) {
        require(purged.has_value());
        require(reported || (!fileSystem.files.contains(names.oldIndex) &&
                             !fileSystem.files.contains(names.newData)));
    } else if (!reported) {
        require(fileSystem.files == before);
    }
    return 0;
}
