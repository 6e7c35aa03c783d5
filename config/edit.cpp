/*
 * Carries out one requested change to a configuration as a rewrite of a single file.
 * editConfiguration loads the configuration through a snapshot file system, which also fills a
 * statement index, and hands both to Planner. The matching plan overload looks statements up in
 * that index and returns byte splices with report lines, or a refusal with its reasons. The
 * spliced text then replaces the file's text in the snapshot, and the whole configuration is
 * loaded again from there. If that load succeeds, the result is shown as a diff or written under a
 * lock file. Splice offsets count from the text as it was read, so planning has to end before the
 * snapshot takes the edited text.
 */
#include "config/edit.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <type_traits>

#include "common/text.h"
#include "config/areas.h"
#include "config/keywords.h"
#include "config/line.h"
#include "config/links.h"
#include "config/load.h"
#include "config/splice.h"
#include "config/statement_index.h"
#include "platform/lock_file.h"
#include "platform/memory_stream.h"
#include "platform/replaced_file.h"
#include "platform/snapshot_file_system.h"

namespace lantern {

namespace {

// The statements that belong to the link defined before them.
constexpr std::string_view linkKeywords[] = {"password",
                                             "aka",
                                             "ouraka",
                                             "autoareacreate",
                                             "autofilecreate",
                                             "forwardrequests",
                                             "frequestfromuplink",
                                             "forwardpkts",
                                             "allowemptypktpwd",
                                             "autoareacreatedefaults",
                                             "autofilecreatedefaults",
                                             "areafix",
                                             "filefix",
                                             "pause",
                                             "autopause",
                                             "remoterobotname",
                                             "export",
                                             "import",
                                             "mandatory",
                                             "manual",
                                             "optgrp",
                                             "level",
                                             "arcmailsize",
                                             "pktpwd",
                                             "ticpwd",
                                             "areafixpwd",
                                             "filefixpwd",
                                             "bbspwd",
                                             "sessionpwd",
                                             "handle",
                                             "email",
                                             "echomailflavour",
                                             "fileechoflavour",
                                             "packer",
                                             "forwardrequestfile",
                                             "autoareacreatefile",
                                             "autofilecreatefile",
                                             "accessgrp",
                                             "linkgrp"};

// The statements of message areas.
constexpr std::string_view areaKeywords[] = {"netmailarea", "netarea",  "echoarea",
                                             "localarea",   "dupearea", "badarea"};

// The area options that take the next word as their argument ("d" takes a quoted text).
constexpr std::string_view optionsWithArgument[] = {
    "b",           "p", "$m", "a", "lr", "lw",    "dupecheck", "dupesize",
    "dupehistory", "g", "r",  "w", "l",  "fperm", "fowner"};

// Names stand without their dash, because linkWordsOf strips it before comparing: "-mn" is looked
// up as "mn".
constexpr std::string_view linkFlags[] = {"r", "w", "mn"};

bool isOneOf(std::string_view word, std::span<const std::string_view> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view name) { return equalsIgnoringCase(word, name); });
}

// A statement's line in parts: leading blanks, the statement, and what follows it (blanks and
// a comment).
struct LineParts {
    // The three parts adjoin, so lead + body + tail gives back the line byte for byte.
    // Planner::replacing relies on this to change the body and keep the indentation and the
    // comment. All three are views into the text handed to partsOf.
    std::string_view lead;
    std::string_view body;
    std::string_view tail;
};

// Finds the body first and derives the other parts from where it lies. For "  name Foo  " the lead
// is two blanks, the body "name Foo" and the tail two blanks.
LineParts partsOf(std::string_view text) {
    const std::string_view trimmed = trimConfigLine(text);
    // A comment line has an empty statement where its text begins.
    std::string_view body = stripComment(trimmed);
    // Anchors the empty view at the first character of the trimmed line, so that the subtraction
    // below measures from there and the whole comment falls into the tail.
    if (body.empty()) {
        body = trimmed.substr(0, 0);
    }
    // Blanks before a comment belong to the tail. Words that an edit appends to the body then
    // follow its last word directly, and the gap before the comment stays as it was.
    while (!body.empty() && (body.back() == ' ' || body.back() == '\t')) {
        body.remove_suffix(1);
    }
    // The subtraction holds only while body is a view into text, so no step above may put a copy
    // in its place.
    const auto start = static_cast<std::size_t>(body.data() - text.data());
    return {text.substr(0, start), body, text.substr(start + body.size())};
}

// Empty for a statement without words, as on a comment line.
std::string_view firstWord(std::string_view body) {
    return Scanner(body).nextWord().value_or(std::string_view());
}

// Puts one blank between words and none at either end: "NET" and "x" give "NET x".
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// One word of a line and where it stands.
struct Word {
    std::string_view text;
    // Counted from the start of the statement, not of the line; the line's leading blanks are not
    // included.
    std::size_t start = 0;
    std::size_t end() const { return start + text.size(); }
};

// Starts come from pointer differences, so the words are views into body and live as long as its
// bytes. "echoarea NET x" gives the starts 0, 9 and 13.
std::vector<Word> wordsOf(std::string_view body) {
    std::vector<Word> words;
    Scanner scanner(body);
    while (const std::optional<std::string_view> word = scanner.nextWord()) {
        words.push_back({*word, static_cast<std::size_t>(word->data() - body.data())});
    }
    return words;
}

