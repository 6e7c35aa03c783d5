/*
 * Turns a loaded configuration into the text of CrashMail's prefs and a list of warnings about
 * what that text cannot express. makeCrashmailPrefs runs a Writer once over the configuration, and
 * its steps add lines to one result in a fixed order: node, directories, packers, addresses,
 * links, areas. The order matters because later steps look up what earlier ones recorded: a NODE
 * line names a packer only if its PACKER line was written, and an area is exported only to
 * addresses that got a NODE line. Writing the text and reporting the warnings are separate calls
 * that each build the prefs anew.
 */
#include "tools/lantern2crashmail/crashmail_prefs.h"

#include <optional>
#include <set>

#include "platform/host_path.h"
#include "tools/generator/generated_area.h"

namespace lantern {

namespace {

constexpr std::string_view tool = "lantern2crashmail";
// Each entry of the dupe buffer costs CrashMail 8 bytes of memory.
constexpr int dupeEntries = 10000;

// A path of the configuration as CrashMail reads it: a host path without its final slash.
std::string hostDirectory(std::string_view path) {
    std::string host = platform::hostPath(path);
    // The size test keeps the root "/" from shrinking to an empty path; "/log/" becomes "/log".
    while (host.size() > 1 && host.back() == '/') {
        host.pop_back();
    }
    return host;
}

std::string hostFile(std::string_view directory, std::string_view name) {
    return hostDirectory(directory) + '/' + std::string(name);
}

// Folds just the ASCII letters, whatever the locale; other bytes compare as themselves.
char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Decides both what is a CrashMail group and which bytes a recognition string shows as they are.
// Comparing ranges also works for a char with a negative value, which std::isalpha must not be
// given.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An empty part finds nothing, where a plain search would find it everywhere; a packer with an
// empty name thus gets no unpacker.
bool containsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.empty() || part.size() > text.size()) {
        return false;
    }
    for (std::size_t start = 0; start + part.size() <= text.size(); ++start) {
        std::size_t i = 0;
        while (i < part.size() && lowerCase(text[start + i]) == lowerCase(part[i])) {
            ++i;
        }
        if (i == part.size()) {
            return true;
        }
    }
    return false;
}

// The program an archiver command starts, without its folder.
std::string_view programOf(std::string_view command) {
    const std::size_t end = command.find_first_of(" \t");
    const std::string_view program = command.substr(0, end);
    const std::size_t slash = program.find_last_of("/\\");
    return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

// The unpacker that reads what a packer makes: the first whose program has the packer's name
// in it (unzip for zip, arj for arj).
const Unpacker* matchingUnpacker(const Config& config, const Packer& packer) {
    for (const Unpacker& unpacker : config.unpacks) {
        // Only the program is searched, so a folder or an argument that happens to hold the
        // packer's name does not count.
        if (containsIgnoringCase(programOf(*unpacker.call), *packer.name)) {
            // Points into config.unpacks, so it holds as long as the configuration is alive and
            // unchanged.
            return &unpacker;
        }
    }
    return nullptr;
}

// CrashMail's placeholders are %a and %f; it unpacks in its TEMPDIR, so the folder to unpack
// into ($p) is the current one.
std::string crashmailCommand(std::string_view command) {
    std::string converted;
    for (std::size_t i = 0; i < command.size(); ++i) {
        // The last character has no next one; '\0' matches no placeholder, so a final $ is copied
        // as it is.
        const char next = i + 1 < command.size() ? command[i + 1] : '\0';
        // Just the $ is replaced here, and the next turn of the loop copies the letter. For $p
        // both characters give way to one dot, hence the extra ++i there: "arj e -y $a $p" becomes
        // "arj e -y %a .".
        if (command[i] == '$' && (next == 'a' || next == 'f')) {
            converted += '%';
        } else if (command[i] == '$' && next == 'p') {
            converted += '.';
            ++i;
        } else {
            converted += command[i];
        }
    }
    return converted;
}

// The high four bits pick the first digit and the low four the second: 0xEA gives 14 and 10, so
// "$EA".
std::string hexByte(std::uint8_t byte) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    return {'$', digits[byte >> 4], digits[byte & 0x0F]};
}

// How an area line names its message base. With none, an echo area is written without type and
// path, while a netmail, bad or local area is left out.
enum class BaseWord { none, msg, jam };

