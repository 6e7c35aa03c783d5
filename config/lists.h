#pragma once

// Included configuration files, remap rules and nodelists.

#include "config/keywords.h"

namespace lantern {

int parseInclude(Statement& statement);
int parseRemap(Statement& statement);
int parseNodelist(Statement& statement);

// A statement about the last nodelist; before the first "nodelist" it fails with
// noNodelistError and changes nothing.
using NodelistHandler = int (*)(Statement& statement, Nodelist& nodelist);
Handler nodelistStatement(NodelistHandler handler);

int parseDiffUpdate(Statement& statement, Nodelist& nodelist);
int parseFullUpdate(Statement& statement, Nodelist& nodelist);
int parseDefaultZone(Statement& statement, Nodelist& nodelist);
int parseNodelistFormat(Statement& statement, Nodelist& nodelist);

}  // namespace lantern