// A link word of an area line, with the link flags after it: the bytes [start, end) of the
// line's statement.
struct LinkWords {
    Word address;
    std::size_t end = 0;
};

// The link words of an area line's statement, found as the area reader reads the line:
// arguments of options are passed over, and -r, -w and -mn right after a link are its flags.
std::vector<LinkWords> linkWordsOf(std::string_view body) {
    const std::vector<Word> words = wordsOf(body);
    std::vector<LinkWords> links;
    // True from a link address on, for as long as only link flags follow it. Any other word ends
    // the run, and a later -r or -w then counts as an option of the area.
    bool afterLink = false;
    // The keyword, the area name and the message base come first.
    for (std::size_t i = 3; i < words.size(); ++i) {
        const std::string_view word = words[i].text;
        if (word.front() == '-') {
            const std::string_view option = word.substr(1);
            // This test has to come before the one for options with an argument, since "r" and "w"
            // are in both tables. Right after a link they are flags without an argument; elsewhere
            // they take the next word.
            if (afterLink && isOneOf(option, linkFlags)) {
                // Stretches the link's range over the flag. With ADDR for an address, "echoarea
                // NET x ADDR -r -w" first gives [15, 19), then [15, 22) and at last [15, 25).
                links.back().end = words[i].end();
                continue;
            }
            afterLink = false;
            if (isOneOf(option, optionsWithArgument)) {
                // Passes over the argument, so that one which looks like an address is not taken
                // for a link. If the argument is absent at the end of the line, i runs past the
                // last word and the loop ends.
                ++i;
            } else if (equalsIgnoringCase(option, "d")) {
                // The description's words, blanks apart, up to the one that ends with a quote.
                Scanner quoted(body.substr(words[i].end()));
                // Stays empty when no closing quote is found. The rest of the statement then
                // counts as description, and no link is taken from it.
                std::optional<std::string_view> part;
                while ((part = quoted.nextWord(" ")) && part->back() != '"') {
                }
                // quoted scans a suffix of body, so its views can be measured from body's start as
                // well.
                const std::size_t after =
                    part ? static_cast<std::size_t>(part->data() - body.data()) + part->size()
                         : body.size();
                // Stops on the last word of the description, since the loop's own step moves on to
                // the next one.
                while (i + 1 < words.size() && words[i + 1].start < after) {
                    ++i;
                }
            }
        } else if (isLinkAddress(word)) {
            // The range starts out as the address alone; flags that follow move its end.
            links.push_back({words[i], words[i].end()});
            afterLink = true;
        } else {
            afterLink = false;
        }
    }
    return links;
}

// A statement found in the index, with its line's bytes.
struct Found {
    std::size_t position = 0;  // in StatementIndex::statements
    // The text and its parts are views into the snapshot's bytes and hold until that file's text
    // is replaced there. They do not depend on the Found itself, so callers may keep parts.body
    // from a temporary.
    std::string_view text;
    LineParts parts;
};

// What an edit comes to: splices of one file, and what to say about them; or a refusal.
struct Plan {
    // When set, reports holds the reasons, and editConfiguration looks at neither file nor
    // splices.
    bool refused = false;
    // Position in StatementIndex::files.
    std::uint32_t file = 0;
    // Every offset refers to the file as it was read, so one splice does not shift the place of
    // another.
    std::vector<Splice> splices;
    std::vector<std::string> reports;
};

// Answers each kind of edit from a loaded configuration and its statement index, without writing
// anything. Both must come from the same load: the n-th entry of Config::links is matched with the
// n-th "link" statement of the index. The object keeps references, so config, index and snapshot
// have to outlive it.
class Planner {
  public:
    Planner(const Config& config, const StatementIndex& index,
            platform::SnapshotFileSystem& snapshot)
        : config_(config), index_(index), snapshot_(snapshot) {}

    Plan plan(const AddArea& edit);
    Plan plan(const RemoveArea& edit);
    Plan plan(const LinkArea& edit);
    Plan plan(const UnlinkArea& edit);
    Plan plan(const AddLink& edit);
    Plan plan(const RemoveLink& edit);
    Plan plan(const SetStatement& edit);
    Plan plan(const UnsetStatement& edit);

  private:
    // The result of the snapshot's lookup is dereferenced unchecked, so the file must be one whose
    // bytes the snapshot holds, as it does for the files read during the load.
    std::string_view bytesOf(std::uint32_t file) const {
        return *snapshot_.bytesOf(index_.files[file]);
    }
    const StatementSpan& span(std::size_t position) const { return index_.statements[position]; }
    Found found(std::size_t position) const {
        const StatementSpan& at = span(position);
        // The span covers the line without its line end; lineEndAfter finds that in the bytes
        // right behind it.
        const std::string_view text = bytesOf(at.file).substr(at.offset, at.length);
        return {position, text, partsOf(text)};
    }
    // The first two words of a statement, read without the rest of its line: a hub's area
    // lines are long, and many edits look at every statement.
    std::string_view keywordAt(std::size_t position) const { return leadingWords(position)[0]; }
    std::array<std::string_view, 2> leadingWords(std::size_t position) const {
        const StatementSpan& at = span(position);
        std::string_view text = bytesOf(at.file).substr(at.offset, at.length);
        // A line of nothing but these bytes makes the search return npos. The minimum turns that
        // into the line's length, so remove_prefix stays in range and both words come out empty.
        text.remove_prefix(std::min(text.find_first_not_of(" \t\xFE"), text.size()));
        Scanner words(text);
        const std::string_view keyword = words.nextWord().value_or(std::string_view());
        return {keyword, words.nextWord().value_or(std::string_view())};
    }
    std::string where(std::uint32_t file, std::uint64_t line) const {
        return index_.files[file] + ':' + std::to_string(line) + ": ";
    }
    std::string where(std::size_t position) const {
        return where(span(position).file, span(position).lineNumber);
    }

