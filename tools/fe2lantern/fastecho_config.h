#pragma once

// The binary configuration of FastEcho 1.46, as far as the converter reads it. Every integer of
// the file is little-endian; records and blocks are decoded field by field, whatever the host.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace lantern {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t fastEchoHeaderSize = 4644;
inline constexpr std::uint16_t fastEchoRevision = 6;

// The smallest records that hold every field the converter reads.
inline constexpr std::size_t fastEchoNodeMinimumSize = 95;
inline constexpr std::size_t fastEchoAreaMinimumSize = 82;
inline constexpr std::size_t fastEchoGroupDefaultMinimumSize = 98;

struct FastEchoCarbon {
    std::uint8_t kind = 0;  // 0 empty, 1 from, 2 to, 3 subject, 4 kludge
    std::string text;
    std::uint16_t areaNumber = 0;
};

struct FastEchoHeader {
    std::uint16_t formatRevision = 0;
    std::uint8_t globalFlags = 0;
    std::uint16_t nodeCount = 0;
    std::uint16_t areaCount = 0;
    std::string netmailPath;
    std::string protInboundPath;
    std::string outboundPath;
    std::string inboundPath;
    std::array<FastEchoCarbon, 10> carbons;
    std::string tempOutboundPath;
    std::uint8_t forwardRequestCount = 0;
    std::uint8_t groupDefaultCount = 0;
    std::uint8_t akaCount = 0;
    std::string sysopName;
    std::string tempInboundPath;
    std::uint16_t areaRecordSize = 0;
    std::uint16_t groupDefaultRecordSize = 0;
    std::uint16_t nodeRecordSize = 0;
    std::uint32_t blockAreaSize = 0;
};

struct FastEchoAddress {
    std::uint16_t zone = 0;
    std::uint16_t net = 0;
    std::uint16_t node = 0;
    std::uint16_t point = 0;
};

struct FastEchoAka {
    FastEchoAddress address;
    std::uint8_t firstByte = 0;  // the low byte of the zone: 0 leaves the entry out of the list
};

struct FastEchoGroupDefault {
    std::uint8_t group = 0;
    std::uint16_t readLevel = 0;
    std::uint16_t writeLevel = 0;
    std::int16_t purgeDays = 0;
    std::int16_t maxMessages = 0;
    std::int16_t secondPurgeDays = 0;
};

struct FastEchoForwardRequest {
    std::uint16_t nodeIndex = 0;
    std::string requestFile;
};

struct FastEchoPacker {
    std::string name;
};

struct FastEchoNode {
    FastEchoAddress address;
    std::uint8_t akaIndex = 0;
    std::uint8_t group = 0;
    std::uint8_t nodeFlags = 0;  // 1 paused, 64 areas created automatically
    std::uint8_t mailFlags = 0;  // bits 0-1 flavour code, 4 direct
    std::uint8_t packerBits = 0;
    std::string packetPassword;
    std::string areafixPassword;
    std::uint16_t level = 0;
    std::array<std::uint8_t, 4> accessGroups{};  // in file order
    std::string name;
};

// Which nodes each area number is linked to, as the area bits of the node records say (bit 7 of
// the first byte for area number 0), kept area by area so that the links of one area lie
// together. An area's few links are a list of node indexes; once the list would be larger than
// a bit per node, it becomes a row of bits, so memory stays below the records' own bits.
class AreaLinks {
  public:
    AreaLinks() = default;

    // Whether the records hold a bit for the area number at all.
    bool holds(std::uint16_t areaNumber) const { return areaNumber < areaNumbers_; }
    bool linked(std::uint16_t areaNumber, std::uint16_t node) const;

