#pragma once

// Carbon-copy rules: what a rule looks for, where its copies go, and the resolution of the
// target areas once the whole configuration has been read.

#include <cstdio>

#include "config/keywords.h"

namespace lantern {

// "carbonto" ... "carbontext": a new rule of the given type.
Handler carbonRuleStatement(CarbonType type);

// A statement about the last carbon rule; before the first rule it fails with
// "You must define a carbon rule first" and changes nothing.
using CarbonHandler = int (*)(Statement& statement, CarbonRule& rule);
Handler carbonStatement(CarbonHandler handler);

int parseCarbonCopy(Statement& statement, CarbonRule& rule);
int parseCarbonMove(Statement& statement, CarbonRule& rule);
int parseCarbonExtern(Statement& statement, CarbonRule& rule);
int parseCarbonDelete(Statement& statement, CarbonRule& rule);
int parseCarbonReason(Statement& statement, CarbonRule& rule);

// Points every rule at its target area (echo, then local, then netmail areas, names compared
// without regard to case), or at the bad area, reporting a copy rule whose area is missing.
void resolveCarbonAreas(Config& config, std::FILE* messages);

}  // namespace lantern
