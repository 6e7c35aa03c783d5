#include "tools/fe2lantern/lantern_text.h"

#include <algorithm>
#include <cstdarg>
#include <string_view>

#include "common/format.h"
#include "common/text.h"

namespace lantern {

namespace {

constexpr std::uint8_t deletesDupes = 8;
constexpr std::uint8_t nodePaused = 1;
constexpr std::uint8_t nodeAutoCreates = 64;
constexpr std::uint8_t mailDirect = 4;
constexpr unsigned noPacker = 15;

constexpr unsigned baseMsg = 1;
constexpr unsigned baseSquish = 2;
constexpr unsigned baseJam = 3;
constexpr unsigned basePassthrough = 7;
constexpr unsigned kindEchomail = 0;
constexpr unsigned kindNetmail = 1;
constexpr unsigned kindLocal = 2;

constexpr std::string_view separator =
    "##################################################################\n";

// The output file behind a buffer; the first failed write is remembered and ends the writing.
class TextOutput {
  public:
    explicit TextOutput(platform::File& file) : file_(file) {}

    [[gnu::format(printf, 2, 3)]] void put(const char* format, ...) {
        std::va_list arguments;
        va_start(arguments, format);
        buffer_ += vformatted(format, arguments);
        va_end(arguments);
        if (buffer_.size() >= flushSize) {
            flush();
        }
    }

    void putText(std::string_view text) { buffer_ += text; }

    bool failed() const { return failed_; }

    // Writes what is left; false when any write failed.
    bool finish() {
        flush();
        return !failed_;
    }

  private:
    void flush() {
        if (!failed_ && !buffer_.empty()) {
            failed_ = !file_.write(buffer_);
        }
        buffer_.clear();
    }

    static constexpr std::size_t flushSize = 64 * 1024;

    platform::File& file_;
    std::string buffer_;
    bool failed_ = false;
};

class Converter {
  public:
    Converter(const FastEchoConfig& config, TextOutput& out, std::FILE* warnings)
        : config_(config), header_(config.header), out_(out), warnings_(warnings) {}

    // The first failed write ends the conversion: nothing after it can reach the file.
    void writeAll() {
        warnAboutShortBlocks();
        writeTitle();
        writeSystem();
        for (std::size_t index = 0; index < config_.nodes.size() && !out_.failed(); ++index) {
            writeNode(index, config_.nodes[index]);
        }
        writeAreasHeading();
        for (std::size_t index = 0; index < config_.areas.size() && !out_.failed(); ++index) {
            writeArea(config_.areas[index]);
        }
        if (!out_.failed()) {
            writeCarbons();
        }
    }

  private:
    template <typename Entry>
    static std::size_t entryCount(const std::optional<std::vector<Entry>>& block) {
        return block ? block->size() : 0;
    }

    // The entries of a block that the header's count selects.
    template <typename Entry>
    static std::size_t usedEntries(const std::optional<std::vector<Entry>>& block, unsigned count) {
        return std::min<std::size_t>(entryCount(block), count);
    }

    const FastEchoAka* akaAt(std::uint8_t index) const {
        return index < entryCount(config_.akas) ? &(*config_.akas)[index] : nullptr;
    }

    void warnAboutShortBlocks() const {
        if (header_.akaCount > entryCount(config_.akas)) {
            std::fprintf(warnings_,
                         "Warning: the header announces %u system addresses, the AKA block holds "
                         "%zu; the missing ones are left out\n",
                         unsigned{header_.akaCount}, entryCount(config_.akas));
        }
        if (header_.forwardRequestCount > entryCount(config_.forwardRequests)) {
            std::fprintf(warnings_,
                         "Warning: the header announces %u forward requests, the forward-request "
                         "block holds %zu; the missing ones are left out\n",
                         unsigned{header_.forwardRequestCount},
                         entryCount(config_.forwardRequests));
        }
        if (header_.groupDefaultCount > config_.groupDefaults.size()) {
            std::fprintf(warnings_,
                         "Warning: the header announces %u group defaults, the group-defaults "
                         "block holds %zu; the missing ones are left out\n",
                         unsigned{header_.groupDefaultCount}, config_.groupDefaults.size());
        }
        const std::size_t requests =
            usedEntries(config_.forwardRequests, header_.forwardRequestCount);
        for (std::size_t i = 0; i < requests; ++i) {
            const unsigned nodeIndex = (*config_.forwardRequests)[i].nodeIndex;
            if (nodeIndex >= config_.nodes.size()) {
                std::fprintf(warnings_,
                             "Warning: forward request %zu names node %u, beyond the %zu nodes; "
                             "it is left out\n",
                             i, nodeIndex, config_.nodes.size());
            }
        }
    }

