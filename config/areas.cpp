/*
 * Reads area statements into Area records: a name, a file name or "Passthrough", then options and
 * links. The statement makers at the bottom of the call chain choose the record, and parseAreaLine
 * resets and fills it. Options are looked up in areaOptions, whose functions return 0 on success
 * and 1 for an error. Links are read one word ahead: readAreaLinks takes a link with its own
 * options and leaves the first word it can't use in the AreaWord, where its caller finds it.
 */
#include "config/areas.h"

#include <cstdio>
#include <string>
#include <string_view>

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
        // fill runs only once there is text to parse, because for a table it appends a record;
        // calling it earlier would leave an empty area behind for a bare keyword.
        return parseAreaLine(statement, *text, fill(statement));
    };
}

// The base types that -b names, and what the warning about a passthrough area calls them.
struct BaseType {
    std::string_view name;
    MsgBaseType type;
    const char* calledInWarning;
};

// Passthrough is not among the types of -b; it is recognised by parseAreaLine in the place of the
// file name.
constexpr BaseType baseTypes[] = {
    {"Squish", msgBaseSquish, "Squish"},
    {"Jam", msgBaseJam, "Jam"},
    {"Msg", msgBaseMsg, "*.msg"},
};

// An absent or unknown type counts as one error and leaves the area's type as it was.
int parseBaseTypeOption(Statement& statement, Area& area) {
    const Argument word = statement.nextWord();
    if (!word) {
        std::fprintf(statement.messages(),
                     "Line %d: An msgbase type is missing after -b in areaOptions!\n",
                     statement.lineNumber());
        return 1;
    }
    for (const BaseType& baseType : baseTypes) {
        if (equalsIgnoringCase(*word, baseType.name)) {
            // A warning only: the type changes all the same.
            if (area.msgbType == msgBasePassthrough) {
                std::fprintf(statement.messages(),
                             "Line %d: Logical Defect!! You could not make a %s Area "
                             "Passthrough!\n",
                             statement.lineNumber(), baseType.calledInWarning);
            }
            area.msgbType = baseType.type;
            return 0;
        }
    }
    std::fprintf(statement.messages(), "Line %d: MsgBase type not valid after -b in areaOptions!\n",
                 statement.lineNumber());
    return 1;
}

int parsePurgeOption(Statement& statement, Area& area) {
    const Argument word = statement.nextWord();
    if (!word) {
        std::fprintf(statement.messages(), "Line %d: Number is missing after -p in areaOptions!\n",
                     statement.lineNumber());
        return 1;
    }
    // The value goes through an optional so that a wrong number leaves the purge setting
    // unchanged.
    const std::optional<std::int32_t> value = prefixedNumberValue(*word);
    if (!value) {
        std::fprintf(statement.messages(), "Line %d: Number is wrong after -p in areaOptions!\n",
                     statement.lineNumber());
        return 1;
    }
    area.purge = *value;
    return 0;
}

// A number without messages of its own.
int parseQuietNumber(Statement& statement, std::int32_t& field) {
    const Argument word = statement.nextWord();
    // A missing word and a wrong number both end up as an empty optional, so one test handles them
    // and field is written only on success.
    const std::optional<std::int32_t> value = word ? prefixedNumberValue(*word) : std::nullopt;
    if (!value) {
        return 1;
    }
    field = *value;
    return 0;
}

int parseUseAkaOption(Statement& statement, Area& area) {
    const Argument word = statement.nextWord();
    if (!word) {
        std::fprintf(statement.messages(), "Line %d: Adress is missing after -a in areaOptions!\n",
                     statement.lineNumber());
        return 1;
    }
    // The result is stored before it is tested, so a failed lookup also replaces the default that
    // setAreaDefaults put here.
    area.useAka = findOurAka(statement, *word);
    if (!area.useAka) {
        std::fprintf(statement.messages(), "Line %d: %s not found as address.\n",
                     statement.lineNumber(), std::string(*word).c_str());
        return 1;
    }
    return 0;
}

