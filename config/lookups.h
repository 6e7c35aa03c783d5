#pragma once

// Finding what a tosser asks for most in a loaded configuration, in constant time: an area by
// name, a link by address, one of our own addresses.

#include <memory>
#include <string_view>

#include "config.h"  // relative, like every installed header
#include "lantern/export.h"

namespace lantern {

// The lookup tables of one record, built once from it. The record must outlive them and must
// not change while they are used; they change nothing themselves, so any number of threads may
// use one at the same time.
class LANTERN_EXPORT ConfigLookups {
  public:
    explicit ConfigLookups(const Config& config);
    ~ConfigLookups();
    ConfigLookups(ConfigLookups&&) noexcept;
    ConfigLookups& operator=(ConfigLookups&&) noexcept;

    // The first netmail, echo or local area with the name, in that order, then the dupe and the
    // bad area; letters A-Z in name match their lower case. Null when none has it.
    const Area* findArea(std::string_view name) const;

    // The first link, in definition order, with the address text; a domain in the text is
    // allowed and, like the links' own domains, not compared.
    Index findLink(std::string_view address) const;
    Index findLink(const NetAddress& address) const;

    // The first of our own addresses that equals the address (the domain not compared).
    Index findOurAka(std::string_view address) const;
    Index findOurAka(const NetAddress& address) const;

  private:
    struct Tables;
    std::unique_ptr<const Tables> tables_;
};

}  // namespace lantern
