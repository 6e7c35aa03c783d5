/*
 * Decodes a FastEcho configuration file into a FastEchoConfig in one pass from front to back. The
 * header comes first, since its counts and record sizes steer all later steps; then the typed
 * blocks, the node records and the area records, in file order. The steps share one FileReader,
 * whose position tells where the next part begins, and pass a status upwards: the first one other
 * than read ends the work and the half-filled config is dropped. The area bits of the node records
 * go through AreaLinksBuilder, which turns the file's order by node into rows by area number.
 */
#include "tools/fe2lantern/fastecho_config.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <utility>

namespace lantern {

namespace {

// Two bytes of type and four of data length. The length does not count these six bytes themselves,
// so the walk adds them separately.
constexpr std::size_t blockHeaderSize = 6;
constexpr std::size_t akaEntrySize = 42;
// A node index in bytes 0 and 1, then a file name from byte 4 to the end of the entry; bytes 2 and
// 3 are not read.
constexpr std::size_t forwardRequestEntrySize = 160;
constexpr std::size_t packerEntrySize = 74;
// The area bits follow straight after the node's name (59 + 36) and run to the end of the record,
// so the record size decides how many there are.
constexpr std::size_t areaBitsOffset = 95;

constexpr std::uint16_t groupDefaultBlock = 6;
constexpr std::uint16_t akaBlock = 7;
constexpr std::uint16_t forwardRequestBlock = 13;
constexpr std::uint16_t packerBlock = 4106;

// Reads never ask the file for more than this at once, so that memory follows what the file
// holds rather than what its header claims.
constexpr std::size_t readChunkSize = 1024 * 1024;
// Records are read this many bytes at a time (or one record at a time, when it is longer).
constexpr std::size_t recordChunkSize = 256 * 1024;
// Area numbers are 16 bits wide: bits beyond the last one stand for no area.
constexpr std::size_t areaNumberCount = 65536;
// Links are sorted by area number in batches of this many (4 bytes each).
constexpr std::size_t pendingLinksLimit = 4 * 1024 * 1024;

using Record = std::span<const std::uint8_t>;

// There is no bounds check here or in the functions built on it: the caller must have made sure
// that offset + 1 lies inside bytes. The bytes 0x34 0x12 give 0x1234.
std::uint16_t uint16At(Record bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The same 16 bits read as two's complement: 0xFFFF becomes -1 and 0x8000 becomes -32768.
std::int16_t int16At(Record bytes, std::size_t offset) {
    return static_cast<std::int16_t>(uint16At(bytes, offset));
}

std::uint32_t uint32At(Record bytes, std::size_t offset) {
    // Both halves are widened to 32 unsigned bits before the shift; as plain ints, a high half of
    // 0x8000 or more would not fit.
    return static_cast<std::uint32_t>(uint16At(bytes, offset)) |
           static_cast<std::uint32_t>(uint16At(bytes, offset + 2)) << 16;
}

// The bytes before the first NUL, within the field's width and the record's end.
std::string textAt(Record bytes, std::size_t offset, std::size_t width) {
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    // The offset must not lie past the end, or the unsigned subtraction wraps around. An offset
    // equal to the size is fine and gives an empty text, as for the path of an 82-byte area
    // record.
    const auto limit = begin + static_cast<std::ptrdiff_t>(std::min(width, bytes.size() - offset));
    // Without a NUL the search stops at limit, and the text takes the full width.
    return std::string(begin, std::find(begin, limit, std::uint8_t{0}));
}

FastEchoAddress addressAt(Record bytes, std::size_t offset) {
    return FastEchoAddress{uint16At(bytes, offset), uint16At(bytes, offset + 2),
                           uint16At(bytes, offset + 4), uint16At(bytes, offset + 6)};
}

// The file read front to back, with the position kept here so that a move to where the reading
// already stands costs nothing.
class FileReader {
  public:
    // Keeps a reference, so the file must outlive the reader, and counts from 0, so the file must
    // stand at its start.
    explicit FileReader(platform::File& file) : file_(file) {}

    // Reads exactly size bytes into bytes; false when the file ends (or fails) before.
    // What bytes held before is overwritten, not cleared first: a buffer used again and again
    // costs no clearing.
    bool read(std::uint64_t size, Bytes& bytes) {
        std::size_t done = 0;
        while (done < size) {
            const std::size_t chunk =
                static_cast<std::size_t>(std::min<std::uint64_t>(size - done, readChunkSize));
            // Grown chunk by chunk, and only when too short: a claimed length of 4 GiB costs at
            // most one chunk beyond the data that really arrives.
            if (bytes.size() < done + chunk) {
                bytes.resize(done + chunk);
            }
            const std::size_t count =
                file_.read(reinterpret_cast<char*>(bytes.data() + done), chunk);
            // Counted before the check for a short read, so the position stays right for a partial
            // chunk too.
            position_ += count;
            done += count;
            if (count != chunk) {
                // What did arrive is kept, cut to its true length. readFastEchoConfig relies on
                // this to look at the revision in a file shorter than the header.
                bytes.resize(done);
                return false;
            }
        }
        // A reused buffer may be longer than this read; the cut makes size() equal to what was
        // asked for.
        bytes.resize(done);
        return true;
    }

    bool moveTo(std::uint64_t offset) {
        if (offset == position_) {
            return true;
        }
        position_ = offset;
        return file_.seek(offset);
    }

    // True when the file holds the byte just before offset.
    bool reaches(std::uint64_t offset) {
        // A successful seek is not taken as proof that the file extends that far; reading a byte
        // is. Afterwards the position equals offset, so a following moveTo to the same place needs
        // no seek.
        Bytes last;
        return offset == 0 || (moveTo(offset - 1) && read(1, last));
    }

    std::uint64_t position() const { return position_; }

  private:
    platform::File& file_;
    std::uint64_t position_ = 0;
};

// Needs all 4644 bytes: the last field, blockAreaSize, takes bytes 4640 to 4643.
FastEchoHeader decodeHeader(const Bytes& bytes) {
    FastEchoHeader header;
    header.formatRevision = uint16At(bytes, 0);
    header.globalFlags = bytes[2];
    header.nodeCount = uint16At(bytes, 6);
    header.areaCount = uint16At(bytes, 8);
    header.netmailPath = textAt(bytes, 12, 112);
    header.protInboundPath = textAt(bytes, 124, 56);
    header.outboundPath = textAt(bytes, 180, 560);
    header.inboundPath = textAt(bytes, 740, 1048);
    // Ten entries of 34 bytes: one byte of kind, 31 of text, two of area number. The last one,
    // number 9, starts at 1788 + 9 * 34 = 2094.
    for (std::size_t i = 0; i < header.carbons.size(); ++i) {
        const std::size_t offset = 1788 + i * 34;
        header.carbons[i] = FastEchoCarbon{bytes[offset], textAt(bytes, offset + 1, 31),
                                           uint16At(bytes, offset + 32)};
    }
    header.tempOutboundPath = textAt(bytes, 2608, 622);
    header.forwardRequestCount = bytes[3230];
    header.groupDefaultCount = bytes[3231];
    header.akaCount = bytes[3250];
    header.sysopName = textAt(bytes, 3256, 496);
    header.tempInboundPath = textAt(bytes, 3752, 878);
    header.areaRecordSize = uint16At(bytes, 4630);
    header.groupDefaultRecordSize = uint16At(bytes, 4632);
    header.nodeRecordSize = uint16At(bytes, 4638);
    header.blockAreaSize = uint32At(bytes, 4640);
    return header;
}

// The last field ends at byte 98, which is the minimum record size that readGroupDefaults enforces
// beforehand.
FastEchoGroupDefault decodeGroupDefault(const Bytes& bytes) {
    return FastEchoGroupDefault{bytes[0],           uint16At(bytes, 72), uint16At(bytes, 74),
                                int16At(bytes, 92), int16At(bytes, 94),  int16At(bytes, 96)};
}

// The block's length alone sets the number of entries; the header's akaCount plays no part. A rest
// shorter than an entry is ignored: 100 bytes give two entries and leave 16 unread. The other two
// list decoders work the same way.
std::vector<FastEchoAka> decodeAkas(const Bytes& data) {
    std::vector<FastEchoAka> akas;
    for (std::size_t offset = 0; offset + akaEntrySize <= data.size(); offset += akaEntrySize) {
        // The first byte is also the low byte of the zone, so it can be 0 while the zone is not:
        // zone 256 is stored as 0, 1.
        akas.push_back(FastEchoAka{addressAt(data, offset), data[offset]});
    }
    return akas;
}

std::vector<FastEchoForwardRequest> decodeForwardRequests(const Bytes& data) {
    std::vector<FastEchoForwardRequest> requests;
    for (std::size_t offset = 0; offset + forwardRequestEntrySize <= data.size();
         offset += forwardRequestEntrySize) {
        requests.push_back(
            FastEchoForwardRequest{uint16At(data, offset), textAt(data, offset + 4, 156)});
    }
    return requests;
}

std::vector<FastEchoPacker> decodePackers(const Bytes& data) {
    std::vector<FastEchoPacker> packers;
    for (std::size_t offset = 0; offset + packerEntrySize <= data.size();
         offset += packerEntrySize) {
        packers.push_back(FastEchoPacker{textAt(data, offset, packerEntrySize)});
    }
    return packers;
}

// Takes a record of at least 95 bytes, where the name ends. The area bits behind it are left to
// the caller.
FastEchoNode decodeNode(Record record) {
    FastEchoNode node;
    node.address = addressAt(record, 0);
    node.akaIndex = record[16];
    node.group = record[18];
    node.nodeFlags = record[20];
    node.mailFlags = record[21];
    node.packerBits = record[22];
    node.packetPassword = textAt(record, 27, 9);
    node.areafixPassword = textAt(record, 36, 9);
    node.level = uint16At(record, 45);
    std::copy_n(record.begin() + 47, node.accessGroups.size(), node.accessGroups.begin());
    node.name = textAt(record, 59, 36);
    return node;
}

FastEchoArea decodeArea(Record record) {
    FastEchoArea area;
    area.name = textAt(record, 0, 54);
    area.areaNumber = uint16At(record, 54);
    area.readLevel = uint16At(record, 56);
    area.writeLevel = uint16At(record, 58);
    area.akaIndex = record[60];
    area.group = record[61];
    area.typeBits = record[62];
    area.optionFlags = {record[64], record[65]};
    area.purgeDays = int16At(record, 76);
    area.maxMessages = int16At(record, 78);
    area.secondPurgeDays = int16At(record, 80);
    // The path has no width of its own and takes whatever the record holds after byte 82: at most
    // 8 characters in a 90-byte record.
    area.path = textAt(record, 82, record.size() - 82);
    return area;
}

// The records of the group-defaults block that lie inside the block; the count the header
// gives is the most there can be.
FastEchoReadStatus readGroupDefaults(FileReader& in, std::uint32_t length, FastEchoConfig& config) {
    const FastEchoHeader& header = config.header;
    // Cleared before the count is looked at, so that a later block of this type replaces the
    // records of an earlier one instead of adding to them.
    config.groupDefaults.clear();
    if (header.groupDefaultCount == 0) {
        return FastEchoReadStatus::read;
    }
    const std::size_t size = header.groupDefaultRecordSize;
    // This also keeps a size of 0 away from the division below.
    if (size < fastEchoGroupDefaultMinimumSize) {
        return FastEchoReadStatus::badRecordSize;
    }
    // With 3 records announced, 98 bytes each and a block of 196 bytes, this gives 2, so the
    // reading never runs into the next block.
    const std::size_t count = std::min<std::size_t>(header.groupDefaultCount, length / size);
    Bytes record;
    for (std::size_t i = 0; i < count; ++i) {
        if (!in.read(size, record)) {
            return FastEchoReadStatus::truncated;
        }
        config.groupDefaults.push_back(decodeGroupDefault(record));
    }
    return FastEchoReadStatus::read;
}

FastEchoReadStatus readBlock(FileReader& in, std::uint16_t type, std::uint32_t length,
                             FastEchoConfig& config) {
    if (type == groupDefaultBlock) {
        return readGroupDefaults(in, length, config);
    }
    // Other types succeed without reading a byte; readBlockArea then moves past their data.
    if (type != akaBlock && type != forwardRequestBlock && type != packerBlock) {
        return FastEchoReadStatus::read;
    }
    Bytes data;
    if (!in.read(length, data)) {
        return FastEchoReadStatus::truncated;
    }
    if (type == akaBlock) {
        // Assignment makes the last block of a type win. A block of length 0 still sets an empty
        // list, which differs from the absent one of a file without such a block.
        config.akas = decodeAkas(data);
    } else if (type == forwardRequestBlock) {
        config.forwardRequests = decodeForwardRequests(data);
    } else {
        config.packers = decodePackers(data);
    }
    return FastEchoReadStatus::read;
}

// Every block is left at its announced end, whatever its reading consumed, so that the walk
// stays on the block headers.
FastEchoReadStatus readBlockArea(FileReader& in, FastEchoConfig& config) {
    // Added in 64 bits, since a block area size near 0xFFFFFFFF plus the header would wrap around
    // in 32.
    const std::uint64_t blockAreaEnd =
        fastEchoHeaderSize + std::uint64_t{config.header.blockAreaSize};
    // Counts announced bytes, not bytes read: an AKA block with one entry adds 6 + 42 = 48. The
    // last block may carry it past blockAreaSize, which simply ends the loop.
    std::uint64_t walked = 0;
    Bytes blockHeader;
    while (walked < config.header.blockAreaSize) {
        if (!in.read(blockHeaderSize, blockHeader)) {
            return FastEchoReadStatus::truncated;
        }
        const std::uint16_t type = uint16At(blockHeader, 0);
        const std::uint32_t length = uint32At(blockHeader, 2);
        // The position now stands just behind the block header, so this is where the next header
        // begins.
        const std::uint64_t dataEnd = in.position() + length;
        const FastEchoReadStatus status = readBlock(in, type, length, config);
        if (status != FastEchoReadStatus::read) {
            return status;
        }
        if (!in.moveTo(dataEnd)) {
            return FastEchoReadStatus::truncated;
        }
        walked += blockHeaderSize + std::uint64_t{length};
    }
    // Skipped blocks were passed by seeking, and a last block may have overshot, so the end given
    // by the header is checked by itself. Success leaves the reader exactly where the node records
    // start.
    return in.reaches(blockAreaEnd) ? FastEchoReadStatus::read : FastEchoReadStatus::truncated;
}

// Reads count records of size bytes from offset on, several at a time, and hands each to take
// with its position.
template <typename Take>
FastEchoReadStatus readRecords(FileReader& in, std::uint64_t offset, std::size_t count,
                               std::size_t size, std::size_t minimumSize, Take take) {
    // Tested before the size, so a file without such records may give any record size, even 0.
    if (count == 0) {
        return FastEchoReadStatus::read;
    }
    if (size < minimumSize) {
        return FastEchoReadStatus::badRecordSize;
    }
    if (!in.moveTo(offset)) {
        return FastEchoReadStatus::truncated;
    }
    // A size of 300 bytes gives 873 records per read. The size is not 0 here, because both callers
    // pass a minimum above 0.
    const std::size_t perChunk = std::max<std::size_t>(1, recordChunkSize / size);
    Bytes chunk;
    for (std::size_t first = 0; first < count; first += perChunk) {
        const std::size_t records = std::min(perChunk, count - first);
        if (!in.read(records * size, chunk)) {
            return FastEchoReadStatus::truncated;
        }
        for (std::size_t i = 0; i < records; ++i) {
            // The record is a view into chunk, which the next read overwrites, so take must copy
            // what it wants to keep.
            take(first + i, Record(chunk).subspan(i * size, size));
        }
    }
    return FastEchoReadStatus::read;
}

FastEchoReadStatus readNodesAndAreas(FileReader& in, FastEchoConfig& config) {
    const FastEchoHeader& header = config.header;
    const std::uint64_t nodesStart = fastEchoHeaderSize + std::uint64_t{header.blockAreaSize};
    // The widening comes before the multiplication: 65535 records of 65535 bytes overflow a 32-bit
    // int.
    const std::uint64_t areasStart =
        nodesStart + std::uint64_t{header.nodeCount} * header.nodeRecordSize;
    // Built before readRecords has checked the record size, which works because
    // areaNumbersInNodeRecord gives 0 for sizes that are too small.
    AreaLinksBuilder links(areaNumbersInNodeRecord(header.nodeRecordSize), header.nodeCount);
    const FastEchoReadStatus status = readRecords(
        in, nodesStart, header.nodeCount, header.nodeRecordSize, fastEchoNodeMinimumSize,
        [&](std::size_t index, Record record) {
            // Pushed in file order, so the place in nodes equals the index handed to the links
            // below.
            config.nodes.push_back(decodeNode(record));
            // The minimum size of 95 keeps this offset inside the record; at exactly 95 the bits
            // are empty and nothing is linked.
            const Record bits = record.subspan(areaBitsOffset);
            links.linkRecord(static_cast<std::uint16_t>(index), bits.data(), bits.size());
        });
    if (status != FastEchoReadStatus::read) {
        return status;
    }
    config.areaLinks = std::move(links).build();
    return readRecords(
        in, areasStart, header.areaCount, header.areaRecordSize, fastEchoAreaMinimumSize,
        [&](std::size_t, Record record) { config.areas.push_back(decodeArea(record)); });
}

}  // namespace

FastEchoReadResult readFastEchoConfig(platform::File& file) {
    FileReader in(file);
    Bytes headerBytes;
    const bool wholeHeader = in.read(fastEchoHeaderSize, headerBytes);
    // The revision is judged as soon as its two bytes are there, before asking for the whole
    // header: a short file of another revision reports wrongRevision, not truncated.
    if (headerBytes.size() < sizeof(std::uint16_t)) {
        return FastEchoReadResult{FastEchoReadStatus::truncated, nullptr};
    }
    if (uint16At(headerBytes, 0) != fastEchoRevision) {
        return FastEchoReadResult{FastEchoReadStatus::wrongRevision, nullptr};
    }
    if (!wholeHeader) {
        return FastEchoReadResult{FastEchoReadStatus::truncated, nullptr};
    }
    auto config = std::make_unique<FastEchoConfig>();
    config->header = decodeHeader(headerBytes);
    FastEchoReadStatus status = readBlockArea(in, *config);
    if (status == FastEchoReadStatus::read) {
        status = readNodesAndAreas(in, *config);
    }
    if (status != FastEchoReadStatus::read) {
        return FastEchoReadResult{status, nullptr};
    }
    return FastEchoReadResult{status, std::move(config)};
}

// Takes ownership, so the caller has to move its pointer in and holds null afterwards. A null
// pointer is accepted and does nothing.
void freeFastEchoConfig(std::unique_ptr<FastEchoConfig> config) {
    config.reset();
}

std::size_t areaNumbersInNodeRecord(std::size_t recordSize) {
    // The comparison guards the unsigned subtraction. A size of 96 gives 8 area numbers; from 95 +
    // 8192 bytes on the result stays at 65536.
    return recordSize <= areaBitsOffset
               ? 0
               : std::min(areaNumberCount, (recordSize - areaBitsOffset) * 8);
}

bool AreaLinks::linked(std::uint16_t areaNumber, std::uint16_t node) const {
    // Covers area numbers beyond the records' bits, and also a table without a single link, whose
    // rows_ is still empty.
    if (areaNumber >= rows_.size()) {
        return false;
    }
    const Row& row = rows_[areaNumber];
    if (row.bits.empty()) {
        return std::binary_search(row.nodes.begin(), row.nodes.end(), node);
    }
    // Node 130 is bit 2 of word 2. The size check answers false for a node index beyond the row.
    return node / 64u < row.bits.size() && (row.bits[node / 64u] >> node % 64u & 1) != 0;
}

void AreaLinks::addLinks(std::uint16_t areaNumber, const std::uint16_t* nodes, std::size_t count) {
    if (rows_.empty()) {
        rows_.resize(areaNumbers_);
    }
    Row& row = rows_[areaNumber];
    // For 200 nodes a row of bits takes 4 words, 32 bytes, as much as 16 listed indexes; a 17th
    // link turns the list into bits.
    if (row.bits.empty() &&
        (row.nodes.size() + count) * sizeof(std::uint16_t) > wordsPerRow_ * sizeof(std::uint64_t)) {
        // The bits must exist before the nested call, which then goes straight to the branch below
        // instead of converting again. The exchange empties the list, as readers take the layout
        // from bits alone.
        row.bits.assign(wordsPerRow_, 0);
        const std::vector<std::uint16_t> listed = std::exchange(row.nodes, {});
        addLinks(areaNumber, listed.data(), listed.size());
    }
    if (!row.bits.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            // Setting a bit twice changes nothing, so order and duplicates do not matter in this
            // layout. at() throws for a node index beyond the row's words.
            row.bits.at(nodes[i] / 64u) |= std::uint64_t{1} << nodes[i] % 64u;
        }
        return;
    }
    // Marks the seam between old and new links, so that the check looks at the new ones and the
    // seam rather than at the whole row.
    const std::size_t start = row.nodes.size();
    row.nodes.insert(row.nodes.end(), nodes, nodes + count);
    // Records come in node order; only links made by hand may need sorting.
    if (!std::is_sorted(row.nodes.begin() + static_cast<std::ptrdiff_t>(start), row.nodes.end()) ||
        (start > 0 && row.nodes[start - 1] >= row.nodes[start])) {
        // A row of 0, 2 that receives 1 has to be sorted as a whole. Sorting comes before unique,
        // which drops equal neighbours only; linked searches the list by halves and needs the
        // order.
        std::sort(row.nodes.begin(), row.nodes.end());
        row.nodes.erase(std::unique(row.nodes.begin(), row.nodes.end()), row.nodes.end());
    }
}

AreaLinksBuilder::AreaLinksBuilder(std::size_t areaNumbers, std::size_t nodeCount) {
    links_.areaNumbers_ = std::min(areaNumbers, areaNumberCount);
    // Rounded up to whole words: 64 nodes take one word, 65 take two.
    links_.wordsPerRow_ = (nodeCount + 63) / 64;
}

void AreaLinksBuilder::link(std::uint16_t areaNumber, std::uint16_t node) {
    // Area numbers without a bit in the records are dropped silently. This also keeps
    // sortPending's indexes within its tables.
    if (!links_.holds(areaNumber)) {
        return;
    }
    // Area 9 and node 2 become 0x00090002; sortPending takes the halves apart again.
    pending_.push_back(std::uint32_t{areaNumber} << 16 | node);
    if (pending_.size() == pendingLinksLimit) {
        sortPending();
    }
}

namespace {

// Eight bytes of area bits as one number, the first byte lowest, whatever the host.
std::uint64_t bitsWord(const std::uint8_t* bytes) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Copied rather than read through a cast pointer, because the bits may start at any
        // address.
        std::memcpy(&word, bytes, sizeof word);
    } else {
        for (std::size_t i = 8; i-- > 0;) {
            word = word << 8 | bytes[i];
        }
    }
    return word;
}

}  // namespace

