#include "config/lists.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/arguments.h"

namespace lantern {

namespace {

bool isConfigFile(const Config& config, std::string_view name) {
    return std::any_of(config.configFiles.begin(), config.configFiles.end(),
                       [&](const std::string& file) { return equalsIgnoringCase(file, name); });
}

}  // namespace

// A file is read at most once per load, which ends every cycle of includes; a chain deeper than
// this ends here, so that no chain of files costs more than this many open files.
constexpr int maxIncludeDepth = 64;

// Only a regular file is read: a pipe or a device could hold the load for good or feed it
// without end. A file that does not open fails the statement without a message of its own; one
// whose reading fails part way is reported by the reader.
int parseInclude(Statement& statement) {
    const std::optional<std::string_view> argument = statement.restOfLine();
    if (!argument) {
        return parameterMissing(statement);
    }
    const std::string name(*argument);
    ConfigReader& reader = statement.reader();
    const std::unique_ptr<platform::File> file =
        reader.fileSystem().open(name, platform::OpenMode::readRegular);
    if (!file) {
        return 1;
    }
    if (isConfigFile(statement.config, name)) {
        std::fprintf(statement.messages(),
                     "Line %d: WARNING: recursive include of file %s detected and fixed!\n",
                     statement.lineNumber(), name.c_str());
        return 0;
    }
    if (reader.includeDepth() >= maxIncludeDepth) {
        std::fprintf(statement.messages(),
                     "Line %d: WARNING: include of file %s nested deeper than %d levels "
                     "skipped!\n",
                     statement.lineNumber(), name.c_str(), maxIncludeDepth);
        return 0;
    }
    statement.config.configFiles.push_back(name);
    reader.readConfigFile(name, *file, statement.config);
    return file->readFailed() ? 1 : 0;
}

int parseRemap(Statement& statement) {
    const std::optional<std::string_view> rest = statement.restOfLine();
    if (!rest) {
        std::fprintf(statement.messages(), "Line %d: There are all parameters missing after %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    constexpr std::string_view partDelimiters = ",\t";
    Scanner parts(*rest);
    const std::optional<std::string_view> namePart = parts.nextWord(partDelimiters);
    if (!namePart) {
        std::fprintf(statement.messages(), "Line %d: Missing Name or * after %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    const std::optional<std::string_view> oldPart = parts.nextWord(partDelimiters);
    if (!oldPart) {
        std::fprintf(statement.messages(), "Line %d: Address or * missing after %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    // The last part is a word; commas before it are empty parts like any others.
    std::string_view last = parts.restOfLine().value_or(std::string_view{});
    last.remove_prefix(std::min(last.find_first_not_of(", \t"), last.size()));
    const std::optional<std::string_view> newPart = Scanner(last).nextWord();
    if (!newPart) {
        std::fprintf(statement.messages(), "Line %d: Address missing after %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    Remap remap;
    if (*namePart != "*") {
        remap.toName = statement.config.texts.keep(*namePart);
    }
    if (*oldPart != "*") {
        statement.noteAddressText(*oldPart);
        parseAddress(*oldPart, remap.oldAddress);
    }
    statement.noteAddressText(*newPart);
    parseAddress(*newPart, remap.newAddress);
    if (!remap.toName && remap.oldAddress.zone == 0) {
        std::fprintf(statement.messages(),
                     "Line %d: At least one of the Parameters must not be *\n",
                     statement.lineNumber());
        return 1;
    }
    statement.config.remaps.push_back(std::move(remap));
    return 0;
}

int parseNodelist(Statement& statement) {
    const std::optional<std::string_view> name = statement.restOfLine();
    if (!name) {
        std::fprintf(statement.messages(), "Line %d: There is a name missing after %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    Config& config = statement.config;
    config.nodelists.emplace_back().nodelistName = config.texts.keep(*name);
    return 0;
}

Handler nodelistStatement(NodelistHandler handler) {
    return [handler](Statement& statement) {
        if (statement.config.nodelists.empty()) {
            return noNodelistError(statement);
        }
        return handler(statement, statement.config.nodelists.back());
    };
}

int parseDiffUpdate(Statement& statement, Nodelist& nodelist) {
    return parseString(statement, statement.restOfLine(), nodelist.diffUpdate);
}

int parseFullUpdate(Statement& statement, Nodelist& nodelist) {
    return parseString(statement, statement.restOfLine(), nodelist.fullUpdate);
}

int parseDefaultZone(Statement& statement, Nodelist& nodelist) {
    return parseScanUnsigned(statement, statement.restOfLine(), nodelist.defaultZone);
}

// An unknown format fails with no message of its own.
int parseNodelistFormat(Statement& statement, Nodelist& nodelist) {
    const std::optional<std::string_view> format = statement.restOfLine();
    if (!format) {
        return reportParametersMissing(statement);
    }
    if (equalsIgnoringCase(*format, "fts5000") || equalsIgnoringCase(*format, "standard")) {
        nodelist.format = 0;
    } else if (equalsIgnoringCase(*format, "points24")) {
        nodelist.format = 1;
    } else {
        return 2;
    }
    return 0;
}

}  // namespace lantern