int parseDupeCheckOption(Statement& statement, Area& area) {
    const Argument word = statement.nextWord();
    if (!word) {
        std::fprintf(statement.messages(), "Line %d: Missing dupeCheck parameter!\n",
                     statement.lineNumber());
        return 1;
    }
    // The three words are compared without regard to ASCII case; any other word is an error and
    // keeps the previous setting.
    if (equalsIgnoringCase(*word, "off")) {
        area.dupeCheck = dupeCheckOff;
    } else if (equalsIgnoringCase(*word, "move")) {
        area.dupeCheck = dupeCheckMove;
    } else if (equalsIgnoringCase(*word, "del")) {
        area.dupeCheck = dupeCheckDel;
    } else {
        std::fprintf(statement.messages(), "Line %d: Wrong dupeCheck parameter!\n",
                     statement.lineNumber());
        return 1;
    }
    return 0;
}

int parseFilePermOption(Statement& statement, Area& area) {
    const Argument word = statement.nextWord();
    if (!word) {
        std::fprintf(statement.messages(), "Line %d: Missing permission parameter!\n",
                     statement.lineNumber());
        return 1;
    }
    // Read into a local first: the field is signed, and a failed read must not disturb the value
    // it holds.
    std::uint32_t permission = 0;
    if (parseNumber(statement, word, permission, 8) != 0) {
        return 1;
    }
    area.filePerm = static_cast<std::int32_t>(permission);
    return 0;
}

// The owner is accepted and not kept; its absence is reported but not counted.
int parseFileOwnerOption(Statement& statement, Area&) {
    if (!statement.nextWord()) {
        std::fprintf(statement.messages(), "Line %d: Missing ownership parameter!\n",
                     statement.lineNumber());
    }
    return 0;
}

// -$m, -dupeSize, -dupeHistory.
template <std::int32_t Area::*field>
int quietNumberOption(Statement& statement, Area& area) {
    // The field is a template argument, so each instantiation is an ordinary function of the form
    // that areaOptions holds, with no field to pass at run time.
    return parseQuietNumber(statement, area.*field);
}

// Takes no word from the line and changes nothing, so "-$" and "-0" are accepted without effect.
int acceptOption(Statement&, Area&) {
    return 0;
}

// The names stand without their dash. "manual" and "mandatory" set the same field. "r" and "w"
// here belong to the area; right after a link, readAreaLinks offers these letters to
// parseAreaLinkOption first, where they switch off import or export for that link alone.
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
    // The whole record is reset before the defaults go in. This matters for an area that is a
    // single record in the configuration: a second statement for it must not inherit links or
    // options from the first.
    area = Area{};
    area.msgbType = msgBaseMsg;
    area.useAka = firstOurAka(config);
    area.dupeSize = 10;
    area.dupeHistory = 7;
    area.group = '0';
    // Stays -1 unless -fperm is read successfully.
    area.filePerm = -1;
}

// The digits of the option -lr or -lw, named in its messages.
int parseLevel(Statement& statement, std::int32_t& field, const char* option) {
    const Argument word = statement.nextWord();
    if (!word) {
        std::fprintf(statement.messages(), "Line %d: Number is missing after -%s in areaOptions!\n",
                     statement.lineNumber(), option);
        return 1;
    }
    const std::optional<std::int32_t> value = decimalDigitsValue(*word);
    if (!value) {
        std::fprintf(statement.messages(), "Line %d: Number is wrong after -%s in areaOptions!\n",
                     statement.lineNumber(), option);
        return 1;
    }
    field = *value;
    return 0;
}

}  // namespace

BoundHandler areaTableStatement(std::vector<Area> Config::*table) {
    Handler handler = areaStatement([table](Statement& statement) -> Area& {
        // The member pointer is applied to the statement's own configuration when the handler
        // runs, so the handler is not tied to one Config object. The returned reference holds only
        // while nothing else is appended to the table.
        return (statement.config.*table).emplace_back();
    });
    return bindHandler(table, std::move(handler));
}

