#pragma once

// How mail leaves the node: routing rules, packers and unpackers, and the packer and flavours
// of a link.

#include <vector>

#include "config/keywords.h"

namespace lantern {

// "route", "routefile" and "routemail": one statement adds an entry per destination pattern to
// the given table.
BoundHandler routeStatement(std::vector<Route> Config::*table);

int parsePack(Statement& statement);
int parseUnpack(Statement& statement);

// Statements about the last link.
int parsePacker(Statement& statement, Link& link);
int parseEchoMailFlavour(Statement& statement, Link& link);
int parseFileEchoFlavour(Statement& statement, Link& link);

}  // namespace lantern
