/*
 * Converts a parsed FastEcho configuration into lantern's text statements and reports on a
 * separate stream what could not be carried over. writeLanternConfig() sets up a TextOutput, which
 * buffers text for the file, and a Converter, which walks the configuration once: system lines,
 * nodes, areas, then carbon copies. Links, AKAs and forward requests refer to each other by
 * position, so the address texts made at the start are kept in the same order as the records.
 * Write failures are held in TextOutput and come back through finish(), which must be called last,
 * as it writes what is still buffered.
 */
#include "tools/fe2lantern/lantern_text.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "common/format.h"
#include "common/text.h"

namespace lantern {

namespace {

// Bit masks: this one is tested against the header's global flags, the next two against a node's
// nodeFlags, and mailDirect against its mailFlags.
constexpr std::uint8_t deletesDupes = 8;
constexpr std::uint8_t nodePaused = 1;
constexpr std::uint8_t nodeAutoCreates = 64;
constexpr std::uint8_t mailDirect = 4;
// Compared with the packer number after it has been shifted out of packerBits, not with the raw
// byte.
constexpr unsigned noPacker = 15;

// An area's typeBits hold one of these base values in the low four bits and one of the kind values
// below in the high four. 0x02 is thus an echomail area in Squish, and 0x13 a netmail area in Jam.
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

    // A line short enough is formatted once, into a buffer of its own.
    [[gnu::format(printf, 2, 3)]] void put(const char* format, ...) {
        std::array<char, 256> line;
        std::va_list arguments;
        va_start(arguments, format);
        // vsnprintf() uses up the argument list it is given, so a second formatting needs a copy
        // taken beforehand.
        std::va_list again;
        va_copy(again, arguments);
        const int length = std::vsnprintf(line.data(), line.size(), format, arguments);
        // vsnprintf() returns the length the whole text needs, without the NUL. Up to 255
        // characters fit the 256-byte buffer; a longer text, or a negative result for an error,
        // goes to vformatted() with the copied arguments.
        if (length >= 0 && static_cast<std::size_t>(length) < line.size()) {
            putText(std::string_view(line.data(), static_cast<std::size_t>(length)));
        } else {
            putText(vformatted(format, again));
        }
        va_end(again);
        va_end(arguments);
    }

    // Text collects until it reaches 64 KiB and then goes out in one write, so a write error can
    // show up long after the text that caused it was put.
    void putText(std::string_view text) {
        buffer_ += text;
        if (buffer_.size() >= flushSize) {
            flush();
        }
    }

