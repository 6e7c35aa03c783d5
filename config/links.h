#pragma once

// Linked systems: the "link" statement, the statements that set a property of the last link,
// and the lookups by address text.

#include <cstddef>
#include <optional>
#include <string_view>

#include "config/keywords.h"

namespace lantern {

// The first link, in definition order, whose address equals text (the domain not compared).
std::optional<std::size_t> findLink(const Config& config, std::string_view text);

// The first of our own addresses that equals text (the domain not compared).
std::optional<std::size_t> findOurAka(const Config& config, std::string_view text);

// A statement about the last link defined; before the first "link" it fails with
// noLinkError and changes nothing.
using LinkHandler = int (*)(Statement& statement, Link& link);
Handler linkStatement(LinkHandler handler);

}  // namespace lantern
