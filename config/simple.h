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

Handler textStatement(Text Config::*field);
Handler pathStatement(Text Config::*field);
Handler fileStatement(Text Config::*field);
Handler numberStatement(std::uint32_t Config::*field, int base);
Handler scannedStatement(std::uint32_t Config::*field);
Handler scannedOctalStatement(std::uint32_t Config::*field);
Handler flagStatement(std::uint32_t Config::*field);

}  // namespace lantern