    // The number in decimal, as "%d" writes it.
    void putNumber(int value) {
        // Twelve characters hold any 32-bit int, since -2147483648 takes 11, so to_chars() has
        // room and its error code needs no check.
        std::array<char, 12> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        putText(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    }

    // Tells of writes already tried. Text still in the buffer is not covered until finish().
    bool failed() const { return failed_; }

    // Writes what is left; false when any write failed.
    bool finish() {
        // No destructor does this, so leaving out the call would lose the last part of the text.
        flush();
        return !failed_;
    }

  private:
    void flush() {
        if (!failed_ && !buffer_.empty()) {
            failed_ = !file_.write(buffer_);
        }
        // The buffer is emptied after a failure too. Text put later is then thrown away at each
        // flush and does not pile up in memory.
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
        : config_(config),
          header_(config.header),
          out_(out),
          warnings_(warnings),
          nodeAddresses_(addressTexts(config.nodes)),
          linkWords_(linkWords(nodeAddresses_)),
          akaAddresses_(config.akas ? addressTexts(*config.akas) : std::vector<std::string>()) {}

    // The first failed write ends the conversion: nothing after it can reach the file.
    void writeAll() {
        // Comes first so that the warnings about whole blocks stand before those about single
        // links and areas.
        warnAboutShortBlocks();
        writeTitle();
        writeSystem();
        // The index goes along with the node because forward requests and the prepared address
        // texts refer to nodes by position.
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
    // Every area line names its links and its AKA: their texts are made once.
    template <typename Entry>
    static std::vector<std::string> addressTexts(const std::vector<Entry>& entries) {
        std::vector<std::string> texts;
        texts.reserve(entries.size());
        for (const Entry& entry : entries) {
            texts.push_back(addressText(entry.address));
        }
        return texts;
    }

    // A link as an area line names it: a blank and the address.
    static std::vector<std::string> linkWords(const std::vector<std::string>& addresses) {
        std::vector<std::string> words;
        words.reserve(addresses.size());
        for (const std::string& address : addresses) {
            words.push_back(' ' + address);
        }
        return words;
    }

    template <typename Entry>
    static std::size_t entryCount(const std::optional<std::vector<Entry>>& block) {
        // A block absent from the file counts as an empty one, so callers need no check of their
        // own before comparing an index with this size.
        return block ? block->size() : 0;
    }

    // The entries of a block that the header's count selects.
    template <typename Entry>
    static std::size_t usedEntries(const std::optional<std::vector<Entry>>& block, unsigned count) {
        // The smaller number wins: a count of 5 with 3 entries gives 3, and a count of 2 with 3
        // entries gives 2. Entries below the result can be read without testing the optional
        // again.
        return std::min<std::size_t>(entryCount(block), count);
    }

    // The limit is the size of the block and not the header's akaCount, so a link may use an AKA
    // that has no Address line. The pointer refers into config_; null means the index is too high
    // or there is no block.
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
        // Just the requests that will be used are checked, so an entry beyond the header's count
        // causes no warning.
        const std::size_t requests =
            usedEntries(config_.forwardRequests, header_.forwardRequestCount);
        for (std::size_t i = 0; i < requests; ++i) {
            const unsigned nodeIndex = (*config_.forwardRequests)[i].nodeIndex;
            // Node indexes start at 0: with three nodes, index 3 is already beyond. No link would
            // match such a request in writeForwardRequests(), so without this warning it would
            // vanish silently.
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
            // An entry whose firstByte is 0 gets no Address line but keeps its position, so the
            // AKA indexes of links and areas still point to the right entries.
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

    // Writes one link as a group of lines closed by a blank line. index must be the node's
    // position in config_.nodes, as it picks both the prepared address and the forward requests.
    void writeNode(std::size_t index, const FastEchoNode& node) {
        const std::string& address = nodeAddresses_[index];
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
        // Written even when it is 0, unlike the levels of an area, which writeLevels() leaves out
        // at 0.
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
        // Passwords are written in lower case, so two that differ in case alone would come out the
        // same. "SECRET" and "Secret" give one Password line and no AreafixPWD line.
        if (!equalsIgnoringCase(node.packetPassword, node.areafixPassword)) {
            out_.put("AreafixPWD %s\n", lowerCased(node.areafixPassword).c_str());
        }
    }

    // The options that bound how long messages stay: a purge age and a message count.
    void writeLimits(std::int16_t purgeDays, std::int16_t secondPurgeDays,
                     std::int16_t maxMessages) {
        // The first purge age wins and the second is a fallback: 14 and 30 give -p 14, while 0 and
        // 30 give -p 30. When both are 0 there is no -p option, and a message count of 0 likewise
        // writes nothing.
        if (purgeDays != 0) {
            putOption(" -p ", purgeDays);
        } else if (secondPurgeDays != 0) {
            putOption(" -p ", secondPurgeDays);
        }
        if (maxMessages != 0) {
            putOption(" -$m ", maxMessages);
        }
    }

    void writeLevels(std::uint16_t readLevel, std::uint16_t writeLevel) {
        if (readLevel != 0) {
            putOption(" -lr ", readLevel);
        }
        if (writeLevel != 0) {
            putOption(" -lw ", writeLevel);
        }
    }

    void putOption(std::string_view option, int value) {
        out_.putText(option);
        out_.putNumber(value);
    }

    // The choice comes from a global flag, so it is the same for the echomail areas and for the
    // defaults of areas created later.
    void writeDupeCheck() {
        out_.putText((header_.globalFlags & deletesDupes) != 0 ? " -dupeCheck del"
                                                               : " -dupeCheck move");
    }

    void writeAutoAreaCreate(const FastEchoNode& node) {
        out_.put("AutoAreaCreate on\n");
        for (const FastEchoGroupDefault& defaults : config_.groupDefaults) {
            // Defaults are matched by the link's own group. A group without defaults leaves just
            // the AutoAreaCreate line, and several matching entries write one line each, in the
            // order of the block.
            if (defaults.group != node.group) {
                continue;
            }
            out_.put("AutoAreaCreateDefaults -g %s", groupText(defaults.group).c_str());
            writeLevels(defaults.readLevel, defaults.writeLevel);
            writeLimits(defaults.purgeDays, defaults.secondPurgeDays, defaults.maxMessages);
            writeDupeCheck();
            out_.putText(" -dupeHistory 11\n");
        }
    }

    void writeForwardRequests(std::size_t index) {
        const std::size_t requests =
            usedEntries(config_.forwardRequests, header_.forwardRequestCount);
        for (std::size_t i = 0; i < requests; ++i) {
            const FastEchoForwardRequest& request = (*config_.forwardRequests)[i];
            // A link named by several requests gets both lines for each of them, in the order of
            // the block.
            if (request.nodeIndex == index) {
                out_.put("ForwardRequests on\n");
                out_.put("ForwardRequestFile %s\n", lowerCased(request.requestFile).c_str());
            }
        }
    }

    void writeFlavour(const FastEchoNode& node, const std::string& address) {
        // The low two bits are the flavour code, and mailDirect matters for code 0 alone: flags of
        // 4 give Direct, while 5 has code 1 and gives Hold.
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
        // Shifting comes before masking here: packerBits of 6 gives packer 3, and 30 gives 15. Bit
        // 0 is dropped and takes no part in the number.
        const unsigned packer = node.packerBits >> 1 & 0x0F;
        // Tested before the range, so that a link without a packer gets no warning about an index
        // beyond the block.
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
        // The main netmail area comes from the header's path. Netmail areas in the area list are
        // written as comments by writeArea().
        out_.put("NetmailArea NetmailArea %s\n\n", header_.netmailPath.c_str());
    }

    // Decides whether an area gets a line at all; writeArea() drops the others without a warning.
    // 0x01 passes, while 0x04 fails on its base and 0x31 on its kind.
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
            // Reached for kindLocal alone, because writeArea() has already turned away other kinds
            // through converted().
            default:
                return "LocalArea";
        }
    }

    // Writes one area as a single line: statement, name, storage, options and finally the links.
    // The pieces are put one by one without a line break, so each must bring its own leading
    // blank, and the line is ended at the bottom.
    void writeArea(const FastEchoArea& area) {
        const unsigned baseType = area.typeBits & 0x0F;
        const unsigned kind = area.typeBits >> 4;
        if (!converted(baseType, kind)) {
            return;
        }
        out_.putText(areaStatement(kind));
        putWord(area.name);
        // A passthrough area keeps no messages, so the word takes the place of the path. For the
        // other bases the path follows the name, and a *.msg area needs no -b option.
        if (baseType == basePassthrough) {
            out_.putText(" Passthrough");
        } else {
            putWord(area.path);
            if (baseType == baseSquish) {
                out_.putText(" -b Squish");
            } else if (baseType == baseJam) {
                out_.putText(" -b Jam");
            }
        }
        out_.putText(" -g ");
        out_.putText(groupText(area.group));
        writeLevels(area.readLevel, area.writeLevel);
        writeAreaOptions(area);
        // akaAddresses_ has one text for each entry of the AKA block, so a non-null result also
        // proves that the index is valid for it.
        if (akaAt(area.akaIndex) != nullptr) {
            out_.putText(" -a ");
            out_.putText(akaAddresses_[area.akaIndex]);
        } else {
            std::fprintf(warnings_,
                         "Warning: area %s: AKA index %u lies beyond the AKA block; its -a option "
                         "is left out\n",
                         area.name.c_str(), unsigned{area.akaIndex});
        }
        writeLimits(area.purgeDays, area.secondPurgeDays, area.maxMessages);
        // Duplicate checking is written for echomail alone; netmail and local areas get neither of
        // the two options.
        if (kind == kindEchomail) {
            writeDupeCheck();
            out_.putText(" -dupeHistory 11");
        }
        writeAreaLinks(area);
        out_.putText("\n");
    }

    // A blank, then the text up to its first NUL, as "%s" takes it.
    void putWord(const std::string& text) {
        out_.putText(" ");
        out_.putText(std::string_view(text.c_str()));
    }

    void writeAreaOptions(const FastEchoArea& area) {
        // The options are spread over two bytes and written in a fixed order that does not follow
        // the bits. First byte 34, which is 32 + 2, gives -mandatory -tinysb.
        const std::uint8_t first = area.optionFlags[0];
        const std::uint8_t second = area.optionFlags[1];
        if ((second & 4) != 0) {
            out_.putText(" -h");
        }
        if ((first & 32) != 0) {
            out_.putText(" -mandatory");
        }
        if ((first & 2) != 0) {
            out_.putText(" -tinysb");
        }
        if ((second & 1) != 0) {
            out_.putText(" -nopause");
        }
    }

    // All node records have one size, so an area's bit lies within all of them or none.
    void writeAreaLinks(const FastEchoArea& area) {
        // Without nodes there are no links to lose, so the warning would be noise. With nodes, an
        // area number that has no bit in their records is reported and the line goes on without
        // links.
        if (!config_.nodes.empty() && !config_.areaLinks.holds(area.areaNumber)) {
            std::fprintf(warnings_,
                         "Warning: area %s: area number %u lies beyond the node records; its "
                         "links are left out\n",
                         area.name.c_str(), unsigned{area.areaNumber});
            return;
        }
        config_.areaLinks.forEachNode(area.areaNumber, [this](std::uint16_t node) {
            // The callback receives node positions, and linkWords_ has one entry for each node. A
            // position beyond them is passed over rather than used as an index.
            if (node < linkWords_.size()) {
                out_.putText(linkWords_[node]);
            }
        });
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
                // Null tells writeCarbons() to keep the entry as comments. Kind 0 does not get
                // here, as it is skipped before the call.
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
                // The statement goes through "%s" because put() takes a format checked at compile
                // time, which a variable is not.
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
            // A carbon copy names its area by number and the output needs the name. Kind 1 with
            // text Jane and area 7 gives CarbonFrom Jane, then CarbonArea with the name of area 7.
            // Without an area of that number no CarbonArea line follows.
            for (const FastEchoArea& area : config_.areas) {
                if (area.areaNumber == carbon.areaNumber) {
                    out_.put(statement != nullptr ? "CarbonArea %s\n\n" : "#CarbonArea %s\n\n",
                             area.name.c_str());
                }
            }
        }
    }

    // The configuration, the output and the stream are borrowed, so they must outlive the
    // converter.
    const FastEchoConfig& config_;
    const FastEchoHeader& header_;
    TextOutput& out_;
    std::FILE* warnings_;
    // Members are initialised in the order they are declared, and linkWords_ is made from
    // nodeAddresses_, so nodeAddresses_ must stay declared before it.
    std::vector<std::string> nodeAddresses_;
    std::vector<std::string> linkWords_;
    std::vector<std::string> akaAddresses_;
};

}  // namespace

// The point is written when it is not 0: zone 2, net 240, node 1 gives 2:240/1, and with point 5
// it gives 2:240/1.5.
std::string addressText(const FastEchoAddress& address) {
    std::string text;
    const auto part = [&text](std::uint16_t number) {
        // Five digits are enough for the largest 16-bit number, 65535.
        std::array<char, 5> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
        text.append(digits.data(), end);
    };
    part(address.zone);
    text += ':';
    part(address.net);
    text += '/';
    part(address.node);
    if (address.point != 0) {
        text += '.';
        part(address.point);
    }
    return text;
}

// Groups 0 to 25 are the letters A to Z and later ones are numbers from 1: 25 gives Z, 26 gives 1
// and 31 gives 6. This matches the positions in accessGroupsText().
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
        // A group is listed when its bit is clear, and the highest bit of a byte comes first. The
        // bytes 7F FF FF FF give A, since just bit 7 of the first byte is 0; FF FF FF FE gives 6,
        // the last position.
        if ((byte >> (7 - position % 8) & 1) == 0) {
            text += positions[position];
        }
    }
    return text;
}

// The result speaks of writing alone: left-out entries are reported on warnings and still give
// true. After false the output may hold just a part of the text, as earlier flushes can have
// reached it.
bool writeLanternConfig(const FastEchoConfig& config, platform::File& out, std::FILE* warnings) {
    TextOutput text(out);
    Converter(config, text, warnings).writeAll();
    return text.finish();
}

}  // namespace lantern