// Makes the prefs of one configuration. write() moves the result out, so a Writer is good for a
// single call; it holds a reference to the configuration, which has to outlive it.
class Writer {
  public:
    explicit Writer(const Config& config) : config_(config) {}

    CrashmailPrefs write() {
        writeNode();
        writeDirectories();
        writePackers();
        writeAddresses();
        for (const Link& link : config_.links) {
            writeLink(link);
        }
        writeAreas();
        return std::move(result_);
    }

  private:
    void line(std::string_view text) {
        result_.text += text;
        result_.text += '\n';
    }

    // Adds the tool's name and the line feed, so callers pass the bare message and
    // reportCrashmailWarnings can print it unchanged.
    void warn(const std::string& text) {
        result_.warnings.push_back(std::string(tool) + ": " + text + '\n');
    }

    void writeNode() {
        if (config_.sysop) {
            line("SYSOP " + crashmailString(*config_.sysop));
        }
        if (config_.logFileDir) {
            line("LOGFILE " + crashmailString(hostFile(*config_.logFileDir, "crashmail.log")));
        } else {
            warn(
                "the configuration has no logfiledir: no LOGFILE line, without which "
                "CrashMail does not start");
        }
        // Both files go into the dupe history folder; without one, both lines are left out.
        if (config_.dupeHistoryDir) {
            line("DUPEFILE " +
                 crashmailString(hostFile(*config_.dupeHistoryDir, "crashmail.dupes")) + ' ' +
                 std::to_string(dupeEntries));
            line("STATSFILE " +
                 crashmailString(hostFile(*config_.dupeHistoryDir, "crashmail.stats")));
        }
        // The dupe area gets no area line of its own; that it is configured is enough to set the
        // mode.
        if (config_.dupeArea.areaName) {
            warn("dupe area " + std::string(*config_.dupeArea.areaName) +
                 ": CrashMail keeps duplicates in its bad area: written as DUPEMODE BAD");
            line("DUPEMODE BAD");
        }
    }

    // A path that is not set gives no line.
    void directoryLine(std::string_view keyword, const Text& path) {
        if (path) {
            line(std::string(keyword) + ' ' + crashmailString(hostDirectory(*path)));
        }
    }

    // Mail from password-protected sessions is the mail to toss.
    void writeDirectories() {
        directoryLine("INBOUND", config_.protInbound ? config_.protInbound : config_.inbound);
        directoryLine("OUTBOUND", config_.outbound);
        directoryLine("TEMPDIR", config_.tempInbound);
        directoryLine("CREATEPKTDIR", config_.tempOutbound);
        directoryLine("PACKETDIR", config_.outbound);
    }

    // The recognition half of a packer line, from the unpacker that reads its bundles.
    std::optional<std::string> unpackWords(const Packer& packer) {
        const std::string name(*packer.name);
        const Unpacker* unpacker = matchingUnpacker(config_, packer);
        // The two empty strings fill the places of the unpack command and the recognition string,
        // so the PACKER line keeps its four arguments. The nullopt further down is different: it
        // drops the whole packer.
        if (unpacker == nullptr) {
            warn("packer " + name +
                 ": no unpacker of the configuration runs a program named after it: written "
                 "without an unpack command, so CrashMail cannot unpack its bundles");
            return crashmailString("") + ' ' + crashmailString("");
        }
        // recognitionString can set this flag but does not clear it, so it has to start as false.
        bool inexact = false;
        const std::optional<std::string> recognition = recognitionString(*unpacker, inexact);
        if (!recognition) {
            warn("packer " + name +
                 ": its unpacker matches from the end of a bundle, which CrashMail cannot: "
                 "left out");
            return std::nullopt;
        }
        if (inexact) {
            warn("packer " + name +
                 ": CrashMail matches whole bytes: a half-masked byte of the unpacker's match "
                 "code is written as ?");
        }
        return crashmailString(crashmailCommand(*unpacker->call)) + ' ' +
               crashmailString(*recognition);
    }

    // Looks at the command as configured. It has to run before crashmailCommand, which puts in %
    // signs of its own that would be refused here.
    bool commandFits(const Packer& packer, std::string_view command) {
        if (command.find('%') == std::string_view::npos) {
            return true;
        }
        warn("packer " + std::string(*packer.name) +
             ": CrashMail reads % in an archiver command as its own placeholder: left out");
        return false;
    }

