/*
 * Builds the linked systems of a configuration record and finds them again by address. A "link"
 * statement appends a link, and the handlers made here then change the last one. Lookups turn a
 * text into an AddressKey first; on a finished record they scan the table, while during a load
 * they go through index tables kept by the reader. Those tables stop short of the last link,
 * because its address and settings can still change, so LinkFinder checks that one directly.
 */
#include "config/links.h"

#include <cstddef>
#include <cstdio>

namespace lantern {

// Tries the short reader first and falls back to parseAddress. The fallback starts from the
// numbers of notAnAddress, so a text that parseAddress leaves alone comes out as exactly that key.
AddressKey addressKeyOf(std::string_view text) {
    if (AddressKey key; readPlainAddress(text, key)) {
        return key;
    }
    NetAddress address{notAnAddress.zone, notAnAddress.net, notAnAddress.node, notAnAddress.point,
                       std::nullopt};
    parseAddress(text, address);
    return AddressKey::of(address);
}

namespace {

// The values that a link's export, import and mandatory settings give its area links, where
// they apply.
AreaLinkValues areaLinkValuesOf(const Link& link) {
    // An unset setting gives the same value as the AreaLinkValues default: export and import are 1
    // unless off, mandatory is 0 unless on.
    AreaLinkValues values;
    values.export_ = link.export_ == TriState::off ? 0 : 1;
    values.import_ = link.import_ == TriState::off ? 0 : 1;
    values.mandatory = link.mandatory == TriState::on ? 1 : 0;
    return values;
}

// The rest of the line compared whole with word: 0 when equal, 2 when not, 1 when nothing
// follows the keyword.
int restIsWord(Statement& statement, std::string_view word) {
    const Argument argument = statement.restOfLine();
    if (!argument) {
        return 1;
    }
    return equalsIgnoringCase(*argument, word) ? 0 : 2;
}

// One body serves both field widths of linkSecureOrOnStatement. A refused or missing word leaves
// the field as it was.
template <class Value>
BoundHandler secureOrOnStatement(Value Link::*field) {
    return linkFieldStatement(field, [field](Statement& statement, Link& link) {
        const Argument argument = statement.restOfLine();
        if (!argument) {
            return reportParametersMissing(statement);
        }
        if (equalsIgnoringCase(*argument, "secure")) {
            link.*field = 1;
        } else if (equalsIgnoringCase(*argument, "on")) {
            link.*field = 2;
        } else {
            return 2;
        }
        return 0;
    });
}

}  // namespace

Index findLink(const Config& config, std::string_view text) {
    return findLink(config, addressKeyOf(text));
}

namespace {

// The first position, in table order, whose address has key; none for notAnAddress.
template <class Table, class AddressOf>
Index firstWithKey(const Table& table, const AddressKey& key, AddressOf addressOf) {
    // A text that failed to parse must match nothing, even if an entry held these same numbers.
    if (key == notAnAddress) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (AddressKey::of(addressOf(table[i])) == key) {
            return i;
        }
    }
    return std::nullopt;
}

Index positionOrNone(std::size_t position) {
    return position == AddressIndex::none ? Index{} : Index{position};
}

// Brings the index and the area link values up to the link before the last: only the last
// link can still change ("aka" and the other link statements act on it).
void coverAllButLastLink(const Config& config, LoadLookups& lookups) {
    // With three links the tables take in positions 0 and 1; with one link or none they take in
    // nothing.
    const std::size_t last = config.links.empty() ? 0 : config.links.size() - 1;
    lookups.links.extendTo(
        last, [&](std::size_t i) -> const NetAddress& { return config.links[i].hisAka; });
    LinkAreaSettingsTable& table = lookups.linkAreaSettings;
    // The table's size is also the next position to add, so repeated calls do only the new work
    // and positions agree with config.links.
    while (table.size() < last) {
        const Link& link = config.links[table.size()];
        table.add(areaLinkValuesOf(link),
                  link.optGrp ? std::optional<std::string_view>(*link.optGrp) : std::nullopt);
    }
}

}  // namespace

Index findLink(const Config& config, const AddressKey& key) {
    return firstWithKey(config.links, key,
                        [](const Link& link) -> const NetAddress& { return link.hisAka; });
}

// Making the finder brings the tables up to date, so this must run before the probe.
Index findLink(Statement& statement, std::string_view text) {
    return positionOrNone(LinkFinder(statement).firstPosition(addressKeyOf(text)));
}

// lookups_ refers to the same tables that the body extends, so the finder sees the new entries.
LinkFinder::LinkFinder(Statement& statement)
    : config_(statement.config), lookups_(statement.reader().lookups()) {
    coverAllButLastLink(config_, statement.reader().lookups());
}

// Asked only after the index has missed, so an earlier link with the same address wins over the
// last one.
std::size_t LinkFinder::lastLinkPosition(const AddressKey& address) const {
    if (config_.links.empty() || AddressKey::of(config_.links.back().hisAka) != address) {
        return AddressIndex::none;
    }
    return config_.links.size() - 1;
}

// Needs at least one link; resolve comes here only for a position the settings table lacks. The
// group rule must match the table's: no optGrp means every group, an empty optGrp means none.
AreaLinkValues LinkFinder::lastLinkValues(char group) const {
    const Link& link = config_.links.back();
    const bool applies = !link.optGrp || link.optGrp->find(group) != std::string::npos;
    return applies ? areaLinkValuesOf(link) : AreaLinkValues{};
}

Index findOurAka(const Config& config, std::string_view text) {
    return firstWithKey(config.addr, addressKeyOf(text),
                        [](const NetAddress& address) -> const NetAddress& { return address; });
}