// Eight bytes at a time, and then only their set bits: most of a hub's area bits are clear.
void AreaLinksBuilder::linkRecord(std::uint16_t node, const std::uint8_t* bits, std::size_t size) {
    // Stops at the shorter of the data given and the area numbers held, rounded up to bytes;
    // surplus bits of the last byte are turned away by link.
    const std::size_t bytes = std::min(size, (links_.areaNumbers_ + 7) / 8);
    // A 300-byte record has 205 bytes of bits: 200 go through the loop, 5 through the tail.
    const std::size_t whole = bytes / 8 * 8;
    for (std::size_t start = 0; start < whole; start += 8) {
        if (const std::uint64_t word = bitsWord(bits + start); word != 0) {
            linkWord(node, start, word);
        }
    }
    if (whole < bytes) {
        // The last bytes are padded with zeros to a full word, so nothing is read past the record
        // and the padding links nothing.
        std::array<std::uint8_t, 8> tail{};
        std::copy(bits + whole, bits + bytes, tail.begin());
        linkWord(node, whole, bitsWord(tail.data()));
    }
}

void AreaLinksBuilder::linkWord(std::uint16_t node, std::size_t start, std::uint64_t word) {
    // word & (word - 1) clears the lowest set bit, so the loop runs once per set bit.
    for (; word != 0; word &= word - 1) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(word));
        // Within a byte, the most significant bit stands for the lowest area number.
        link(static_cast<std::uint16_t>((start + bit / 8) * 8 + 7 - bit % 8), node);
    }
}