    // A packer without a recognition string matches every bundle, so those come last, after
    // every packer that can recognise its own.
    void writePackers() {
        // Collects the lines of packers without an unpacker until the loop is done. With zip, lha
        // and arj configured and no unpacker for lha, the order written is zip, arj, lha.
        std::string unrecognising;
        for (const Packer& packer : config_.packs) {
            const Unpacker* unpacker = matchingUnpacker(config_, packer);
            // Tested before unpackWords, so a packer left out for its % does not also get a
            // warning about its unpacker.
            if (!commandFits(packer, *packer.call) ||
                (unpacker != nullptr && !commandFits(packer, *unpacker->call))) {
                continue;
            }
            if (const std::optional<std::string> unpack = unpackWords(packer)) {
                const std::string packerLine = "PACKER " + crashmailString(*packer.name) + ' ' +
                                               crashmailString(crashmailCommand(*packer.call)) +
                                               ' ' + *unpack + '\n';
                (unpacker != nullptr ? result_.text : unrecognising) += packerLine;
                // Recorded only once the line exists: writeLink gives a link whose packer was left
                // out an empty packer name.
                writtenPackers_.insert(std::string(*packer.name));
            }
        }
        result_.text += unrecognising;
    }

    void writeAddresses() {
        for (const NetAddress& address : config_.addr) {
            line("AKA " + pointAddressText(address));
            // DOMAIN names no address, so it goes right under the AKA line it belongs to.
            if (address.domain && !address.domain->empty()) {
                line("DOMAIN " + crashmailString(*address.domain));
            }
        }
    }

    // The packet password wins over the link's default one. Both are members of link, so the
    // returned reference lives as long as link does.
    static const Text& packetPassword(const Link& link) {
        return link.pktPwd ? link.pktPwd : link.defaultPwd;
    }

    // A group of CrashMail is one letter.
    std::optional<char> linkGroup(const Link& link, const Text& groups, std::string_view what) {
        if (!groups) {
            return std::nullopt;
        }
        // The size is tested first because front() needs at least one character. "A" gives A; "AB"
        // gives a warning and no group.
        if (groups->size() == 1 && isLetter(groups->front())) {
            return groups->front();
        }
        warn("link " + std::string(*link.name) + ": " + std::string(what) + ' ' +
             std::string(*groups) + " is not one CrashMail group (a letter): left out");
        return std::nullopt;
    }

    // The groups an area robot lets the link take, as CrashMail's string of letters.
    std::string accessGroups(const Link& link) {
        if (!link.accessGrp) {
            return {};
        }
        std::string letters;
        // Commas and blanks just separate the letters: "A,B" gives "AB".
        for (const char c : *link.accessGrp) {
            if (isLetter(c)) {
                letters += c;
            } else if (c != ',' && c != ' ') {
                warn("link " + std::string(*link.name) + ": access group " +
                     std::string(*link.accessGrp) +
                     " holds other groups than letters, which CrashMail has not: those left "
                     "out");
                return letters;
            }
        }
        return letters;
    }

    void writeLink(const Link& link) {
        const std::string name(*link.name);
        if (link.hisAka.zone == 0) {
            warn("link " + name +
                 ": its address has no zone: no NODE line, and no area is "
                 "exported to it");
            return;
        }
        const std::string address = pointAddressText(link.hisAka);
        // insert tells in second whether the address is new. The set keeps an address to one NODE
        // line and later tells exportWord which addresses have one.
        if (!writtenNodes_.insert(address).second) {
            warn("link " + name + ": an earlier link has the address " + address +
                 ": no NODE line of its own");
            return;
        }
        std::string packer;
        // link.packer is an index into config_.packs. When it is unset, out of range or names a
        // packer that was left out, packer stays empty and still fills its place in the NODE line.
        if (link.packer && *link.packer < config_.packs.size()) {
            const std::string packerName(*config_.packs[*link.packer].name);
            if (writtenPackers_.contains(packerName)) {
                packer = packerName;
            }
        }
        const Text& password = packetPassword(link);
        line("NODE " + address + ' ' + crashmailString(packer) + ' ' +
             crashmailString(password ? *password : std::string_view()));
        // DEFAULTGROUP and AREAFIXINFO do not name their link, so they have to follow its NODE
        // line directly.
        if (const std::optional<char> group = linkGroup(link, link.linkGrp, "link group")) {
            line(std::string("DEFAULTGROUP ") + *group);
        }
        const std::string groups = accessGroups(link);
        // A link with neither an areafix password nor access groups gets no line; if just one is
        // there, the other is written as an empty string.
        if (link.areaFix != 0 && (link.areafixPwd || !groups.empty())) {
            line("AREAFIXINFO " +
                 crashmailString(link.areafixPwd ? *link.areafixPwd : std::string_view()) + ' ' +
                 crashmailString(groups) + ' ' + crashmailString("") + ' ' + crashmailString(""));
        }
    }