Index findOurAka(Statement& statement, std::string_view text) {
    const AddressKey key = addressKeyOf(text);
    if (key == notAnAddress) {
        return std::nullopt;
    }
    const Config& config = statement.config;
    AddressIndex& index = statement.reader().lookups().ourAkas;
    // Unlike the links, our own addresses are indexed up to and including the last one.
    index.extendTo(config.addr.size(),
                   [&](std::size_t i) -> const NetAddress& { return config.addr[i]; });
    return positionOrNone(index.firstPosition(key));
}

Index firstOurAka(const Config& config) {
    return config.addr.empty() ? Index{} : Index{0};
}

Handler linkStatement(LinkHandler handler) {
    return [handler = std::move(handler)](Statement& statement) {
        if (statement.config.links.empty()) {
            return noLinkError(statement);
        }
        // back() is evaluated when the statement runs, so one handler serves whichever link is the
        // last at that time.
        return handler(statement, statement.config.links.back());
    };
}

int parseLink(Statement& statement) {
    const Argument name = statement.restOfLine();
    if (!name) {
        std::fprintf(statement.messages(), "Line %d: There is a name missing after %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    Config& config = statement.config;
    // Room is made before the link is appended, and the reference below is taken afterwards, since
    // growing the table would move the links.
    statement.reader().makeRoom(config.links, linkStatementsLength);
    Link& link = config.links.emplace_back();
    link.name = statement.config.texts.keep(*name);
    link.areaFix = 1;
    link.fileFix = 1;
    link.frequestFromUplink = 1;
    // The handle starts as the name and stays so until a "handle" statement replaces it.
    link.handle = link.name;
    // Fixed at this moment: an address defined after the link does not become its default.
    link.ourAka = firstOurAka(config);
    return 0;
}

int parseLinkPassword(Statement& statement, Link& link) {
    // The copying below does not look at code, so a password that is refused as too long still
    // reaches the specific ones in its shortened form.
    const int code = parsePassword(statement.config.texts, statement.restOfLine(), link.defaultPwd);
    for (Text Link::*specific : {&Link::pktPwd, &Link::ticPwd, &Link::areafixPwd, &Link::filefixPwd,
                                 &Link::bbsPwd, &Link::sessionPwd}) {
        // A specific password given earlier is kept, an empty one too. A later specific statement
        // simply overwrites the copy.
        if (!(link.*specific)) {
            link.*specific = link.defaultPwd;
        }
    }
    return code;
}

int parseLinkAka(Statement& statement, Link& link) {
    const Argument address = statement.restOfLine();
    if (!address) {
        return 1;
    }
    statement.noteAddressText(*address);
    // A text that is no address leaves hisAka unchanged and the statement still returns 0; only a
    // missing argument gives 1.
    parseAddress(*address, link.hisAka);
    return 0;
}

int parseLinkOurAka(Statement& statement, Link& link) {
    const Argument address = statement.restOfLine();
    // A failed lookup also clears the default that parseLink had set. A missing argument takes the
    // same path and returns 2.
    link.ourAka = address ? findOurAka(statement, *address) : std::nullopt;
    return link.ourAka ? 0 : 2;
}

int parseLinkPause(Statement&, Link& link) {
    // The rest of the line is not read, so words after the keyword have no effect.
    link.pause = 1;
    return 0;
}

int parseFrequestFromUplink(Statement& statement, Link& link) {
    // Reads one word and ignores what follows, unlike the on and off flags below, which compare
    // the whole rest.
    const Argument word = statement.nextWord();
    if (!word) {
        return 1;
    }
    if (equalsIgnoringCase(*word, "on")) {
        link.frequestFromUplink = 1;
    } else if (equalsIgnoringCase(*word, "off")) {
        link.frequestFromUplink = 0;
    } else {
        return 2;
    }
    return 0;
}

BoundHandler linkPasswordStatement(Text Link::*field) {
    return linkFieldStatement(field, [field](Statement& statement, Link& link) {
        return parsePassword(statement.config.texts, statement.restOfLine(), link.*field);
    });
}

BoundHandler linkNumberStatement(std::uint32_t Link::*field) {
    return linkFieldStatement(field, [field](Statement& statement, Link& link) {
        return parseNumber(statement, statement.restOfLine(), link.*field, 10);
    });
}

BoundHandler linkOnStatement(std::uint32_t Link::*field) {
    return linkFieldStatement(field, [field](Statement& statement, Link& link) {
        const int code = restIsWord(statement, "on");
        // Any other rest leaves the flag alone, so "off" is an error here and does not turn it
        // off.
        if (code == 0) {
            link.*field = 1;
        }
        return code;
    });
}

BoundHandler linkOffStatement(std::uint32_t Link::*field) {
    return linkFieldStatement(field, [field](Statement& statement, Link& link) {
        const int code = restIsWord(statement, "off");
        if (code == 0) {
            link.*field = 0;
        }
        return code;
    });
}

BoundHandler linkSecureOrOnStatement(std::uint8_t Link::*field) {
    return secureOrOnStatement(field);
}

BoundHandler linkSecureOrOnStatement(std::int32_t Link::*field) {
    return secureOrOnStatement(field);
}

BoundHandler linkGroupStatement(Text Link::*field) {
    return linkFieldStatement(field, [field](Statement& statement, Link& link) {
        // Tested before the argument is read: a second statement is refused even without a value,
        // and the first value stays.
        if (link.*field) {
            std::fprintf(stderr, "Line %d: Duplicate parameter after %s!\n", statement.lineNumber(),
                         statement.keyword());
            return 1;
        }
        const Argument argument = statement.restOfLine();
        if (!argument) {
            return parameterMissing(statement, stderr);
        }
        link.*field = statement.config.texts.keep(*argument);
        return 0;
    });
}

}  // namespace lantern
