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
    return parse(statement, *text, table.emplace_back());
}

int reportMissingName(Statement& line) {
    std::fprintf(line.messages(), "Line %d: There is a areaname missing after %s!\n",
                 line.lineNumber(), line.keyword());
    return 1;
}

int reportMissingPath(Statement& line) {
    std::fprintf(line.messages(), "Line %d: There is a pathname missing %s!\n", line.lineNumber(),
                 line.keyword());
    return 2;
}

// -a on a file area has no messages of its own.
int parseUseAkaOption(Statement& line, FileArea& area) {
    const Argument word = line.nextWord();
    if (!word) {
        return 1;
    }
    area.useAka = findOurAka(line, *word);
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
    Scanner words(text);
    Statement line(statement.reader(), statement.config, words);
    area = FileArea{};
    area.useAka = firstOurAka(line.config);
    area.group = '0';

    const Argument name = line.nextWord();
    if (!name) {
        return reportMissingName(line);
    }
    area.areaName = line.config.texts.keep(*name);

    const Argument path = line.nextWord();
    if (!path) {
        return reportMissingPath(line);
    }
    if (equalsIgnoringCase(*path, "Passthrough")) {
        area.passthrough = 1;
    } else {
        area.pathName = line.config.texts.keep(withFinalBackslash(*path));
    }

    return readOptionsAndLinks(line, area, area.areaLinks, parseFileAreaOption,
                               RejectedWord::endsLine);
}

int parseFileAreaOption(Statement& line, std::string_view option, FileArea& area) {
    return parseOptionOf<FileArea>(fileAreaOptions, line, option, area);
}

int parseBbsAreaLine(Statement& statement, std::string_view text, BbsArea& area) {
    Scanner words(text);
    Statement line(statement.reader(), statement.config, words);
    area = BbsArea{};

    const Argument name = line.nextWord();
    if (!name) {
        return reportMissingName(line);
    }
    area.areaName = line.config.texts.keep(*name);

    const Argument path = line.nextWord();
    if (!path) {
        return reportMissingPath(line);
    }
    area.pathName = line.config.texts.keep(withFinalBackslash(*path));

    int errors = 0;
    for (Argument word = line.nextWord(); word; word = line.nextWord()) {
        if (!equalsIgnoringCase(*word, "-d")) {
            reportRejectedWord(line, *word);
            return errors + 1;
        }
        errors += parseDescriptionArgument(line, area.description);
    }
    return errors;
}

}  // namespace lantern
