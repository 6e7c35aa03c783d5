#pragma once

// File areas and BBS areas: the "filearea" and "bbsarea" statements.

#include <string_view>

#include "config/keywords.h"

namespace lantern {

// "filearea": a new file area at the end of fileAreas.
int parseFileAreaStatement(Statement& statement);

// "bbsarea": a new BBS area at the end of bbsAreas.
int parseBbsAreaStatement(Statement& statement);

// Reads text, everything after the keyword, into area; returns the error count.
int parseFileAreaLine(Statement& statement, std::string_view text, FileArea& area);

// One option (the word without its "-"), taking its argument from statement; returns 0 or 1.
int parseFileAreaOption(Statement& statement, std::string_view option, FileArea& area);

// Reads text, everything after the keyword, into area; returns the error count.
int parseBbsAreaLine(Statement& statement, std::string_view text, BbsArea& area);

}  // namespace lantern