    void writeTitle() {
        out_.put("# fastecho.cfg 1.46 -> vrk_temp.cfg.\n\n");
        out_.put("# Check this file, please!\n\n");
        out_.putText(separator);
        out_.put("# System\n\n");
    }

    void writeSystem() {
        out_.put("Sysop %s\n", header_.sysopName.c_str());
        const std::size_t akas = usedEntries(config_.akas, header_.akaCount);
        for (std::size_t i = 0; i < akas; ++i) {
            const FastEchoAka& aka = (*config_.akas)[i];
            if (aka.firstByte != 0) {
                out_.put("Address %s\n", addressText(aka.address).c_str());
            }
        }
        out_.put("\n");
        out_.put("Inbound\t%s\n", header_.inboundPath.c_str());
        out_.put("ProtInbound\t%s\n", header_.protInboundPath.c_str());
        out_.put("TempInbound\t%s\n", header_.tempInboundPath.c_str());
        out_.put("Outbound\t%s\n", header_.outboundPath.c_str());
        out_.put("TempOutbound\t%s\n", header_.tempOutboundPath.c_str());
        out_.put("\n");
        out_.putText(separator);
        out_.put("# Nodes\n\n");
    }

    void writeNode(std::size_t index, const FastEchoNode& node) {
        const std::string address = addressText(node.address);
        out_.put("Link %s\n", node.name.c_str());
        out_.put("Aka %s\n", address.c_str());
        if (const FastEchoAka* aka = akaAt(node.akaIndex)) {
            out_.put("OurAka %s\n", addressText(aka->address).c_str());
        } else {
            std::fprintf(warnings_,
                         "Warning: link %s: AKA index %u lies beyond the AKA block; its OurAka "
                         "line is left out\n",
                         address.c_str(), unsigned{node.akaIndex});
        }
        writePasswords(node);
        out_.put("Level %d\n", int{node.level});
        out_.put("LinkGrp %s\n", groupText(node.group).c_str());
        out_.put("AccessGrp %s\n", accessGroupsText(node.accessGroups).c_str());
        if ((node.nodeFlags & nodeAutoCreates) != 0) {
            writeAutoAreaCreate(node);
        }
        writeForwardRequests(index);
        writeFlavour(node, address);
        writePacker(node, address);
        if ((node.nodeFlags & nodePaused) != 0) {
            out_.put("Pause\n");
        }
        out_.put("\n");
    }

    void writePasswords(const FastEchoNode& node) {
        out_.put("Password %s\n", lowerCased(node.packetPassword).c_str());
        if (!equalsIgnoringCase(node.packetPassword, node.areafixPassword)) {
            out_.put("AreafixPWD %s\n", lowerCased(node.areafixPassword).c_str());
        }
    }

    // The options that bound how long messages stay: a purge age and a message count.
    void writeLimits(std::int16_t purgeDays, std::int16_t secondPurgeDays,
                     std::int16_t maxMessages) {
        if (purgeDays != 0) {
            out_.put(" -p %d", int{purgeDays});
        } else if (secondPurgeDays != 0) {
            out_.put(" -p %d", int{secondPurgeDays});
        }
        if (maxMessages != 0) {
            out_.put(" -$m %d", int{maxMessages});
        }
    }

    void writeLevels(std::uint16_t readLevel, std::uint16_t writeLevel) {
        if (readLevel != 0) {
            out_.put(" -lr %d", int{readLevel});
        }
        if (writeLevel != 0) {
            out_.put(" -lw %d", int{writeLevel});
        }
    }

    void writeDupeCheck() {
        out_.put((header_.globalFlags & deletesDupes) != 0 ? " -dupeCheck del"
                                                           : " -dupeCheck move");
    }

