/*
 * Turns single configuration statements into values in the record. A handler takes its argument
 * from the Statement, stores the result in statement.config and returns a status, 0 for success; a
 * missing argument is reported and gives 1 in the parsers written out here. The functions that
 * return a BoundHandler tie a general parser from config/arguments.h to one Config field, so the
 * same parser can serve many keywords.
 */
#include "config/simple.h"

#include "common/text.h"
#include "config/arguments.h"

namespace lantern {

namespace {

// The value of the leading digits of text (at most 11 of them), and what follows them.
std::int32_t leadingDigitsValue(std::string_view& text) {
    // Eleven digits always fit in 64 bits, so value can't overflow; further digits are skipped but
    // still removed from text.
    constexpr std::size_t maxDigits = 11;
    std::int64_t value = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (i < maxDigits) {
            value = value * 10 + (text[i] - '0');
        }
    }
    text.remove_prefix(i);
    // Keeps the low 32 bits only: 4294967297 becomes 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

int parseVersion(Statement& statement) {
    std::optional<std::string_view> argument = statement.restOfLine();
    if (!argument) {
        std::fprintf(statement.messages(), "Line %d: There is a version number missing after %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    std::string_view text = *argument;
    statement.config.versionMajor = leadingDigitsValue(text);
    // Whatever single character stopped the first number counts as the separator, so "1-2" reads
    // as 1 and 2. For "v1.2" the major number is 0, v is dropped, and the minor number is 1.
    if (!text.empty()) {
        text.remove_prefix(1);
    }
    statement.config.versionMinor = leadingDigitsValue(text);
    return 0;
}

int parseOwnAddress(Statement& statement) {
    const std::optional<std::string_view> word = statement.nextWord();
    if (!word) {
        std::fprintf(statement.messages(), "Line %d: There is an address missing after %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    statement.noteAddressText(*word);
    // The entry is added before the word is parsed and the result is not checked, so a word that
    // is no address still takes a place in the list.
    parseAddress(*word, statement.config.addr.emplace_back());
    return 0;
}

int parsePublicDir(Statement& statement) {
    const std::optional<std::string_view> argument = statement.restOfLine();
    if (!argument) {
        return pathMissing(statement);
    }
    // Unlike a path field, the directory is looked for, and named, as written.
    if (!directoryExists(*argument, statement.reader().fileSystem())) {
        return pathNotFound(statement, *argument);
    }
    // Reached only for an existing directory, so a failed statement adds nothing to the list.
    statement.config.publicDirs.push_back(withFinalBackslash(*argument));
    return 0;
}

int parseMsgBaseDir(Statement& statement) {
    const std::optional<std::string_view> argument = statement.restOfLine();
    // This word stands in place of a directory, so it is stored as spelled, with no final
    // backslash and no search on disk.
    if (argument && equalsIgnoringCase(*argument, "passthrough")) {
        // The argument is only a view of the line, so the record keeps its own text.
        statement.config.msgBaseDir = statement.config.texts.keep(*argument);
        return 0;
    }
    // A missing argument comes here as well and is left for parsePath() to deal with.
    return parsePath(statement, argument, statement.config.msgBaseDir);
}

// Accepted for the configurations that carry it, with its argument ignored on purpose: the
// owner of the log files is never taken from the configuration, so both owner fields stay
// unset (-1).
int parseLogOwner(Statement&) {
    return 0;
}

BoundHandler textStatement(Text Config::*field) {
    // The lambda holds a copy of the member pointer, so the handler stays usable after this
    // function returns. The builders below do the same.
    return bindHandler(field, [field](Statement& statement) {
        return parseString(statement, statement.restOfLine(), statement.config.*field);
    });
}

BoundHandler pathStatement(Text Config::*field) {
    return bindHandler(field, [field](Statement& statement) {
        return parsePath(statement, statement.restOfLine(), statement.config.*field);
    });
}

BoundHandler fileStatement(Text Config::*field) {
    return bindHandler(field, [field](Statement& statement) {
        return parseFileName(statement, statement.restOfLine(), statement.config.*field);
    });
}

BoundHandler numberStatement(std::uint32_t Config::*field, int base) {
    // The base is fixed when the handler is built, not read from the statement.
    return bindHandler(field, [field, base](Statement& statement) {
        return parseNumber(statement, statement.restOfLine(), statement.config.*field, base);
    });
}

BoundHandler scannedStatement(std::uint32_t Config::*field) {
    return bindHandler(field, [field](Statement& statement) {
        return parseScanUnsigned(statement, statement.restOfLine(), statement.config.*field);
    });
}

BoundHandler scannedOctalStatement(std::uint32_t Config::*field) {
    return bindHandler(field, [field](Statement& statement) {
        return parseScanOctal(statement, statement.restOfLine(), statement.config.*field);
    });
}

BoundHandler flagStatement(std::uint32_t Config::*field) {
    return bindHandler(field, [field](Statement& statement) {
        // The argument is never looked at: the keyword alone sets the field, even when "off"
        // follows it.
        statement.config.*field = 1;
        return 0;
    });
}

}  // namespace lantern