    // Areas without a base are sorted out before the type is looked at; a base that is neither Jam
    // nor Squish is then written as MSG.
    BaseWord baseWord(const Area& area, std::string_view kind) {
        if (!hasMessageBase(area)) {
            return BaseWord::none;
        }
        if (area.msgbType == msgBaseJam) {
            return BaseWord::jam;
        }
        if (area.msgbType == msgBaseSquish) {
            warn(std::string(kind) + ' ' + std::string(*area.areaName) +
                 ": CrashMail has no Squish base: written as a JAM base at the same path");
            return BaseWord::jam;
        }
        return BaseWord::msg;
    }

    std::string areaStart(std::string_view keyword, std::string_view name, const Area& area,
                          BaseWord base) {
        std::string start = std::string(keyword) + ' ' + crashmailString(name);
        // When no address is found for the area, 0:0/0.0 fills the place, so the type and path
        // after it keep their position.
        const NetAddress* address = areaAddress(config_, area);
        start += ' ' + (address ? pointAddressText(*address) : std::string("0:0/0.0"));
        // fileName is read only for an area that has a base.
        if (base != BaseWord::none) {
            start += base == BaseWord::jam ? " JAM " : " MSG ";
            start += crashmailString(hostDirectory(*area.fileName));
        }
        return start;
    }

    // DESCRIPTION and GROUP do not name their area, so this has to run after that area's line and
    // before the next area's.
    void areaDetails(const Area& area, std::string_view kind) {
        if (area.description) {
            line("DESCRIPTION " + crashmailString(*area.description));
        }
        if (!hasGroup(area)) {
            return;
        }
        if (isLetter(area.group)) {
            line(std::string("GROUP ") + area.group);
        } else {
            warn(std::string(kind) + ' ' + std::string(*area.areaName) + ": group " +
                 std::string(1, area.group) + " is not a CrashMail group (a letter): left out");
        }
    }

    // An area that keeps its messages: the netmail, bad and local areas.
    bool writeKeptArea(std::string_view keyword, std::string_view name, const Area& area,
                       std::string_view kind) {
        const BaseWord base = baseWord(area, kind);
        if (base == BaseWord::none) {
            warn(std::string(kind) + ' ' + std::string(*area.areaName) +
                 ": CrashMail keeps no such area without a message base: left out");
            // Tells writeAreas to skip areaDetails, whose lines would otherwise land under the
            // area written before.
            return false;
        }
        line(areaStart(keyword, name, area, base));
        return true;
    }

    std::optional<std::string> exportWord(const Area& area, const AreaLink& areaLink) {
        if (!areaLink.link || *areaLink.link >= config_.links.size()) {
            return std::nullopt;
        }
        const Link& link = config_.links[*areaLink.link];
        const std::string address = pointAddressText(link.hisAka);
        // No warning here, since writeLink has already given one for a link without a zone. A link
        // sharing an earlier link's address passes, because the set holds addresses, not links.
        if (link.hisAka.zone == 0 || !writtenNodes_.contains(address)) {
            return std::nullopt;
        }
        // For the link 2:9999/1, both flags give "2:9999/1.0", export alone "!2:9999/1.0" and
        // import alone "@2:9999/1.0".
        if (areaLink.export_ && areaLink.import_) {
            return address;
        }
        if (areaLink.export_) {
            return '!' + address;  // read-only: it gets the mail, sends none
        }
        if (areaLink.import_) {
            return '@' + address;  // write-only
        }
        warn("echo area " + std::string(*area.areaName) + ": link " + std::string(*link.name) +
             " neither gets nor sends its mail, which CrashMail cannot say: not exported to");
        return std::nullopt;
    }

