/*
 * Turns a filearea or bbsarea line into a record at the end of its table in the configuration. The
 * statement functions hand the rest of the line to appendAndParse, which appends an empty record
 * and passes it to the matching line parser. That parser scans the text through a Statement of its
 * own and takes a name, then a path, then the options. A missing name or path ends the parse at
 * once with its own return code.
 */
#include "config/fileareas.h"

#include <cstdio>
#include <string>

#include "config/areas.h"

namespace lantern {

namespace {

// Both statements take a line with words; without any, nothing is appended.
template <class Record, class Parse>
int appendAndParse(Statement& statement, std::vector<Record>& table, Parse parse) {
    const Argument text = statement.restOfLine();
    if (!text) {
        return reportParametersMissing(statement);
    }
    // The record is appended before it is parsed, so a line that fails halfway still leaves its
    // area in the table. parse holds a reference into the vector and must not append to the same
    // table, since growth would leave it dangling.
    return parse(statement, *text, table.emplace_back());
}

int reportMissingName(Statement& statement) {
    std::fprintf(statement.messages(), "Line %d: There is a areaname missing after %s!\n",
                 statement.lineNumber(), statement.keyword());
    return 1;
}

int reportMissingPath(Statement& statement) {
    std::fprintf(statement.messages(), "Line %d: There is a pathname missing %s!\n",
                 statement.lineNumber(), statement.keyword());
    return 2;
}

// -a on a file area has no messages of its own.
int parseUseAkaOption(Statement& statement, FileArea& area) {
    const Argument word = statement.nextWord();
    if (!word) {
        return 1;
    }
    // An address that is not found overwrites the default from parseFileAreaLine, so the failed
    // option leaves the area without an aka.
    area.useAka = findOurAka(statement, *word);
    return area.useAka ? 0 : 1;
}

const AreaOption<FileArea> fileAreaOptions[] = {
    {"a", parseUseAkaOption},
    {"lr", readLevelOption<&FileArea::levelRead>},
    {"lw", writeLevelOption<&FileArea::levelWrite>},
    {"h", flagOption<&FileArea::hFlag>},
    {"manual", flagOption<&FileArea::mandatory>},
    {"nopause", flagOption<&FileArea::noPause>},
    {"g", groupOption<&FileArea::group>},
    {"r", wordOption<&FileArea::rArg>},
    {"w", wordOption<&FileArea::wArg>},
    {"l", wordOption<&FileArea::lArg>},
    {"d", descriptionOption<&FileArea::description>},
};

}  // namespace

int parseFileAreaStatement(Statement& statement) {
    return appendAndParse(statement, statement.config.fileAreas, parseFileAreaLine);
}

int parseBbsAreaStatement(Statement& statement) {
    return appendAndParse(statement, statement.config.bbsAreas, parseBbsAreaLine);
}

int parseFileAreaLine(Statement& statement, std::string_view text, FileArea& area) {
    Scanner scanner(text);
    Statement words(statement.reader(), statement.config, scanner);
    area = FileArea{};
    // Both defaults must be in place before the options are read, because -a and -g overwrite
    // them.
    area.useAka = firstOurAka(words.config);
    area.group = '0';

    const Argument name = words.nextWord();
    if (!name) {
        return reportMissingName(words);
    }
    area.areaName = words.config.texts.keep(*name);

    const Argument path = words.nextWord();
    if (!path) {
        return reportMissingPath(words);
    }
    // A passthrough area keeps pathName unset; any other path is stored with a final backslash, so
    // c:\files\soft becomes c:\files\soft\.
    if (equalsIgnoringCase(*path, "Passthrough")) {
        area.passthrough = 1;
    } else {
        area.pathName = words.config.texts.keep(withFinalBackslash(*path));
    }

    return readOptionsAndLinks(words, area, area.areaLinks, parseFileAreaOption,
                               RejectedWord::endsLine);
}

int parseFileAreaOption(Statement& statement, std::string_view option, FileArea& area) {
    return parseOptionOf<FileArea>(fileAreaOptions, statement, option, area);
}

int parseBbsAreaLine(Statement& statement, std::string_view text, BbsArea& area) {
    Scanner scanner(text);
    Statement words(statement.reader(), statement.config, scanner);
    area = BbsArea{};

    const Argument name = words.nextWord();
    if (!name) {
        return reportMissingName(words);
    }
    area.areaName = words.config.texts.keep(*name);

    const Argument path = words.nextWord();
    if (!path) {
        return reportMissingPath(words);
    }
    area.pathName = words.config.texts.keep(withFinalBackslash(*path));

    int errors = 0;
    // A bad description adds to errors and reading goes on, while any word other than -d ends the
    // line with one more error. An 81-character description followed later by bogus gives 1 + 1 =
    // 2.
    for (Argument word = words.nextWord(); word; word = words.nextWord()) {
        if (!equalsIgnoringCase(*word, "-d")) {
            reportRejectedWord(words, *word);
            return errors + 1;
        }
        errors += parseDescriptionArgument(words, area.description);
    }
    return errors;
}

}  // namespace lantern