BoundHandler echoAreaTableStatement() {
    Handler handler = areaStatement([](Statement& statement) -> Area& {
        std::vector<Area>& areas = statement.config.echoAreas;
        // Must come before emplace_back: if the vector were reallocated afterwards, the reference
        // returned here would dangle.
        statement.reader().makeRoom(areas, echoAreaLineLength);
        return areas.emplace_back();
    });
    return bindHandler(&Config::echoAreas, std::move(handler));
}

// Unlike the table statements this appends nothing, so a repeated statement overwrites the same
// record.
BoundHandler singleAreaStatement(Area Config::*record) {
    Handler handler =
        areaStatement([record](Statement& statement) -> Area& { return statement.config.*record; });
    return bindHandler(record, std::move(handler));
}

// Returns 1 when the name is missing, 2 when the file name is missing, and otherwise the result of
// readOptionsAndLinks. An early return does not take the record back out of its table; it stays
// there with the defaults and whatever was read before the error.
int parseAreaLine(Statement& statement, std::string_view text, Area& area) {
    Scanner scanner(text);
    // A second statement over the same reader and configuration, but with its own scanner, so the
    // words come from text alone.
    Statement words(statement.reader(), statement.config, scanner);
    setAreaDefaults(words.config, area);

    const Argument name = words.nextWord();
    if (!name) {
        std::fprintf(words.messages(), "Line %d: There is a areaname missing after %s!\n",
                     words.lineNumber(), words.keyword());
        return 1;
    }
    // The area name is kept in lower case, while the file name below keeps the case it was written
    // in.
    area.areaName = words.config.texts.keepLowerCase(*name);

    const Argument base = words.nextWord();
    if (!base) {
        std::fprintf(words.messages(), "Line %d: There is a filename missing %s!\n",
                     words.lineNumber(), words.keyword());
        return 2;
    }
    // A passthrough area gets no file name. Its type is set before the options are read, which is
    // what lets parseBaseTypeOption notice a later -b.
    if (equalsIgnoringCase(*base, "Passthrough")) {
        area.msgbType = msgBasePassthrough;
    } else {
        area.fileName = words.config.texts.keep(*base);
    }

    // The links are gathered in a list that belongs to the reader and is used again for other
    // lines, so it must be emptied first. Its capacity survives the clear, and the area then
    // receives a copy of just the links found.
    std::vector<AreaLink>& areaLinks = words.reader().areaLinkList();
    areaLinks.clear();
    const int errors =
        readOptionsAndLinks(words, area, areaLinks, parseAreaOption, RejectedWord::skipped);
    area.areaLinks.assign(areaLinks.begin(), areaLinks.end());
    return errors;
}

int parseAreaOption(Statement& statement, std::string_view option, Area& area) {
    return parseOptionOf<Area>(areaOptions, statement, option, area);
}

// Returns 1 without a message for an option it does not know, so that readAreaLinks can hand the
// word on as a possible area option.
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
    // The order matters: "2:5000/1" passes, while "1/2:3" fails because its slash comes before the
    // colon.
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

// When this returns false, address may already hold numbers from the failed plain reading, so
// callers must go by the result. A word such as "2:5020/1042x" is not plain but still counts as a
// link address, and goes through addressKeyOf.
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