    // Calls visit with the index of every node linked to the area number, in node order.
    template <typename Visit>
    void forEachNode(std::uint16_t areaNumber, Visit visit) const {
        if (areaNumber >= rows_.size()) {
            return;
        }
        const Row& row = rows_[areaNumber];
        if (row.bits.empty()) {
            for (const std::uint16_t node : row.nodes) {
                visit(node);
            }
            return;
        }
        for (std::size_t word = 0; word < row.bits.size(); ++word) {
            for (std::uint64_t bits = row.bits[word]; bits != 0; bits &= bits - 1) {
                visit(static_cast<std::uint16_t>(word * 64 +
                                                 static_cast<std::size_t>(std::countr_zero(bits))));
            }
        }
    }

  private:
    friend class AreaLinksBuilder;

    struct Row {
        std::vector<std::uint16_t> nodes;  // in node order, while the row has no bits
        std::vector<std::uint64_t> bits;   // bit n % 64 of word n / 64 for node n
    };

    // Adds links of one area number, in node order after those it has.
    void addLinks(std::uint16_t areaNumber, const std::uint16_t* nodes, std::size_t count);

    std::size_t areaNumbers_ = 0;
    std::size_t wordsPerRow_ = 0;
    std::vector<Row> rows_;  // one per area number once a node is linked
};

// Gathers the links node by node, as the records come, and sorts them by area number a batch at
// a time: a link then costs no visit to its area's row of its own.
class AreaLinksBuilder {
  public:
    // For nodeCount nodes whose records hold the bits of the first areaNumbers area numbers.
    AreaLinksBuilder(std::size_t areaNumbers, std::size_t nodeCount);

    void link(std::uint16_t areaNumber, std::uint16_t node);
    // Links the node to every area number whose bit is set in the record's area bits.
    void linkRecord(std::uint16_t node, const std::uint8_t* bits, std::size_t size);

    AreaLinks build() &&;

  private:
    // The eight bytes of area bits from byte start on, as bitsWord gives them.
    void linkWord(std::uint16_t node, std::size_t start, std::uint64_t word);
    void sortPending();

    AreaLinks links_;
    std::vector<std::uint32_t> pending_;  // area number << 16 | node, in the order linked
};

struct FastEchoArea {
    std::string name;
    std::uint16_t areaNumber = 0;
    std::uint16_t readLevel = 0;
    std::uint16_t writeLevel = 0;
    std::uint8_t akaIndex = 0;
    std::uint8_t group = 0;
    std::uint8_t typeBits = 0;  // low nibble base type, high nibble area kind
    std::array<std::uint8_t, 2> optionFlags{};
    std::int16_t purgeDays = 0;
    std::int16_t maxMessages = 0;
    std::int16_t secondPurgeDays = 0;
    std::string path;
};

// The blocks are absent when the file has no block of their type.
struct FastEchoConfig {
    FastEchoHeader header;
    std::vector<FastEchoNode> nodes;  // a node's position is its node index
    AreaLinks areaLinks;
    std::vector<FastEchoArea> areas;
    std::vector<FastEchoGroupDefault> groupDefaults;
    std::optional<std::vector<FastEchoAka>> akas;
    std::optional<std::vector<FastEchoForwardRequest>> forwardRequests;
    std::optional<std::vector<FastEchoPacker>> packers;
};

enum class FastEchoReadStatus {
    read,
    wrongRevision,  // nothing beyond the header has been read
    truncated,      // the file ends before what its header announces
    badRecordSize,  // a record size too small for the fields of its record
};

struct FastEchoReadResult {
    FastEchoReadStatus status = FastEchoReadStatus::truncated;
    std::unique_ptr<FastEchoConfig> config;  // only when status is read
};

// Reads the file from its start. Memory grows only with what the file really holds, so a header
// that announces more than the file has fails after reading what is there.
FastEchoReadResult readFastEchoConfig(platform::File& file);

// Releases the record with everything it holds.
void freeFastEchoConfig(std::unique_ptr<FastEchoConfig> config);

// How many area numbers a node record of this size has bits for.
std::size_t areaNumbersInNodeRecord(std::size_t recordSize);

}  // namespace lantern