    // The line end after a statement: empty for a last line without one.
    std::string_view lineEndAfter(std::size_t position) const;
    // The line end that new lines of a file take: that of its first line, else a line feed.
    std::string_view lineEndOf(std::uint32_t file) const;
    std::size_t lineCount(std::uint32_t file) const;

    Splice replacing(std::size_t position, std::string_view body) const;
    Splice removing(std::size_t position) const;
    // New lines (without line ends) after the statement, or at the end of the file.
    Splice inserting(std::uint32_t file, std::optional<std::size_t> after,
                     const std::vector<std::string>& lines) const;
    std::uint64_t lineAfter(std::uint32_t file, std::optional<std::size_t> after) const {
        return after ? span(*after).lineNumber + 1 : lineCount(file) + 1;
    }

    std::optional<std::size_t> findArea(std::string_view name) const;
    std::optional<std::size_t> lastWithKeyword(std::string_view keyword,
                                               std::optional<std::uint32_t> file) const;
    std::optional<std::size_t> linkStatement(std::size_t link) const;
    std::size_t lastOfBlock(std::size_t linkStatement) const;
    std::optional<std::uint32_t> includedFile(std::string_view name) const;
    std::vector<LinkWords> linksOfArea(std::size_t position, std::size_t link) const;
    std::optional<std::string> singleValueRefusal(std::string_view keyword) const;

    // One reason and no splices; the 0 stands in the file field, which is not read for a refusal.
    static Plan refusal(std::string report) { return Plan{true, 0, {}, {std::move(report)}}; }

    const Config& config_;
    const StatementIndex& index_;
    platform::SnapshotFileSystem& snapshot_;
};

std::string_view Planner::lineEndAfter(std::size_t position) const {
    const StatementSpan& at = span(position);
    const std::string_view rest = bytesOf(at.file).substr(at.offset + at.length);
    // A carriage return counts as part of a line end only together with its line feed. Callers add
    // the size of the result, 0, 1 or 2, to a statement's length to cover the whole line.
    if (rest.starts_with("\r\n")) {
        return rest.substr(0, 2);
    }
    return rest.substr(0, rest.starts_with('\n') ? 1 : 0);
}

std::string_view Planner::lineEndOf(std::uint32_t file) const {
    const std::string_view bytes = bytesOf(file);
    const std::size_t feed = bytes.find('\n');
    // The test for feed > 0 keeps bytes[feed - 1] in range when the file begins with a line feed.
    if (feed != std::string_view::npos && feed > 0 && bytes[feed - 1] == '\r') {
        return "\r\n";
    }
    return "\n";
}

std::size_t Planner::lineCount(std::uint32_t file) const {
    const std::string_view bytes = bytesOf(file);
    const auto feeds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    // A last line without a line feed is still a line: "a\nb" and "a\nb\n" both count 2, and an
    // empty file counts 0.
    return feeds + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

// The splice covers the whole line with its line end, though only the body changes, and writes
// lead, tail and line end back as they were.
Splice Planner::replacing(std::size_t position, std::string_view body) const {
    const Found line = found(position);
    const std::string_view lineEnd = lineEndAfter(position);
    return {span(position).offset, span(position).length + lineEnd.size(),
            std::string(line.parts.lead) + std::string(body) + std::string(line.parts.tail) +
                std::string(lineEnd)};
}

// Takes the line end along, so that no empty line stays behind.
Splice Planner::removing(std::size_t position) const {
    const StatementSpan& at = span(position);
    return {at.offset, at.length + lineEndAfter(position).size(), {}};
}

// Expects at least one line, since the last case below takes a line end off the end of the joined
// text. New lines get the file's own kind of line end.
Splice Planner::inserting(std::uint32_t file, std::optional<std::size_t> after,
                          const std::vector<std::string>& lines) const {
    const std::string_view bytes = bytesOf(file);
    const std::string_view lineEnd = lineEndOf(file);
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += lineEnd;
    }
    // Without a statement to follow, the lines go to the end of the file.
    std::uint64_t offset = bytes.size();
    if (after) {
        // The line end counts too, or the new text would land between the statement and its line
        // feed.
        offset = span(*after).offset + span(*after).length + lineEndAfter(*after).size();
    }
    // In these cases the place is the start of a line, and the splice inserts without replacing
    // anything: before later text, into an empty file, or after a last line that has its line end.
    if (offset < bytes.size() || bytes.empty() || bytes.back() == '\n') {
        return {offset, 0, std::move(text)};
    }
    // After a last line without a line end: that line takes one, and the new last line none.
    const std::size_t lastStart =
        bytes.rfind('\n') == std::string_view::npos ? 0 : bytes.rfind('\n') + 1;
    // For the file "a\nb" and the new line "c", lastStart is 2 and text shrinks from "c\n" to "c".
    // The splice replaces the one byte "b" by "b\nc", and the file still ends without a line end.
    text.resize(text.size() - lineEnd.size());
    return {lastStart, bytes.size() - lastStart,
            std::string(bytes.substr(lastStart)) + std::string(lineEnd) + text};
}