    void writeAutoAreaCreate(const FastEchoNode& node) {
        out_.put("AutoAreaCreate on\n");
        for (const FastEchoGroupDefault& defaults : config_.groupDefaults) {
            if (defaults.group != node.group) {
                continue;
            }
            out_.put("AutoAreaCreateDefaults -g %s", groupText(defaults.group).c_str());
            writeLevels(defaults.readLevel, defaults.writeLevel);
            writeLimits(defaults.purgeDays, defaults.secondPurgeDays, defaults.maxMessages);
            writeDupeCheck();
            out_.put(" -dupeHistory 11\n");
        }
    }

    void writeForwardRequests(std::size_t index) {
        const std::size_t requests =
            usedEntries(config_.forwardRequests, header_.forwardRequestCount);
        for (std::size_t i = 0; i < requests; ++i) {
            const FastEchoForwardRequest& request = (*config_.forwardRequests)[i];
            if (request.nodeIndex == index) {
                out_.put("ForwardRequests on\n");
                out_.put("ForwardRequestFile %s\n", lowerCased(request.requestFile).c_str());
            }
        }
    }

    void writeFlavour(const FastEchoNode& node, const std::string& address) {
        switch (node.mailFlags & 3) {
            case 0:
                out_.put((node.mailFlags & mailDirect) != 0 ? "EchomailFlavour Direct\n"
                                                            : "EchomailFlavour Normal\n");
                return;
            case 1:
                out_.put("EchomailFlavour Hold\n");
                return;
            case 2:
                out_.put("EchomailFlavour Crash\n");
                return;
            default:
                out_.put(
                    "# EchomailFlavour left out: FastEcho flavour code 3 has no lantern "
                    "equivalent\n");
                std::fprintf(warnings_,
                             "Warning: link %s: FastEcho flavour code %u has no lantern flavour; "
                             "its EchomailFlavour line is a comment\n",
                             address.c_str(), unsigned{node.mailFlags & 3u});
        }
    }

    void writePacker(const FastEchoNode& node, const std::string& address) {
        const unsigned packer = node.packerBits >> 1 & 0x0F;
        if (packer == noPacker) {
            return;
        }
        if (packer < entryCount(config_.packers)) {
            out_.put("Packer %s\n", (*config_.packers)[packer].name.c_str());
            return;
        }
        std::fprintf(warnings_,
                     "Warning: link %s: packer %u lies beyond the packer block; its Packer line "
                     "is left out\n",
                     address.c_str(), packer);
    }

    void writeAreasHeading() {
        out_.put("\n");
        out_.putText(separator);
        out_.put("# Areas\n\n");
        out_.put("NetmailArea NetmailArea %s\n\n", header_.netmailPath.c_str());
    }

    static bool converted(unsigned baseType, unsigned kind) {
        const bool knownBase = baseType == baseMsg || baseType == baseSquish ||
                               baseType == baseJam || baseType == basePassthrough;
        return knownBase && (kind == kindEchomail || kind == kindNetmail || kind == kindLocal);
    }

    static const char* areaStatement(unsigned kind) {
        switch (kind) {
            case kindEchomail:
                return "EchoArea";
            case kindNetmail:
                return "#NetmailArea";
            default:
                return "LocalArea";
        }
    }

    void writeArea(const FastEchoArea& area) {
        const unsigned baseType = area.typeBits & 0x0F;
        const unsigned kind = area.typeBits >> 4;
        if (!converted(baseType, kind)) {
            return;
        }
        out_.put("%s", areaStatement(kind));
        out_.put(" %s", area.name.c_str());
        if (baseType == basePassthrough) {
            out_.put(" Passthrough");
        } else {
            out_.put(" %s", area.path.c_str());
            if (baseType == baseSquish) {
                out_.put(" -b Squish");
            } else if (baseType == baseJam) {
                out_.put(" -b Jam");
            }
        }
        out_.put(" -g %s", groupText(area.group).c_str());
        writeLevels(area.readLevel, area.writeLevel);
        writeAreaOptions(area);
        if (const FastEchoAka* aka = akaAt(area.akaIndex)) {
            out_.put(" -a %s", addressText(aka->address).c_str());
        } else {
            std::fprintf(warnings_,
                         "Warning: area %s: AKA index %u lies beyond the AKA block; its -a option "
                         "is left out\n",
                         area.name.c_str(), unsigned{area.akaIndex});
        }
        writeLimits(area.purgeDays, area.secondPurgeDays, area.maxMessages);
        if (kind == kindEchomail) {
            writeDupeCheck();
            out_.put(" -dupeHistory 11");
        }
        writeAreaLinks(area);
        out_.put("\n");
    }