namespace {

// The next word when it is a link address in the plain form, as most words of a hub's area
// lines are: its numbers are read in the scan itself. False, with the scan where it was, for
// any other word.
inline bool readPlainLinkWord(Statement& statement, AreaWord& word) {
    const std::string_view rest = statement.restFromNextWord();
    const std::size_t length = readPlainAddressNumbers(rest, word.address);
    // The numbers must be the whole word. In "2:5020/1042@fidonet" they are followed by '@', so
    // the word is left to readOtherAreaWord; nothing has been taken from the scan yet at this
    // point.
    if (length == 0 || (length != rest.size() && rest[length] != ' ' && rest[length] != '\t')) {
        return false;
    }
    statement.takeWord(length);
    word.text = rest.substr(0, length);
    word.isLinkAddress = true;
    return true;
}

void readOtherAreaWord(Statement& statement, AreaWord& word) {
    // The end of the line becomes an empty text, which is how the loops in readAreaLinks know to
    // stop.
    word.text = statement.nextWord().value_or(std::string_view());
    // Options, the most common of these words, begin with no digit and so name no link.
    const bool digitFirst =
        !word.text.empty() && word.text.front() >= '0' && word.text.front() <= '9';
    word.isLinkAddress = digitFirst && readLinkAddress(word.text, word.address);
}

}  // namespace

void readAreaWord(Statement& statement, AreaWord& word) {
    if (!readPlainLinkWord(statement, word)) {
        readOtherAreaWord(statement, word);
    }
}

// On entry word must already hold a link address. For "2:5020/1042 -r 2:5020/1043 -b Jam" the -r
// clears import on the first link, the second address starts another round, and -b ends both loops
// and stays in word for the caller. On false, the entry just appended is still the last in
// areaLinks, and word still holds the address that was not resolved.
bool readAreaLinks(Statement& statement, const LinkFinder& links, char group,
                   std::vector<AreaLink>& areaLinks, AreaWord& word) {
    do {
        AreaLink& areaLink = areaLinks.emplace_back();
        if (!links.resolve(word.address, group, areaLink)) {
            std::fprintf(statement.messages(), "Line %d: Link for this area is not found!\n",
                         statement.lineNumber());
            return false;
        }
        // Options are applied to areaLink through a reference into the vector, which stays valid
        // because nothing is appended until this loop ends.
        do {
            if (!readPlainLinkWord(statement, word)) {
                readOtherAreaWord(statement, word);
            }
        } while (!word.text.empty() && word.text.front() == '-' &&
                 parseAreaLinkOption(areaLink, word.text.substr(1)) == 0);
    } while (!word.text.empty() && word.isLinkAddress);
    return true;
}

void reportRejectedWord(Statement& statement, std::string_view word) {
    // The word is copied into a string because a string_view need not end in the null character
    // that %s relies on.
    std::fprintf(statement.messages(), "Line %d: Error in areaOptions token=%s!\n",
                 statement.lineNumber(), std::string(word).c_str());
}

int reportUnknownOption(Statement& statement) {
    std::fprintf(statement.messages(), "Line %d: There is an option missing after \"-\"!\n",
                 statement.lineNumber());
    // Returned as a count of one error, so a caller can pass it straight on.
    return 1;
}

int parseReadLevel(Statement& statement, std::int32_t& field) {
    return parseLevel(statement, field, "lr");
}

int parseWriteLevel(Statement& statement, std::int32_t& field) {
    return parseLevel(statement, field, "lw");
}

// Prints nothing when the word is missing; the result is the only sign of the error, and field is
// then untouched.
int parseWordArgument(Statement& statement, Text& field) {
    const Argument word = statement.nextWord();
    if (!word) {
        return 1;
    }
    field = statement.config.texts.keep(*word);
    return 0;
}

int parseGroupArgument(Statement& statement, char& group) {
    const Argument word = statement.nextWord();
    if (!word) {
        return 1;
    }
    // Only the first character counts, so "Abc" selects group 'A'. front() requires that a word
    // that is present is not empty.
    group = word->front();
    return 0;
}

int parseDescriptionArgument(Statement& statement, Text& field) {
    // Declared here so that it outlives description, which may refer to its characters until keep
    // has taken the text.
    std::string joined;
    const std::optional<std::string_view> description = readDescription(statement, joined);
    if (!description) {
        return 1;
    }
    field = statement.config.texts.keep(*description);
    return 0;
}

}  // namespace lantern
