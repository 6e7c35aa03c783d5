/*
 * Declares two kinds of handlers: functions that parse a Statement directly and return its status,
 * and builders that take a Config field and return a BoundHandler, so one parser can serve several
 * keywords.
 */
#pragma once

// The statements that set one field of the record.

#include <cstdint>

#include "config/keywords.h"

namespace lantern {

int parseVersion(Statement& statement);
int parseOwnAddress(Statement& statement);
int parsePublicDir(Statement& statement);
int parseMsgBaseDir(Statement& statement);
int parseLogOwner(Statement& statement);

BoundHandler textStatement(Text Config::*field);
BoundHandler pathStatement(Text Config::*field);
BoundHandler fileStatement(Text Config::*field);
// With base 8, for example, 644 is stored as 420.
BoundHandler numberStatement(std::uint32_t Config::*field, int base);
BoundHandler scannedStatement(std::uint32_t Config::*field);
BoundHandler scannedOctalStatement(std::uint32_t Config::*field);
BoundHandler flagStatement(std::uint32_t Config::*field);

}  // namespace lantern
