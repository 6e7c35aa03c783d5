/*
 * Checks address texts, loaded records and password files for values that load but look mistaken,
 * and prints one line for each finding. The three public checks do not depend on each other and
 * meet only in warn(), which writes the line and raises the count that the --strict option looks
 * at. main.cpp calls two of them from the loader's callbacks while the configuration is read, and
 * checkRecord() once the record is complete. The helpers above them only read what they are given,
 * and several return views or pointers into it.
 */
#include "tools/lanterncheck/warnings.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "common/address.h"
#include "common/text.h"

namespace lantern {

namespace {

// What a packet header holds of each part of an address.
constexpr std::uint64_t largestPartValue = 65535;

// text is a view into the text given to addressParts(), so a part must not outlive that text.
struct AddressPart {
    const char* name;
    std::string_view text;
    std::uint32_t loaded;  // the value the part loads as
};

// The parts of a text in the address form zone:net/node[.point][@domain]; nothing for a text
// that is no address at all (the loader leaves the address as it was then).
std::optional<std::vector<AddressPart>> addressParts(std::string_view text) {
    // The domain goes first, so that a colon, slash or dot in it is not taken for a separator;
    // without an @ the whole text stays.
    const std::string_view numbers = text.substr(0, text.find('@'));
    const std::size_t colon = numbers.find(':');
    // The search starts at the colon, because a slash before it would make the length of the net
    // part below wrap around.
    const std::size_t slash = numbers.find('/', colon == std::string_view::npos ? 0 : colon);
    if (colon == std::string_view::npos || slash == std::string_view::npos) {
        return std::nullopt;
    }
    NetAddress loaded;
    // The whole text is parsed as well, so that a warning can show the value that a faulty part
    // really gets.
    parseAddress(text, loaded);
    const std::string_view node = numbers.substr(slash + 1);
    const std::size_t dot = node.find('.');
    // For 2:5020/1042.7@example the parts are zone 2, net 5020, node 1042 and point 7.
    std::vector<AddressPart> parts = {
        {"zone", numbers.substr(0, colon), loaded.zone},
        {"net", numbers.substr(colon + 1, slash - colon - 1), loaded.net},
        {"node", node.substr(0, dot), loaded.node},
    };
    // An empty point is the node itself, as the loader reads it.
    if (dot != std::string_view::npos && dot + 1 < node.size()) {
        parts.push_back({"point", node.substr(dot + 1), loaded.point});
    }
    return parts;
}

// An empty text is not a number either, so the missing net in 2:/5 is reported.
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The value of a text of digits, held at the first value beyond largestPartValue.
std::uint64_t digitsValue(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char digit : digits) {
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
        // Stopping here keeps a long run of digits from overflowing: 99999999 ends at 99999, which
        // is already too large.
        if (value > largestPartValue) {
            break;
        }
    }
    return value;
}

// One password that is set and not empty is enough; one given as an empty text counts as none.
bool hasPassword(const Link& link) {
    const std::array<const Text*, 7> passwords = {&link.defaultPwd, &link.pktPwd,     &link.ticPwd,
                                                  &link.areafixPwd, &link.filefixPwd, &link.bbsPwd,
                                                  &link.sessionPwd};
    for (const Text* password : passwords) {
        if (*password && !(*password)->empty()) {
            return true;
        }
    }
    return false;
}

std::string addressText(const NetAddress& address) {
    return std::to_string(address.zone) + ':' + std::to_string(address.net) + '/' +
           std::to_string(address.node) + '.' + std::to_string(address.point);
}

// The names that more than one of the areas carries (compared without regard to ASCII case),
// each once, in the order of their second definition.
template <class AreaList>
std::vector<std::string> sharedNames(const AreaList& areas) {
    std::map<std::string, int> seen;
    std::vector<std::string> shared;
    for (const auto* area : areas) {
        if (!area->areaName) {
            continue;
        }
        // Only the step from one to two reports a name, so a third area adds nothing. Echo, echo
        // and ECHO give a single entry, spelled as in the second, echo.
        if (++seen[lowerCased(std::string(*area->areaName))] == 2) {
            shared.emplace_back(*area->areaName);
        }
    }
    return shared;
}

// Gathers the areas that share one set of names, the single dupe and bad areas included. The
// pointers lead into config and hold only while its tables stay unchanged.
std::vector<const Area*> messageAreas(const Config& config) {
    std::vector<const Area*> areas;
    for (const std::vector<Area>* table :
         {&config.netMailAreas, &config.echoAreas, &config.localAreas}) {
        for (const Area& area : *table) {
            areas.push_back(&area);
        }
    }
    areas.push_back(&config.dupeArea);
    areas.push_back(&config.badArea);
    return areas;
}

// Gives a single table the list-of-pointers form that sharedNames() expects, without copying
// records.
template <class Record>
std::vector<const Record*> pointersTo(const std::vector<Record>& table) {
    std::vector<const Record*> pointers;
    for (const Record& record : table) {
        pointers.push_back(&record);
    }
    return pointers;
}

}  // namespace

void Warnings::checkAddressText(const std::string& file, int lineNumber, std::string_view keyword,
                                std::string_view text) {
    const std::optional<std::vector<AddressPart>> parts = addressParts(text);
    if (!parts) {
        return;
    }
    // The common start of each line; with the net 70000 a full warning reads: main.cfg:12: aka
    // 2:70000/1: the net "70000" is beyond 65535, which a packet cannot carry.
    const std::string where = file + ':' + std::to_string(lineNumber) + ": " +
                              std::string(keyword) + ' ' + std::string(text) + ": the ";
    for (const AddressPart& part : *parts) {
        const std::string named = where + part.name + " \"" + std::string(part.text) + "\"";
        if (!allDigits(part.text)) {
            // A part gets at most one warning, and digitsValue() is reached only with pure digits,
            // which its arithmetic relies on.
            warn(named + " is not a number; it loads as " + std::to_string(part.loaded));
        } else if (digitsValue(part.text) > largestPartValue) {
            warn(named + " is beyond 65535, which a packet cannot carry");
        }
    }
}

void Warnings::checkRecord(const Config& config) {
    for (const Link& link : config.links) {
        if (!hasPassword(link)) {
            warn("link " + link.name.value_or("") + " (" + addressText(link.hisAka) +
                 ") has no password");
        }
    }
    // Message areas, file areas and bbs areas are compared each among themselves, so an echo area
    // and a file area may have the same name without a warning.
    for (const std::string& name : sharedNames(messageAreas(config))) {
        warn("two areas are named " + name);
    }
    for (const std::string& name : sharedNames(pointersTo(config.fileAreas))) {
        warn("two file areas are named " + name);
    }
    for (const std::string& name : sharedNames(pointersTo(config.bbsAreas))) {
        warn("two bbs areas are named " + name);
    }
}

void Warnings::checkPasswordFile(platform::FileSystem& fileSystem, const std::string& file) {
    constexpr unsigned readableByOthers = 04;
    // The file is noted before its mode is read, so several password statements in one file lead
    // to one look and at most one warning, even when the mode cannot be had.
    if (!passwordFiles_.insert(file).second) {
        return;
    }
    const std::optional<platform::FileAccess> access = fileSystem.fileAccess(file);
    // Only the read bit for others counts: mode 0644 warns, 0640 does not.
    if (access && (access->mode & readableByOthers) != 0) {
        warn(file + " holds passwords and other users can read it");
    }
}

void Warnings::warn(const std::string& text) {
    std::fprintf(stream_, "lanterncheck: warning: %s\n", text.c_str());
    ++count_;
}

}  // namespace lantern