    void writeAreaOptions(const FastEchoArea& area) {
        const std::uint8_t first = area.optionFlags[0];
        const std::uint8_t second = area.optionFlags[1];
        if ((second & 4) != 0) {
            out_.put(" -h");
        }
        if ((first & 32) != 0) {
            out_.put(" -mandatory");
        }
        if ((first & 2) != 0) {
            out_.put(" -tinysb");
        }
        if ((second & 1) != 0) {
            out_.put(" -nopause");
        }
    }

    // All node records have one size, so an area's bit lies within all of them or none.
    void writeAreaLinks(const FastEchoArea& area) {
        if (!config_.nodes.empty() &&
            !nodeRecordHoldsArea(config_.nodes.front().record.size(), area.areaNumber)) {
            std::fprintf(warnings_,
                         "Warning: area %s: area number %u lies beyond the node records; its "
                         "links are left out\n",
                         area.name.c_str(), unsigned{area.areaNumber});
            return;
        }
        for (const FastEchoNode& node : config_.nodes) {
            if (linkHasArea(node, area.areaNumber)) {
                out_.put(" %s", addressText(node.address).c_str());
            }
        }
    }

    static const char* carbonStatement(std::uint8_t kind) {
        switch (kind) {
            case 1:
                return "CarbonFrom";
            case 2:
                return "CarbonTo";
            case 3:
                return "CarbonSubj";
            case 4:
                return "CarbonKludge";
            default:
                return nullptr;
        }
    }

    // A carbon entry of a kind without a statement is kept as comments, so that the operator
    // sees what the FastEcho file asked for.
    void writeCarbons() {
        out_.put("\n");
        for (std::size_t i = 0; i < header_.carbons.size(); ++i) {
            const FastEchoCarbon& carbon = header_.carbons[i];
            if (carbon.kind == 0) {
                continue;
            }
            const char* statement = carbonStatement(carbon.kind);
            if (statement != nullptr) {
                out_.put("%s", statement);
                out_.put(" %s\n", carbon.text.c_str());
            } else {
                out_.put("# Carbon copy of FastEcho kind %u left out: %s\n", unsigned{carbon.kind},
                         carbon.text.c_str());
                std::fprintf(warnings_,
                             "Warning: carbon copy %zu: FastEcho kind %u has no lantern "
                             "statement; it is written as comments\n",
                             i, unsigned{carbon.kind});
            }
            for (const FastEchoArea& area : config_.areas) {
                if (area.areaNumber == carbon.areaNumber) {
                    out_.put(statement != nullptr ? "CarbonArea %s\n\n" : "#CarbonArea %s\n\n",
                             area.name.c_str());
                }
            }
        }
    }

    const FastEchoConfig& config_;
    const FastEchoHeader& header_;
    TextOutput& out_;
    std::FILE* warnings_;
};

}  // namespace

std::string addressText(const FastEchoAddress& address) {
    if (address.point != 0) {
        return formatted("%d:%d/%d.%d", int{address.zone}, int{address.net}, int{address.node},
                         int{address.point});
    }
    return formatted("%d:%d/%d", int{address.zone}, int{address.net}, int{address.node});
}

std::string groupText(std::uint8_t group) {
    if (group <= 25) {
        return std::string(1, static_cast<char>('A' + group));
    }
    return formatted("%d", group - 25);
}

std::string accessGroupsText(const std::array<std::uint8_t, 4>& accessGroups) {
    static constexpr std::string_view positions = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456";
    std::string text;
    for (std::size_t position = 0; position < positions.size(); ++position) {
        const std::uint8_t byte = accessGroups[position / 8];
        if ((byte >> (7 - position % 8) & 1) == 0) {
            text += positions[position];
        }
    }
    return text;
}

bool writeLanternConfig(const FastEchoConfig& config, platform::File& out, std::FILE* warnings) {
    TextOutput text(out);
    Converter(config, text, warnings).writeAll();
    return text.finish();
}

}  // namespace lantern
