#include "config/areas.h"

#include <cstdio>
#include <string>

#include "common/text.h"
#include "config/arguments.h"

namespace lantern {

namespace {

// A statement with nothing after its keyword adds no area and leaves the dupe or bad area as
// it was.
template <class Fill>
Handler areaStatement(Fill fill) {
    return [fill](Statement& statement) {
        const Argument text = statement.restOfLine();
        if (!text) {
            return reportParametersMissing(statement);
        }
        return parseAreaLine(statement, *text, fill(statement));
    };
}

int parseBaseTypeOption(Statement& line, Area& area) {
    const Argument word = line.nextWord();
    if (!word) {
        std::fprintf(line.messages(),
                     "Line %d: An msgbase type is missing after -b in areaOptions!\n",
                     line.lineNumber());
        return 1;
    }
    const bool passthrough = area.msgbType == msgBasePassthrough;
    if (equalsIgnoringCase(*word, "Squish")) {
        if (passthrough) {
            std::fprintf(line.messages(),
                         "Line %d: Logical Defect!! You could not make a Squish Area "
                         "Passthrough!\n",
                         line.lineNumber());
        }
        area.msgbType = msgBaseSquish;
    } else if (equalsIgnoringCase(*word, "Jam")) {
        if (passthrough) {
            std::fprintf(line.messages(),
                         "Line %d: Logical Defect!! You could not make a Jam Area Passthrough!\n",
                         line.lineNumber());
        }
        area.msgbType = msgBaseJam;
    } else if (equalsIgnoringCase(*word, "Msg")) {
        if (passthrough) {
            std::fprintf(line.messages(),
                         "Line %d: Logical Defect!! You could not make a *.msg Area "
                         "Passthrough!\n",
                         line.lineNumber());
        }
        area.msgbType = msgBaseMsg;
    } else {
        std::fprintf(line.messages(), "Line %d: MsgBase type not valid after -b in areaOptions!\n",
                     line.lineNumber());
        return 1;
    }
    return 0;
}

int parsePurgeOption(Statement& line, Area& area) {
    const Argument word = line.nextWord();
    if (!word) {
        std::fprintf(line.messages(), "Line %d: Number is missing after -p in areaOptions!\n",
                     line.lineNumber());
        return 1;
    }
    const std::optional<std::int32_t> value = prefixedNumberValue(*word);
    if (!value) {
        std::fprintf(line.messages(), "Line %d: Number is wrong after -p in areaOptions!\n",
                     line.lineNumber());
        return 1;
    }
    area.purge = *value;
    return 0;
}

// A number without messages of its own.
int parseQuietNumber(Statement& line, std::int32_t& field) {
    const Argument word = line.nextWord();
    const std::optional<std::int32_t> value = word ? prefixedNumberValue(*word) : std::nullopt;
    if (!value) {
        return 1;
    }
    field = *value;
    return 0;
}

int parseUseAkaOption(Statement& line, Area& area) {
    const Argument word = line.nextWord();
    if (!word) {
        std::fprintf(line.messages(), "Line %d: Adress is missing after -a in areaOptions!\n",
                     line.lineNumber());
        return 1;
    }
    area.useAka = findOurAka(line, *word);
    if (!area.useAka) {
        std::fprintf(line.messages(), "Line %d: %s not found as address.\n", line.lineNumber(),
                     std::string(*word).c_str());
        return 1;
    }
    return 0;
}

int parseDupeCheckOption(Statement& line, Area& area) {
    const Argument word = line.nextWord();
    if (!word) {
        std::fprintf(line.messages(), "Line %d: Missing dupeCheck parameter!\n", line.lineNumber());
        return 1;
    }
    if (equalsIgnoringCase(*word, "off")) {
        area.dupeCheck = dupeCheckOff;
    } else if (equalsIgnoringCase(*word, "move")) {
        area.dupeCheck = dupeCheckMove;
    } else if (equalsIgnoringCase(*word, "del")) {
        area.dupeCheck = dupeCheckDel;
    } else {
        std::fprintf(line.messages(), "Line %d: Wrong dupeCheck parameter!\n", line.lineNumber());
        return 1;
    }
    return 0;
}

int parseFilePermOption(Statement& line, Area& area) {
    const Argument word = line.nextWord();
    if (!word) {
        std::fprintf(line.messages(), "Line %d: Missing permission parameter!\n",
                     line.lineNumber());
        return 1;
    }
    std::uint32_t permission = 0;
    if (parseNumber(line, word, permission, 8) != 0) {
        return 1;
    }
    area.filePerm = static_cast<std::int32_t>(permission);
    return 0;
}

// The owner is accepted and not kept; its absence is reported but not counted.
int parseFileOwnerOption(Statement& line, Area&) {
    if (!line.nextWord()) {
        std::fprintf(line.messages(), "Line %d: Missing ownership parameter!\n", line.lineNumber());
    }
    return 0;
}

// -$m, -dupeSize, -dupeHistory.
template <std::int32_t Area::*field>
int quietNumberOption(Statement& line, Area& area) {
    return parseQuietNumber(line, area.*field);
}

int acceptOption(Statement&, Area&) {
    return 0;
}

const AreaOption<Area> areaOptions[] = {
    {"b", parseBaseTypeOption},
    {"p", parsePurgeOption},
    {"$m", quietNumberOption<&Area::maxMsgs>},
    {"a", parseUseAkaOption},
    {"lr", readLevelOption<&Area::levelRead>},
    {"lw", writeLevelOption<&Area::levelWrite>},
    {"tinysb", flagOption<&Area::tinySB>},
    {"keepUnread", flagOption<&Area::keepUnread>},
    {"killRead", flagOption<&Area::killRead>},
    {"h", flagOption<&Area::hFlag>},
    {"manual", flagOption<&Area::mandatory>},
    {"nopause", flagOption<&Area::noPause>},
    {"mandatory", flagOption<&Area::mandatory>},
    {"dosfile", flagOption<&Area::dosFile>},
    {"dupeCheck", parseDupeCheckOption},
    {"dupesize", quietNumberOption<&Area::dupeSize>},
    {"dupehistory", quietNumberOption<&Area::dupeHistory>},
    {"g", groupOption<&Area::group>},
    {"r", wordOption<&Area::rArg>},
    {"w", wordOption<&Area::wArg>},
    {"l", wordOption<&Area::lArg>},
    {"ccoff", flagOption<&Area::ccOff>},
    {"keepsb", flagOption<&Area::keepSB>},
    {"$", acceptOption},
    {"0", acceptOption},
    {"d", descriptionOption<&Area::description>},
    {"fperm", parseFilePermOption},
    {"fowner", parseFileOwnerOption},
};

void setAreaDefaults(const Config& config, Area& area) {
    area = Area{};
    area.msgbType = msgBaseMsg;
    area.useAka = firstOurAka(config);
    area.dupeSize = 10;
    area.dupeHistory = 7;
    area.group = '0';
    area.filePerm = -1;
}

// The digits of -lr and -lw, with the option's own two messages.
int parseLevel(Statement& line, std::int32_t& field, const char* missingMessage,
               const char* wrongMessage) {
    const Argument word = line.nextWord();
    if (!word) {
        std::fprintf(line.messages(), missingMessage, line.lineNumber());
        return 1;
    }
    const std::optional<std::int32_t> value = decimalDigitsValue(*word);
    if (!value) {
        std::fprintf(line.messages(), wrongMessage, line.lineNumber());
        return 1;
    }
    field = *value;
    return 0;
}

}  // namespace

Handler areaTableStatement(std::vector<Area> Config::*table) {
    return areaStatement([table](Statement& statement) -> Area& {
        return (statement.config.*table).emplace_back();
    });
}

Handler echoAreaTableStatement() {
    return areaStatement([](Statement& statement) -> Area& {
        std::vector<Area>& areas = statement.config.echoAreas;
        statement.reader().makeRoom(areas, echoAreaLineLength);
        return areas.emplace_back();
    });
}

Handler singleAreaStatement(Area Config::*record) {
    return areaStatement(
        [record](Statement& statement) -> Area& { return statement.config.*record; });
}

int parseAreaLine(Statement& statement, std::string_view text, Area& area) {
    Scanner words(text);
    Statement line(statement.reader(), statement.config, words);
    setAreaDefaults(line.config, area);

    const Argument name = line.nextWord();
    if (!name) {
        std::fprintf(line.messages(), "Line %d: There is a areaname missing after %s!\n",
                     line.lineNumber(), line.keyword());
        return 1;
    }
    area.areaName = line.config.texts.keepLowerCase(*name);

    const Argument base = line.nextWord();
    if (!base) {
        std::fprintf(line.messages(), "Line %d: There is a filename missing %s!\n",
                     line.lineNumber(), line.keyword());
        return 2;
    }
    if (equalsIgnoringCase(*base, "Passthrough")) {
        area.msgbType = msgBasePassthrough;
    } else {
        area.fileName = line.config.texts.keep(*base);
    }

    std::vector<AreaLink>& areaLinks = line.reader().areaLinkList();
    areaLinks.clear();
    const int errors =
        readOptionsAndLinks(line, area, areaLinks, parseAreaOption, RejectedWord::skipped);
    area.areaLinks.assign(areaLinks.begin(), areaLinks.end());
    return errors;
}

int parseAreaOption(Statement& line, std::string_view option, Area& area) {
    return parseOptionOf<Area>(areaOptions, line, option, area);
}

int parseAreaLinkOption(AreaLink& areaLink, std::string_view option) {
    if (equalsIgnoringCase(option, "r")) {
        areaLink.import_ = 0;
    } else if (equalsIgnoringCase(option, "w")) {
        areaLink.export_ = 0;
    } else if (equalsIgnoringCase(option, "mn")) {
        areaLink.mandatory = 1;
    } else {
        return 1;
    }
    return 0;
}

bool isLinkAddress(std::string_view word) {
    // The patterns "*:*/*" and "*:*/*.*" come down to a ':' with a '/' somewhere after it.
    if (word.empty() || word.front() < '0' || word.front() > '9') {
        return false;
    }
    bool colonSeen = false;
    for (const char c : word) {
        if (c == ':') {
            colonSeen = true;
        } else if (c == '/' && colonSeen) {
            return true;
        }
    }
    return false;
}

bool readLinkAddress(std::string_view word, AddressKey& address) {
    // A word of the plain address form is a link address, so its numbers are read only once.
    if (readPlainAddress(word, address)) {
        return true;
    }
    if (!isLinkAddress(word)) {
        return false;
    }
    address = addressKeyOf(word);
    return true;
}

void readAreaWord(Statement& line, AreaWord& word) {
    const std::string_view rest = line.restFromNextWord();
    const std::size_t length = readPlainAddressNumbers(rest, word.address);
    if (length != 0 && (length == rest.size() || rest[length] == ' ' || rest[length] == '\t')) {
        line.takeWord(length);
        word.text = rest.substr(0, length);
        word.isLinkAddress = true;
        return;
    }
    word.text = line.nextWord().value_or(std::string_view());
    word.isLinkAddress = readLinkAddress(word.text, word.address);
}

bool readAreaLinks(Statement& line, const LinkFinder& links, char group,
                   std::vector<AreaLink>& areaLinks, AreaWord& word) {
    do {
        AreaLink& areaLink = areaLinks.emplace_back();
        if (!links.resolve(word.address, group, areaLink)) {
            std::fprintf(line.messages(), "Line %d: Link for this area is not found!\n",
                         line.lineNumber());
            return false;
        }
        do {
            readAreaWord(line, word);
        } while (!word.text.empty() && word.text.front() == '-' &&
                 parseAreaLinkOption(areaLink, word.text.substr(1)) == 0);
    } while (!word.text.empty() && word.isLinkAddress);
    return true;
}

int reportParametersMissing(Statement& statement) {
    std::fprintf(statement.messages(), "Line %d: There are parameters missing after %s!\n",
                 statement.lineNumber(), statement.keyword());
    return 1;
}

void reportRejectedWord(Statement& line, std::string_view word) {
    std::fprintf(line.messages(), "Line %d: Error in areaOptions token=%s!\n", line.lineNumber(),
                 std::string(word).c_str());
}

int reportUnknownOption(Statement& line) {
    std::fprintf(line.messages(), "Line %d: There is an option missing after \"-\"!\n",
                 line.lineNumber());
    return 1;
}

int parseReadLevel(Statement& line, std::int32_t& field) {
    return parseLevel(line, field, "Line %d: Number is missing after -lr in areaOptions!\n",
                      "Line %d: Number is wrong after -lr in areaOptions!\n");
}

int parseWriteLevel(Statement& line, std::int32_t& field) {
    return parseLevel(line, field, "Line %d: Number is missing after -lw in areaOptions!\n",
                      "Line %d: Number is wrong after -lw in areaOptions!\n");
}

int parseWordArgument(Statement& line, Text& field) {
    const Argument word = line.nextWord();
    if (!word) {
        return 1;
    }
    field = line.config.texts.keep(*word);
    return 0;
}

int parseGroupArgument(Statement& line, char& group) {
    const Argument word = line.nextWord();
    if (!word) {
        return 1;
    }
    group = word->front();
    return 0;
}

int parseDescriptionArgument(Statement& line, Text& field) {
    std::string joined;
    const std::optional<std::string_view> description = readDescription(line, joined);
    if (!description) {
        return 1;
    }
    field = line.config.texts.keep(*description);
    return 0;
}

}  // namespace lantern
