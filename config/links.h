#pragma once

// Linked systems: the "link" statement, the statements that set a property of the last link,
// and the lookups by address text.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "config/arguments.h"
#include "config/keywords.h"

namespace lantern {

// The first link, in definition order, whose address equals text (the domain not compared).
Index findLink(const Config& config, std::string_view text);

// The numbers of an address text as parseAddress reads them (the domain is not read);
// notAnAddress for a text that is not an address.
AddressKey addressKeyOf(std::string_view text);

// What parseAddress leaves of this impossible address marks a text that is not an address.
inline constexpr AddressKey notAnAddress{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

// The first link, in definition order, with the address key.
Index findLink(const Config& config, const AddressKey& key);

// The same as findLink for the record being loaded, through the load's lookup tables.
Index findLink(Statement& statement, std::string_view text);

// Finds links by address for one statement. No link changes while a statement is read, so the
// lookup tables are brought up to date once, and each word costs one probe of the index: a
// hub's area lines name millions of links.
class LinkFinder {
  public:
    explicit LinkFinder(Statement& statement);

    // The position of the first link with the address, or AddressIndex::none.
    std::size_t firstPosition(const AddressKey& address) const {
        if (address == notAnAddress) {
            return AddressIndex::none;
        }
        const std::size_t position = lookups_.links.firstPosition(address);
        return position != AddressIndex::none ? position : lastLinkPosition(address);
    }

    // Points areaLink at the first link with the address, with the export, import and
    // mandatory values that the link gives an area link in an area of group: its own settings
    // when its optGrp names the group (or it has none), else the defaults. When no link has the
    // address, leaves the area link without one and returns false.
    bool resolve(const AddressKey& address, char group, AreaLink& areaLink) const {
        const std::size_t position = firstPosition(address);
        if (position == AddressIndex::none) {
            areaLink.link.reset();
            return false;
        }
        areaLink.link = static_cast<std::uint32_t>(position);
        const AreaLinkValues values = position < lookups_.linkAreaSettings.size()
                                          ? lookups_.linkAreaSettings.valuesFor(position, group)
                                          : lastLinkValues(group);
        areaLink.export_ = values.export_;
        areaLink.import_ = values.import_;
        areaLink.mandatory = values.mandatory;
        return true;
    }

  private:
    // The last link can still change, so the tables leave it out and it is read directly.
    std::size_t lastLinkPosition(const AddressKey& address) const;
    AreaLinkValues lastLinkValues(char group) const;

    const Config& config_;
    const LoadLookups& lookups_;
};

// The first of our own addresses that equals text (the domain not compared).
Index findOurAka(const Config& config, std::string_view text);

// The same for the record being loaded, through the load's lookup tables.
Index findOurAka(Statement& statement, std::string_view text);

// The first of our own addresses defined so far, the default of links and areas.
Index firstOurAka(const Config& config);

// A statement about the last link defined; before the first "link" it fails with
// noLinkError and changes nothing.
using LinkHandler = std::function<int(Statement& statement, Link& link)>;
Handler linkStatement(LinkHandler handler);

// A statement about one described field of the last link.
template <class Value>
BoundHandler linkFieldStatement(Value Link::*field, LinkHandler handler) {
    return bindHandler(field, linkStatement(std::move(handler)));
}

// "link": appends a link named by the rest of the line.
int parseLink(Statement& statement);
// A generous length of a link's statements, from which the link table gets room.
constexpr std::uint64_t linkStatementsLength = 4096;

// The statements with a reader of their own, on the last link.
int parseLinkPassword(Statement& statement, Link& link);
int parseLinkAka(Statement& statement, Link& link);
int parseLinkOurAka(Statement& statement, Link& link);
int parseLinkPause(Statement& statement, Link& link);
int parseFrequestFromUplink(Statement& statement, Link& link);

// A field of the last link filled by an argument reader from the rest of the line.
template <class Value>
BoundHandler linkRestStatement(int (*reader)(Statement&, Argument, Value&), Value Link::*field) {
    return linkFieldStatement(field, [reader, field](Statement& statement, Link& link) {
        return reader(statement, statement.restOfLine(), link.*field);
    });
}

// One of the six specific passwords.
BoundHandler linkPasswordStatement(Text Link::*field);
// An unsigned decimal number.
BoundHandler linkNumberStatement(std::uint32_t Link::*field);
// A flag that only the whole rest "on" turns on (1 when nothing follows, else 2).
BoundHandler linkOnStatement(std::uint32_t Link::*field);
// A flag that only the whole rest "off" turns off (1 when nothing follows, else 2).
BoundHandler linkOffStatement(std::uint32_t Link::*field);
// A setting of "secure" (1) or "on" (2).
BoundHandler linkSecureOrOnStatement(std::uint8_t Link::*field);
BoundHandler linkSecureOrOnStatement(std::int32_t Link::*field);
// A group text that may be given once per link; its messages go to standard error.
BoundHandler linkGroupStatement(Text Link::*field);

}  // namespace lantern
