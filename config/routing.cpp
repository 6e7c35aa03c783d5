/*
 * Turns route, pack, unpack, packer and flavour statements into entries of the record or settings
 * of a link. Each parser takes its words from the statement, writes its own message for a fault
 * and returns a code: 0 when the line is accepted, another value when the reader shall report the
 * line and set its error flag. Packers are added by one statement and looked up by name in
 * another, so a pack statement must come before the packer statement that names it. Flavour and
 * routing words share one table search that ignores case.
 */
#include "config/routing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/arguments.h"
#include "config/links.h"

namespace lantern {

namespace {

template <class Code>
struct Word {
    std::string_view text;
    Code code;
};

constexpr std::array<Word<Flavour>, 5> flavourWords{{
    {"normal", flavourNormal},
    {"hold", flavourHold},
    {"crash", flavourCrash},
    {"direct", flavourDirect},
    {"immediate", flavourImmediate},
}};

// Two spellings give the same code, which is why there are more words than codes.
constexpr std::array<Word<RouteVia>, 5> routeViaWords{{
    {"host", routeViaHost},
    {"hub", routeViaHub},
    {"boss", routeViaBoss},
    {"noroute", routeViaNoRoute},
    {"no-route", routeViaNoRoute},
}};

// Compares the whole word and returns the first match. An empty result means that the word is not
// in the table, which lets readRoute try one table after another.
template <class Code, std::size_t size>
std::optional<Code> codeOf(const std::array<Word<Code>, size>& words, std::string_view text) {
    for (const Word<Code>& word : words) {
        if (equalsIgnoringCase(word.text, text)) {
            return word.code;
        }
    }
    return std::nullopt;
}

// The word must not be empty, because its first character is read without a check. That character
// alone decides; the rest of the address is not examined here.
bool isAddressLike(std::string_view word) {
    const char first = word.front();
    return (first >= '0' && first <= '9') || first == '*' || first == '?';
}

// A destination without a point and without a wildcard means the node itself.
std::string patternOf(std::string_view word) {
    std::string pattern(word);
    if (pattern.find_first_of(".*") == std::string::npos) {
        pattern += ".0";
    }
    return pattern;
}

// Settings apply to the current entry: the one being prepared until the first pattern, then
// the entry added last. Each pattern adds a copy of the current entry, which becomes current.
int readRoute(Statement& statement, std::vector<Route>& table) {
    std::optional<std::string_view> word = statement.nextWord();
    if (!word) {
        return parameterMissing(statement);
    }
    Route prepared;
    bool added = false;
    int result = 0;
    for (; word; word = statement.nextWord()) {
        // Fetched anew for each word: adding an entry can move the table's storage, and a
        // reference kept from an earlier pass would dangle.
        Route& current = added ? table.back() : prepared;
        if (equalsIgnoringCase(*word, "enc")) {
            current.enc = 1;
        } else if (equalsIgnoringCase(*word, "noenc")) {
            current.enc = 0;
        } else if (const std::optional<Flavour> flavour = codeOf(flavourWords, *word)) {
            current.flavour = *flavour;
        } else if (const std::optional<RouteVia> via = codeOf(routeViaWords, *word)) {
            current.routeVia = *via;
        } else if (!isAddressLike(*word)) {
            // A word that is neither a setting nor like an address is passed over without a
            // message.
            continue;
        } else if (!current.target && current.routeVia == routeViaNone) {
            current.target = findLink(statement, *word);
            // Reading goes on after an unknown link. The target is still unset, so the next
            // address is tried as a link again unless a via word comes between, and the statement
            // returns 2 in the end.
            if (!current.target) {
                std::fprintf(statement.messages(), "Line %d: Link not found in Route statement!\n",
                             statement.lineNumber());
                result = 2;
            }
        } else {
            // The copy is complete before the table grows, as current may itself be an element of
            // that table.
            Route entry = current;
            entry.pattern = statement.config.texts.keep(patternOf(*word));
            table.push_back(std::move(entry));
            added = true;
        }
    }
    return result;
}

// Converts the hexadecimal match code, two characters a byte, high nibble first; '?' accepts
// any nibble.
int readMatchCode(Statement& statement, std::string_view code, Unpacker& unpacker) {
    // Rounded up so that the last digit of an odd code has a byte to go into; the odd length
    // itself is reported after the loop. "ABC" gets two bytes here.
    std::vector<std::uint8_t> matchCode((code.size() + 1) / 2);
    std::vector<std::uint8_t> mask(matchCode.size());
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        unsigned value = 0;
        unsigned nibbleMask = 0xF;
        if (c >= '0' && c <= '9') {
            value = static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            value = static_cast<unsigned>(c - 'A' + 10);
        } else if (c == '?') {
            nibbleMask = 0;
        } else {
            // Shows the character as it was written, not the upper-case form in c.
            std::fprintf(statement.messages(),
                         "Line %d: matchCode can't contain %c in in unpack statement %s!\n",
                         statement.lineNumber(), code[i], statement.keyword());
            return 1;
        }
        // Even positions fill the high nibble and odd ones the low nibble of byte i / 2.
        const unsigned shift = i % 2 == 0 ? 4 : 0;
        matchCode[i / 2] = static_cast<std::uint8_t>(matchCode[i / 2] | value << shift);
        mask[i / 2] = static_cast<std::uint8_t>(mask[i / 2] | nibbleMask << shift);
    }
    if (code.size() % 2 != 0) {
        std::fprintf(statement.messages(),
                     "Line %d: matchCode must be byte-aligned in unpack statement %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    unpacker.matchCode = std::move(matchCode);
    unpacker.mask = std::move(mask);
    unpacker.codeSize = static_cast<std::int32_t>(code.size() / 2);
    return 0;
}

// Both parts are views into the text that was split and are valid only as long as that text is.
struct UnpackCommand {
    std::string_view command;
    std::string_view after;  // the offset and the match code
};

// The command in double quotes (to the end of the line when the closing one is missing), or
// the first word.
UnpackCommand splitUnpackCommand(std::string_view text) {
    std::size_t start = 0;
    std::size_t end = text.find_first_of(blankAndTab);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (!text.empty() && text.front() == '"') {
        start = 1;
        end = text.find('"', start);
        next = end == std::string_view::npos ? text.size() : end + 1;
    }
    // When no end was found, end is the largest value of its type; it is cut to the text's length
    // before it is used for the command's length.
    end = std::min(end, text.size());
    std::string_view after = text.substr(next);
    // With nothing but blanks left, the search also finds no position, and the minimum then
    // removes everything.
    after.remove_prefix(std::min(after.find_first_not_of(blankAndTab), after.size()));
    return {text.substr(start, end - start), after};
}

}  // namespace

// The handler keeps the member pointer, not a table, so one reader function serves every route
// table and picks the one in the record of the statement being handled.
BoundHandler routeStatement(std::vector<Route> Config::*table) {
    return bindHandler(table, [table](Statement& statement) {
        return readRoute(statement, statement.config.*table);
    });
}

int parsePack(Statement& statement) {
    const std::optional<std::string_view> name = statement.nextWord();
    if (!name) {
        return parameterMissing(statement);
    }
    const std::optional<std::string_view> call = statement.restOfLine();
    if (!call) {
        return parameterMissing(statement);
    }
    Config& config = statement.config;
    // The entry is added before its call is checked, so a call without "$a" or "$f" returns 2 but
    // its packer can still be found by name. When both are missing, only "$a" is reported.
    config.packs.push_back(Packer{config.texts.keep(*name), config.texts.keep(*call)});
    if (call->find("$a") == std::string_view::npos) {
        std::fprintf(statement.messages(), "Line %d: $a missing in pack statement %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 2;
    }
    if (call->find("$f") == std::string_view::npos) {
        std::fprintf(statement.messages(), "Line %d: $f missing in pack statement %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 2;
    }
    return 0;
}

// A command without "$a" is reported, and the offset and match code are still read and
// checked, so that one pass shows every fault of the line. A fault in those ends the
// statement with its own code; otherwise the missing "$a" gives the result.
int parseUnpack(Statement& statement) {
    const std::optional<std::string_view> rest = statement.restOfLine();
    if (!rest) {
        return parameterMissing(statement);
    }
    const UnpackCommand parts = splitUnpackCommand(*rest);
    // The reference stays valid to the end of the function because nothing below adds to unpacks.
    // The entry remains in the table when a later check fails.
    Unpacker& unpacker = statement.config.unpacks.emplace_back();
    unpacker.call = statement.config.texts.keep(parts.command);
    int result = 0;
    if (parts.command.find("$a") == std::string_view::npos) {
        std::fprintf(statement.messages(), "Line %d: $a missing in unpack statement %s!\n",
                     statement.lineNumber(), statement.keyword());
        result = 2;
    }
    // The statement's own scanner has already given up the rest of the line, so the part behind
    // the command needs a new one. Words after the match code are not read.
    Scanner words(parts.after);
    const std::optional<std::string_view> offsetWord = words.nextWord();
    const std::optional<std::string_view> codeWord = words.nextWord();
    if (!offsetWord || !codeWord) {
        std::fprintf(statement.messages(),
                     "Line %d: offset or match code missing in unpack statement %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    const std::optional<std::int32_t> offset = prefixedNumberValue(*offsetWord);
    if (!offset) {
        std::fprintf(statement.messages(), "Line %d: Number is wrong for offset in unpack!\n",
                     statement.lineNumber());
        return 1;
    }
    unpacker.offset = *offset;
    const int codeResult = readMatchCode(statement, *codeWord, unpacker);
    // A bad digit in the match code gives 1 even when "$a" is missing too; with a good code, the
    // missing "$a" gives 2.
    return codeResult != 0 ? codeResult : result;
}

int parsePacker(Statement& statement, Link& link) {
    const std::optional<std::string_view> name = statement.restOfLine();
    if (!name) {
        return parameterMissing(statement);
    }
    // Searches the packers defined so far, and the first of several with the same name wins. When
    // none matches, the link keeps its previous packer.
    const std::vector<Packer>& packs = statement.config.packs;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        if (equalsIgnoringCase(*packs[i].name, *name)) {
            // An index is stored rather than a pointer, so it stays right when later pack
            // statements make the vector move its elements.
            link.packer = i;
            return 0;
        }
    }
    std::fprintf(statement.messages(), "Line %d: Packer %s not found for packer statement!\n",
                 statement.lineNumber(), std::string(*name).c_str());
    return 2;
}

int parseEchoMailFlavour(Statement& statement, Link& link) {
    const std::optional<std::string_view> value = statement.restOfLine();
    if (!value) {
        return parameterMissing(statement);
    }
    // The whole rest of the line is compared, not its first word: "Crash" is accepted, "crash now"
    // is not. An unknown value leaves the link's flavour unchanged.
    const std::optional<Flavour> flavour = codeOf(flavourWords, *value);
    if (!flavour) {
        std::fprintf(statement.messages(), "Line %d: Unknown echomail flavour %s!\n",
                     statement.lineNumber(), std::string(*value).c_str());
        return 2;
    }
    link.echoMailFlavour = *flavour;
    return 0;
}

int parseFileEchoFlavour(Statement& statement, Link& link) {
    const std::optional<std::string_view> value = statement.restOfLine();
    if (!value) {
        return parameterMissing(statement);
    }
    // The same words are accepted as for echomail, but the result goes to a separate field, so a
    // link can have different flavours for the two.
    const std::optional<Flavour> flavour = codeOf(flavourWords, *value);
    if (!flavour) {
        std::fprintf(statement.messages(), "Line %d: Unknown fileecho flavour %s!\n",
                     statement.lineNumber(), std::string(*value).c_str());
        return 2;
    }
    link.fileEchoFlavour = *flavour;
    return 0;
}

}  // namespace lantern