// A counting sort, which keeps the order of the links within an area number.
void AreaLinksBuilder::sortPending() {
    // One element longer than the area numbers, with counts kept one place up, so that the sums
    // below give both start and end of an area's links. Links to areas 2, 0, 2 out of three count
    // as 0, 1, 0, 2 and sum to 0, 1, 1, 3: area 2 owns places 1 and 2.
    std::vector<std::size_t> starts(links_.areaNumbers_ + 1, 0);
    for (const std::uint32_t link : pending_) {
        ++starts[(link >> 16) + 1];
    }
    for (std::size_t area = 1; area < starts.size(); ++area) {
        starts[area] += starts[area - 1];
    }
    std::vector<std::uint16_t> nodes(pending_.size());
    // A separate copy moves forward as places fill, since starts is still needed to cut out the
    // ranges.
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (const std::uint32_t link : pending_) {
        nodes[next[link >> 16]++] = static_cast<std::uint16_t>(link & 0xFFFF);
    }
    for (std::size_t area = 0; area < links_.areaNumbers_; ++area) {
        // Areas without links are passed over; addLinks counts on at least one new link when it
        // compares the seam.
        if (starts[area + 1] > starts[area]) {
            links_.addLinks(static_cast<std::uint16_t>(area), nodes.data() + starts[area],
                            starts[area + 1] - starts[area]);
        }
    }
    pending_.clear();
}

// Sorts the last, partly filled batch, then gives the table away. Callable only on an rvalue, as
// the builder is spent afterwards.
AreaLinks AreaLinksBuilder::build() && {
    if (!pending_.empty()) {
        sortPending();
    }
    return std::move(links_);
}

}  // namespace lantern