    void writeExports(const Area& area) {
        std::string words;
        for (const AreaLink& areaLink : area.areaLinks) {
            if (const std::optional<std::string> word = exportWord(area, areaLink)) {
                words += ' ' + *word;
            }
        }
        // When no link is left, the line is dropped rather than written without addresses.
        if (!words.empty()) {
            line("EXPORT" + words);
        }
    }

    void writeAreas() {
        for (const Area& area : config_.netMailAreas) {
            if (writeKeptArea("NETMAIL", *area.areaName, area, "netmail area")) {
                areaDetails(area, "netmail area");
            }
        }
        // CrashMail knows its bad area by the name BAD.
        if (config_.badArea.areaName) {
            if (writeKeptArea("AREA", "BAD", config_.badArea, "bad area")) {
                areaDetails(config_.badArea, "bad area");
            }
        } else {
            warn(
                "the configuration has no bad area: CrashMail has no BAD area for what it "
                "cannot toss");
        }
        for (const Area& area : config_.echoAreas) {
            // Unlike the kept areas, an echo area without a message base is still written, so that
            // its EXPORT line has an area to belong to.
            line(areaStart("AREA", *area.areaName, area, baseWord(area, "echo area")));
            writeExports(area);
            areaDetails(area, "echo area");
        }
        for (const Area& area : config_.localAreas) {
            if (writeKeptArea("LOCALAREA", *area.areaName, area, "local area")) {
                areaDetails(area, "local area");
            }
        }
    }

    const Config& config_;
    CrashmailPrefs result_;
    // Names of the packers that got a PACKER line; writePackers fills it and writeLink reads it.
    std::set<std::string> writtenPackers_;
    // Addresses that got a NODE line, as pointAddressText writes them (2:9999/1.0). writeLink and
    // exportWord must build them the same way, or areas lose their exports.
    std::set<std::string> writtenNodes_;
};

}  // namespace

std::string crashmailString(std::string_view value) {
    std::string quoted = "\"";
    for (const char c : value) {
        // The backslash matters as much as the quote: a value ending in one would otherwise escape
        // the closing quote.
        if (c == '\\' || c == '"') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::optional<std::string> recognitionString(const Unpacker& unpacker, bool& inexact) {
    // Has to come before the cast below, which would turn a negative offset into a huge length.
    if (unpacker.offset < 0) {
        return std::nullopt;
    }
    std::string recognition(static_cast<std::size_t>(unpacker.offset), '?');
    for (std::size_t i = 0; i < unpacker.matchCode.size(); ++i) {
        const std::uint8_t byte = unpacker.matchCode[i];
        // Bytes beyond the end of a short mask count as fully compared.
        const std::uint8_t mask = i < unpacker.mask.size() ? unpacker.mask[i] : 0xFF;
        if (mask == 0xFF) {
            const char c = static_cast<char>(byte);
            // Everything but letters and digits goes out in hexadecimal, so a '?' or '$' in the
            // match code is not taken for the wildcard or the start of a hexadecimal byte.
            recognition += isLetter(c) || isDigit(c) ? std::string(1, c) : hexByte(byte);
        } else {
            // With a mask of 0 the unpacker ignores the byte, and '?' says just that. A mask such
            // as 0x0F still compares some bits, which '?' gives up, so the flag is set and stays
            // set.
            inexact = inexact || mask != 0;
            recognition += '?';
        }
    }
    return recognition;
}

CrashmailPrefs makeCrashmailPrefs(const Config& config) {
    return Writer(config).write();
}

// The whole text is built before the single write. Its warnings are dropped here;
// reportCrashmailWarnings makes them again.
bool writeCrashmailPrefs(platform::File& output, const Config& config) {
    return output.write(makeCrashmailPrefs(config).text);
}

// Builds the prefs a second time, so it has to be given the same configuration as
// writeCrashmailPrefs for the warnings to fit the text.
void reportCrashmailWarnings(const Config& config, std::FILE* warnings) {
    for (const std::string& warning : makeCrashmailPrefs(config).warnings) {
        std::fputs(warning.c_str(), warnings);
    }
}

}  // namespace lantern
