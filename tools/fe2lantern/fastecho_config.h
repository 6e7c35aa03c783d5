#pragma once

// The binary configuration of FastEcho 1.46, as far as the converter reads it. Every integer of
// the file is little-endian; records and blocks are decoded field by field, whatever the host.

#include <array>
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
    Bytes record;  // the whole record: its area bits run from offset 95 to its end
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

// True when the node's bit for the area number is set; false also when the bit lies beyond the
// node's record.
bool linkHasArea(const FastEchoNode& node, std::uint16_t areaNumber);

// Whether a node record of this size has a bit for the area number at all.
bool nodeRecordHoldsArea(std::size_t recordSize, std::uint16_t areaNumber);

}  // namespace lantern