// Looks through the statements of all files and all six area keywords, and returns the first
// match. An echo area therefore cannot be added under the name of a netmail or local area.
std::optional<std::size_t> Planner::findArea(std::string_view name) const {
    for (std::size_t i = 0; i < index_.statements.size(); ++i) {
        const auto [keyword, areaName] = leadingWords(i);
        if (isOneOf(keyword, areaKeywords) && equalsIgnoringCase(areaName, name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> Planner::lastWithKeyword(std::string_view keyword,
                                                    std::optional<std::uint32_t> file) const {
    // Statements are compared by their entry in the keyword table, not by spelling. The keyword
    // must be a known one: an unknown word gives a null entry, which would match every statement
    // whose own first word is unknown.
    const Keyword* entry = findKeyword(keyword);
    // Testing before the decrement makes the loop run from the last position down to 0, and not at
    // all for an empty index.
    for (std::size_t i = index_.statements.size(); i-- > 0;) {
        if ((!file || span(i).file == *file) && findKeyword(keywordAt(i)) == entry) {
            return i;
        }
    }
    return std::nullopt;
}

// Every "link" statement adds one link, in order.
std::optional<std::size_t> Planner::linkStatement(std::size_t link) const {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < index_.statements.size(); ++i) {
        // seen grows only at "link" statements, because the right side is skipped for the others.
        // For link 1, the first such statement compares 0 and raises seen to 1, and the second one
        // matches.
        if (equalsIgnoringCase(keywordAt(i), "link") && seen++ == link) {
            return i;
        }
    }
    return std::nullopt;
}

// The block is the unbroken run of link statements after "link" in the same file. The file test
// matters because the index spans all files while an edit changes one. A "link" with nothing after
// it is its own last statement.
std::size_t Planner::lastOfBlock(std::size_t linkStatement) const {
    std::size_t last = linkStatement;
    while (last + 1 < index_.statements.size() && span(last + 1).file == span(linkStatement).file &&
           isOneOf(keywordAt(last + 1), linkKeywords)) {
        ++last;
    }
    return last;
}

std::optional<std::uint32_t> Planner::includedFile(std::string_view name) const {
    for (std::uint32_t i = 0; i < index_.files.size(); ++i) {
        // The file system is asked only when the names differ, so that two spellings of one path
        // can still match.
        if (index_.files[i] == name || snapshot_.sameFile(index_.files[i], name)) {
            return i;
        }
    }
    return std::nullopt;
}

// The link words of the area statement that lead to the link (the first with its address).
std::vector<LinkWords> Planner::linksOfArea(std::size_t position, std::size_t link) const {
    // Addresses are compared as parsed keys, so a link is found even where the area line spells
    // its address differently. A link listed twice on the line gives two entries. The link must be
    // a valid position in Config::links.
    const AddressKey key = AddressKey::of(config_.links[link].hisAka);
    std::vector<LinkWords> matching;
    for (const LinkWords& words : linkWordsOf(found(position).parts.body)) {
        AddressKey address;
        if (readLinkAddress(words.address.text, address) && address == key) {
            matching.push_back(words);
        }
    }
    return matching;
}

// Builds one line from keyword, name, path, the edit's own words, the link's defaults and the
// link's address, in this order, and puts it after the last echo area statement of the chosen
// file.
Plan Planner::plan(const AddArea& edit) {
    if (const std::optional<std::size_t> existing = findArea(edit.name)) {
        return refusal(where(*existing) + "an area named " + edit.name + " exists already");
    }
    std::vector<std::string> words{edit.name, edit.path};
    words.insert(words.end(), edit.words.begin(), edit.words.end());
    std::optional<std::uint32_t> file;
    if (edit.from) {
        const Index link = findLink(config_, *edit.from);
        if (!link) {
            return refusal(*edit.from + " is no link");
        }
        const Link& from = config_.links[*link];
        if (from.autoAreaCreateFile) {
            // Ties the new area to the file that the link names for created areas, and the search
            // for the last echo area is then limited to that file.
            file = includedFile(*from.autoAreaCreateFile);
            if (!file) {
                return refusal(std::string(*from.autoAreaCreateFile) +
                               " is not included by the configuration: the area would not load");
            }
        }
        if (from.autoAreaCreateDefaults) {
            // The defaults may hold several words; they go in as one piece, and joined leaves
            // their inner blanks alone.
            words.emplace_back(*from.autoAreaCreateDefaults);
        }
        // The address comes last because -r or -w right after it would be read as the link's flags
        // and not as options of the area.
        words.push_back(*edit.from);
    }
    std::optional<std::size_t> after = lastWithKeyword("echoarea", file);
    // The link's own file comes first, then the file with the last echo area of all, and with
    // neither the first file of the index.
    const std::uint32_t target = file ? *file : after ? span(*after).file : 0;
    // Takes over the spelling of the statement before it: after an "EchoArea" line the new one
    // starts with "EchoArea" too.
    const std::string keyword = after ? std::string(keywordAt(*after)) : "echoarea";
    const std::string line = keyword + ' ' + joined(words);
    const std::uint64_t lineNumber = lineAfter(target, after);
    return Plan{false,
                target,
                {inserting(target, after, {line})},
                {where(target, lineNumber) + "added echoarea " + edit.name}};
}

Plan Planner::plan(const RemoveArea& edit) {
    const std::optional<std::size_t> area = findArea(edit.name);
    if (!area) {
        return refusal("there is no area " + edit.name);
    }
    const std::string keyword = lowerCased(std::string(keywordAt(*area)));
    return Plan{false,
                span(*area).file,
                {removing(*area)},
                {where(*area) + "removed " + keyword + ' ' + edit.name}};
}

// Gathers all links into one new body and so into one splice for the line. One unknown or repeated
// link refuses the whole edit, and the reports gathered so far are dropped with the plan.
Plan Planner::plan(const LinkArea& edit) {
    const std::optional<std::size_t> area = findArea(edit.area);
    if (!area) {
        return refusal("there is no area " + edit.area);
    }
    std::string body(found(*area).parts.body);
    std::vector<std::size_t> added;
    Plan plan{false, span(*area).file, {}, {}};
    for (const AreaLinkWords& link : edit.links) {
        const Index position = findLink(config_, link.address);
        if (!position) {
            return refusal(link.address + " is no link");
        }
        // The line is still the unedited one, so the links added by this same edit need their own
        // check. It compares positions in Config::links, which catches one link given in two
        // spellings.
        if (!linksOfArea(*area, *position).empty() ||
            std::find(added.begin(), added.end(), *position) != added.end()) {
            return refusal(where(*area) + edit.area + " already has link " + link.address);
        }
        added.push_back(*position);
        body += ' ' + link.address;
        for (const std::string& flag : link.flags) {
            body += ' ' + flag;
        }
        plan.reports.push_back(where(*area) + "linked " + link.address + " to " + edit.area);
    }
    plan.splices.push_back(replacing(*area, body));
    return plan;
}

// Collects the byte ranges to drop from the area's statement and copies what lies between them. As
// in linking, one address that fails refuses the whole edit.
Plan Planner::plan(const UnlinkArea& edit) {
    const std::optional<std::size_t> area = findArea(edit.area);
    if (!area) {
        return refusal("there is no area " + edit.area);
    }
    const std::string_view body = found(*area).parts.body;
    std::vector<std::pair<std::size_t, std::size_t>> cuts;  // [from, to) of the statement
    Plan plan{false, span(*area).file, {}, {}};
    for (const std::string& address : edit.addresses) {
        const Index position = findLink(config_, address);
        if (!position) {
            return refusal(address + " is no link");
        }
        const std::vector<LinkWords> words = linksOfArea(*area, *position);
        if (words.empty()) {
            return refusal(where(*area) + edit.area + " has no link " + address);
        }
        for (const LinkWords& word : words) {
            // The blanks before the address go with it.
            std::size_t from = word.address.start;
            while (from > 0 && (body[from - 1] == ' ' || body[from - 1] == '\t')) {
                --from;
            }
            // The cut takes the link's flags along. In "echoarea NET x A1 -r B1" with A1 and B1
            // for addresses, removing A1 cuts [14, 20) and leaves "echoarea NET x B1".
            cuts.emplace_back(from, word.end);
        }
        plan.reports.push_back(where(*area) + "unlinked " + address + " from " + edit.area);
    }
    // The cuts were gathered in the order of the edit's addresses, while the copying below needs
    // them in the order of the line.
    std::sort(cuts.begin(), cuts.end());
    std::string kept;
    std::size_t position = 0;
    for (const auto& [from, to] : cuts) {
        // The maximum keeps the length from going below zero when a cut starts before the place
        // already reached. An address given twice makes two equal cuts, and the second one copies
        // nothing.
        kept.append(body.substr(position, std::max(from, position) - position));
        position = std::max(position, to);
    }
    kept.append(body.substr(position));
    plan.splices.push_back(replacing(*area, kept));
    return plan;
}

Plan Planner::plan(const AddLink& edit) {
    if (const Index existing = findLink(config_, edit.aka)) {
        // The statement may not be found even though the link is; the report then goes without a
        // place.
        const std::optional<std::size_t> block = linkStatement(*existing);
        return refusal((block ? where(*block) : std::string()) + "a link with address " + edit.aka +
                       " exists already");
    }
    // The "link" line has to come first, since the statements after it belong to the link defined
    // before them.
    std::vector<std::string> lines{"link " + edit.name, "aka " + edit.aka,
                                   "password " + edit.password};
    if (edit.ourAka) {
        lines.push_back("ouraka " + *edit.ourAka);
    }
    lines.insert(lines.end(), edit.statements.begin(), edit.statements.end());
    std::optional<std::size_t> after;
    // Guards the subtraction below, which would wrap around for an empty table.
    if (!config_.links.empty()) {
        if (const std::optional<std::size_t> last = linkStatement(config_.links.size() - 1)) {
            // The new link goes behind the whole block of the last one. Placed right after its
            // "link" line, it would take over that link's remaining statements.
            after = lastOfBlock(*last);
        }
    }
    const std::uint32_t target = after ? span(*after).file : 0;
    const std::uint64_t lineNumber = lineAfter(target, after);
    return Plan{false,
                target,
                {inserting(target, after, lines)},
                {where(target, lineNumber) + "added link " + edit.aka}};
}

Plan Planner::plan(const RemoveLink& edit) {
    const Index link = findLink(config_, edit.address);
    // An address that matches no link and a link whose statement is not in the index end in the
    // same refusal.
    const std::optional<std::size_t> first = link ? linkStatement(*link) : std::nullopt;
    if (!first) {
        return refusal(edit.address + " is no link");
    }
    Plan plan{false, span(*first).file, {}, {}};
    for (std::size_t i = 0; i < index_.statements.size(); ++i) {
        const auto [keyword, areaName] = leadingWords(i);
        // The link words are read only for area statements, as that needs the whole line. Areas of
        // all files are checked, and each one that still lists the link gets its own report.
        if (isOneOf(keyword, areaKeywords) && !linksOfArea(i, *link).empty()) {
            plan.reports.push_back(where(i) + "area " + std::string(areaName) +
                                   " still lists link " + edit.address);
        }
    }
    if (!plan.reports.empty()) {
        // The reports already hold the reasons, so the plan itself becomes the refusal.
        plan.refused = true;
        return plan;
    }
    const std::size_t last = lastOfBlock(*first);
    // One splice for each statement of the block, so text between them that is not in the index
    // stays in the file.
    for (std::size_t i = *first; i <= last; ++i) {
        plan.splices.push_back(removing(i));
    }
    plan.reports.push_back(where(*first) + "removed link " + edit.address);
    return plan;
}

// Nothing when the keyword names a statement of one value outside links and areas.
std::optional<std::string> Planner::singleValueRefusal(std::string_view keyword) const {
    const Keyword* entry = findKeyword(keyword);
    if (entry == nullptr) {
        return std::string(keyword) + " is no keyword";
    }
    // The order matters: field may be empty and is tested before it is read. The limit to one
    // value lets SetStatement replace everything after the keyword and UnsetStatement drop whole
    // lines without losing other entries of a list.
    const bool single =
        entry->field && entry->field->record == "Config" &&
        (entry->field->kind == FieldKind::text || entry->field->kind == FieldKind::secret ||
         entry->field->kind == FieldKind::path || entry->field->kind == FieldKind::number);
    if (!single) {
        return std::string(keyword) + " is no statement of one value outside links and areas";
    }
    return std::nullopt;
}

Plan Planner::plan(const SetStatement& edit) {
    if (std::optional<std::string> refused = singleValueRefusal(edit.keyword)) {
        return refusal(std::move(*refused));
    }
    // Where the keyword stands several times, the last statement over all files is changed and the
    // earlier ones stay.
    const std::optional<std::size_t> last = lastWithKeyword(edit.keyword, std::nullopt);
    if (!last) {
        // Without such a statement, a new line goes to the end of the first file.
        const std::uint64_t lineNumber = lineCount(0) + 1;
        return Plan{false,
                    0,
                    {inserting(0, std::nullopt, {edit.keyword + ' ' + edit.value})},
                    {where(0, lineNumber) + "set " + edit.keyword}};
    }
    // Keeps the keyword as the file spells it; replacing keeps the indentation and any comment.
    const std::string body = std::string(keywordAt(*last)) + ' ' + edit.value;
    return Plan{
        false, span(*last).file, {replacing(*last, body)}, {where(*last) + "set " + edit.keyword}};
}

// Removes every statement of the keyword, unlike SetStatement, which changes one.
Plan Planner::plan(const UnsetStatement& edit) {
    if (std::optional<std::string> refused = singleValueRefusal(edit.keyword)) {
        return refusal(std::move(*refused));
    }
    // Not null here, since singleValueRefusal has turned unknown keywords away. Lines with an
    // unknown first word therefore do not match below.
    const Keyword* entry = findKeyword(edit.keyword);
    Plan plan;
    std::optional<std::uint32_t> file;
    for (std::size_t i = 0; i < index_.statements.size(); ++i) {
        if (findKeyword(keywordAt(i)) != entry) {
            continue;
        }
        // A plan holds splices for one file, so statements spread over two files cannot be removed
        // together.
        if (file && *file != span(i).file) {
            return refusal(edit.keyword + " stands in " + index_.files[*file] + " and in " +
                           index_.files[span(i).file] + ": an edit changes one file");
        }
        file = span(i).file;
        plan.splices.push_back(removing(i));
        plan.reports.push_back(where(i) + "unset " + edit.keyword);
    }
    // file is set at the first match, so an empty one means that no statement was found.
    if (!file) {
        return refusal("there is no " + edit.keyword + " statement");
    }
    plan.file = *file;
    return plan;
}

// The texts of an edit that must be one word each, and those that may hold blanks.
struct EditTexts {
    // The pointers lead into the Edit itself, which must outlive them.
    std::vector<const std::string*> words;
    std::vector<const std::string*> texts;
};

void addOptional(std::vector<const std::string*>& to, const std::optional<std::string>& text) {
    if (text) {
        to.push_back(&*text);
    }
}

// Sorts the texts of each operation by the check they need in malformedText. The last branch
// serves UnsetStatement, so a new kind of operation needs a branch of its own here as well as a
// plan overload in Planner.
EditTexts textsOf(const Edit& edit) {
    EditTexts texts;
    auto words = [&](std::initializer_list<const std::string*> list) {
        texts.words.insert(texts.words.end(), list);
    };
    auto all = [](std::vector<const std::string*>& to, const std::vector<std::string>& list) {
        for (const std::string& text : list) {
            to.push_back(&text);
        }
    };
    std::visit(
        [&](const auto& operation) {
            using Operation = std::decay_t<decltype(operation)>;
            if constexpr (std::is_same_v<Operation, AddArea>) {
                words({&operation.name, &operation.path});
                addOptional(texts.words, operation.from);
                all(texts.texts, operation.words);
            } else if constexpr (std::is_same_v<Operation, RemoveArea>) {
                words({&operation.name});
            } else if constexpr (std::is_same_v<Operation, LinkArea>) {
                words({&operation.area});
                for (const AreaLinkWords& link : operation.links) {
                    words({&link.address});
                    all(texts.words, link.flags);
                }
            } else if constexpr (std::is_same_v<Operation, UnlinkArea>) {
                words({&operation.area});
                all(texts.words, operation.addresses);
            } else if constexpr (std::is_same_v<Operation, AddLink>) {
                words({&operation.aka, &operation.password});
                addOptional(texts.words, operation.ourAka);
                // The link's name is the rest of its line and may hold blanks, unlike its address
                // and password.
                texts.texts.push_back(&operation.name);
                all(texts.texts, operation.statements);
            } else if constexpr (std::is_same_v<Operation, RemoveLink>) {
                words({&operation.address});
            } else if constexpr (std::is_same_v<Operation, SetStatement>) {
                words({&operation.keyword});
                texts.texts.push_back(&operation.value);
            } else {
                words({&operation.keyword});
            }
        },
        edit);
    return texts;
}

// Why the edit's texts cannot go into lines as they are: a line end or a NUL would make other
// statements of them, and a blank in a name another word. Nothing when they can.
std::optional<std::string> malformedText(const Edit& edit) {
    const EditTexts texts = textsOf(edit);
    for (const std::string* word : texts.words) {
        // The length 5 is given because the set ends in a NUL, which a plain literal would take as
        // its end. An empty word is refused too: it would leave a gap, and the next word would
        // take its place.
        if (word->empty() ||
            word->find_first_of(std::string_view(" \t\r\n\0", 5)) != std::string::npos) {
            return "\"" + *word + "\" is not one word";
        }
    }
    for (const std::string* text : texts.texts) {
        // Blanks and empty texts pass here, since these texts fill the rest of a line or a whole
        // one.
        if (text->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            return "a text of the edit holds a line end";
        }
    }
    return std::nullopt;
}

// A password is never shown: its line keeps the keyword, and a mask stands for the rest.
std::string shownLine(std::string_view line) {
    const LineParts parts = partsOf(line);
    const Keyword* entry = findKeyword(firstWord(parts.body));
    if (entry == nullptr || !entry->secret) {
        return std::string(line);
    }
    // The line end is put back by itself, because the tail is left out along with any comment. "
    // password abc\n" is shown as "  password ********\n", and a last line without a line end gets
    // none.
    const std::size_t lineEnd = line.find_first_of("\r\n");
    return std::string(parts.lead) + std::string(firstWord(parts.body)) + " ********" +
           std::string(lineEnd == std::string_view::npos ? "" : line.substr(lineEnd));
}

// Messages kept until it is known whether they are to be shown.
struct LoadOutcome {
    LoadResult result;
    std::string messages;
};

// Reads the configuration and collects its messages in memory instead of printing them. The index
// may be null, as in the second load, which only checks the edited text.
LoadOutcome load(const std::string& path, platform::FileSystem& fileSystem, StatementIndex* index) {
    platform::MemoryStream messages;
    LoadOptions options;
    options.messages = messages.stream();
    options.fileSystem = &fileSystem;
    options.statementIndex = index;
    LoadResult result = readConfiguration(path, options);
    return {std::move(result), messages.text()};
}

// A link that another user may have planted is not followed (platform::FileSystem::refusedLink()).
std::string refusedLinkText(const std::string& link) {
    return link + " is a symbolic link owned by another user in a shared directory; not followed";
}

EditResult failure(EditStatus status, std::vector<std::string> reports) {
    return {status, std::move(reports), {}};
}

// Replaces the file with text under its lock, unless it is no longer what was read.
EditResult writeUnderLock(platform::FileSystem& fileSystem, const std::string& name,
                          std::string_view read, const std::string& text,
                          const EditOptions& options) {
    // Takes the lock, writes the new text beside the file, compares the file with what was read,
    // and commits. The lock result stays in scope until the function returns, so the comparison
    // and the commit both fall under it.
    const std::string lockName = name + ".lock";
    const platform::LockResult lock = platform::takeLockFile(lockName, options.lockPatience);
    // The three reasons are told apart in order: a link that was not followed, an error while
    // taking the lock, and otherwise a lock held by another process, which is named by its number.
    if (!lock.lock) {
        if (lock.refusedLink) {
            return failure(EditStatus::notWritten, {refusedLinkText(*lock.refusedLink)});
        }
        if (!lock.error.empty()) {
            return failure(EditStatus::notWritten,
                           {"could not take " + lockName + ": " + lock.error});
        }
        return failure(EditStatus::notWritten,
                       {lockName + " is held by process " + std::to_string(lock.holder)});
    }
    // A configuration holds the links' passwords.
    platform::OpenedOutput opened =
        platform::ReplacedFile::open(fileSystem, name, {.holdsPasswords = true});
    if (opened.refusedLink) {
        return failure(EditStatus::notWritten, {refusedLinkText(*opened.refusedLink)});
    }
    const std::unique_ptr<platform::ReplacedFile>& output = opened.output;
    // The text goes to the replacement and not yet to the file under its own name; that happens at
    // commit(). The comparison below thus still sees the old file, and the returns before the
    // commit leave it unchanged.
    if (!output || !output->file().write(text)) {
        return failure(EditStatus::notWritten,
                       {"could not write " + name + ": " + platform::lastErrorText()});
    }
    // Another program may have written since the file was read, and one that takes no lock
    // even while it was written.
    if (!platform::fileHolds(fileSystem, name, read)) {
        return failure(EditStatus::notWritten,
                       {name + " changed since it was read; nothing was written"});
    }
    if (!output->commit()) {
        return failure(EditStatus::notWritten,
                       {"could not write " + name + ": " + platform::lastErrorText()});
    }
    return {};
}

}  // namespace

// Runs in fixed order: check the edit's texts, locate, load, plan, splice, load again, then show
// the diff or write. A failure at any step returns before the file on disk is touched.
EditResult editConfiguration(const std::optional<std::string>& path, const Edit& edit,
                             const EditOptions& options) {
    if (std::optional<std::string> malformed = malformedText(edit)) {
        return failure(EditStatus::refused, {std::move(*malformed)});
    }
    platform::FileSystem& fileSystem =
        options.fileSystem ? *options.fileSystem : platform::hostFileSystem();
    const std::optional<std::string> located =
        path ? path : findConfigFile("LANTERN", "config", fileSystem);
    if (!located) {
        std::fprintf(options.messages, "Could not find Config-file\n");
        EditResult result = failure(EditStatus::notLoaded, {});
        // Tells a configuration that was not found from one that was found but did not load, for
        // which the load status is set instead.
        result.located = false;
        return result;
    }
    // Both loads and the planner read through this one snapshot, so offsets from the first load
    // fit the bytes that are spliced later.
    platform::SnapshotFileSystem snapshot(fileSystem);
    StatementIndex index;
    LoadOutcome before = load(*located, snapshot, &index);
    if (before.result.status != LoadStatus::loaded) {
        std::fputs(before.messages.c_str(), options.messages);
        EditResult result = failure(EditStatus::notLoaded, {});
        result.load = before.result.status;
        return result;
    }
    Planner planner(*before.result.config, index, snapshot);
    Plan plan = std::visit([&](const auto& operation) { return planner.plan(operation); }, edit);
    // The record has served; the check below builds another.
    before.result.config.reset();
    if (plan.refused) {
        return failure(EditStatus::refused, std::move(plan.reports));
    }
    const std::string name = index.files[plan.file];
    plan.splices = settled(*snapshot.bytesOf(name), std::move(plan.splices));
    std::string text = spliced(*snapshot.bytesOf(name), plan.splices);
    // An edit that changes nothing, such as setting a value that already stands there, is done at
    // this point, without a second load, a lock or a diff.
    if (text == *snapshot.bytesOf(name)) {
        return {EditStatus::done, std::move(plan.reports), {}};
    }
    // read receives the text from before the edit. It is the old side of the diff and what the
    // file on disk must still hold when the new text is committed.
    const std::string read = snapshot.putText(name, std::move(text));
    // A reference into the snapshot, which therefore has to live until writeUnderLock is done.
    const std::string& edited = *snapshot.bytesOf(name);
    // Loads from the same starting path, and the snapshot supplies the edited text, so the whole
    // configuration is checked while the file on disk is still the old one.
    const LoadOutcome after = load(*located, snapshot, nullptr);
    if (after.result.status != LoadStatus::loaded) {
        std::fputs(after.messages.c_str(), options.messages);
        return failure(EditStatus::refused,
                       {"the edit would make the configuration faulty; nothing was written"});
    }
    // Comes after the second load, so a dry run refuses the same faulty edits as a real one. It
    // takes no lock and writes nothing.
    if (options.dryRun) {
        return {EditStatus::done, std::move(plan.reports),
                unifiedDiff(name, read, plan.splices, shownLine)};
    }
    EditResult written = writeUnderLock(fileSystem, name, read, edited, options);
    // The reports tell what was done, so they are added only after a successful write; otherwise
    // the result keeps the reason for the failure.
    if (written.status == EditStatus::done) {
        written.reports = std::move(plan.reports);
    }
    return written;
}

}  // namespace lantern
