/*
 * Turns the words of one operation into an Edit, or into nothing when they do not fit.
 * readEditOperation checks the operation's name against a table, then passes the remaining words
 * to editOf, which picks a form by name and word count and leaves the two irregular ones to
 * addArea and linkArea. These helpers fail silently; readEditOperation prints the message. Only
 * the shape of the words is checked here: addresses, paths and keywords pass on as plain text.
 */
#include "tools/lanternedit/edit_arguments.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace lantern {

namespace {

using Words = std::vector<std::string>;

// Case is ignored, so -R counts as -r, but callers keep the flag as it was typed.
bool isLinkFlag(std::string_view word) {
    constexpr std::array<std::string_view, 3> flags{"-r", "-w", "-mn"};
    return std::any_of(flags.begin(), flags.end(),
                       [&](std::string_view flag) { return equalsIgnoringCase(word, flag); });
}

std::string joined(Words::const_iterator from, Words::const_iterator to) {
    std::string text;
    for (; from != to; ++from) {
        text += (text.empty() ? "" : " ") + *from;
    }
    return text;
}

// Takes a copy because it cuts out --from and its address, which may stand anywhere: NAME --from
// 2:5/1 PATH leaves NAME PATH.
std::optional<Edit> addArea(Words arguments) {
    AddArea edit;
    const auto from = std::find(arguments.begin(), arguments.end(), "--from");
    if (from != arguments.end()) {
        // With --from as the last word, both the read of from + 1 and the erase of two words would
        // pass the end.
        if (from + 1 == arguments.end()) {
            return std::nullopt;
        }
        edit.from = *(from + 1);
        arguments.erase(from, from + 2);
    }
    if (arguments.size() < 2) {
        return std::nullopt;
    }
    edit.name = arguments[0];
    edit.path = arguments[1];
    edit.words.assign(arguments.begin() + 2, arguments.end());
    return edit;
}

std::optional<Edit> linkArea(const Words& arguments) {
    // A flag needs a link before it; refusing one here guarantees that links.back() below never
    // meets an empty list.
    if (arguments.size() < 2 || isLinkFlag(arguments[1])) {
        return std::nullopt;
    }
    LinkArea edit{arguments[0], {}};
    // Each flag goes to the latest address: 2:5/1 -r 2:5/2 gives 2:5/1 with -r and 2:5/2 with no
    // flags.
    for (auto word = arguments.begin() + 1; word != arguments.end(); ++word) {
        if (isLinkFlag(*word)) {
            edit.links.back().flags.push_back(*word);
        } else if (word->starts_with('-')) {
            return std::nullopt;
        } else {
            edit.links.push_back({*word, {}});
        }
    }
    return edit;
}

std::optional<Edit> editOf(std::string_view operation, const Words& arguments) {
    const std::size_t count = arguments.size();
    if (operation == "add-area") {
        return addArea(arguments);
    }
    if (operation == "remove-area" && count == 1) {
        return RemoveArea{arguments[0]};
    }
    if (operation == "link") {
        return linkArea(arguments);
    }
    if (operation == "unlink" && count >= 2) {
        return UnlinkArea{arguments[0], Words(arguments.begin() + 1, arguments.end())};
    }
    if (operation == "add-link" && (count == 3 || count == 4)) {
        AddLink edit{arguments[0], arguments[1], arguments[2], std::nullopt, {}};
        if (count == 4) {
            edit.ourAka = arguments[3];
        }
        return edit;
    }
    if (operation == "remove-link" && count == 1) {
        return RemoveLink{arguments[0]};
    }
    if (operation == "set" && count >= 2) {
        return SetStatement{arguments[0], joined(arguments.begin() + 1, arguments.end())};
    }
    if (operation == "unset" && count == 1) {
        return UnsetStatement{arguments[0]};
    }
    return std::nullopt;
}

// Keep in step with editOf: a name missing here is reported as unknown before editOf sees it.
constexpr std::array<std::string_view, 8> operations{"add-area", "remove-area", "link", "unlink",
                                                     "add-link", "remove-link", "set",  "unset"};

}  // namespace

std::optional<Edit> readEditOperation(std::span<const char* const> words, std::FILE* error) {
    if (words.empty()) {
        std::fprintf(error, "lanternedit: no operation given\n");
        return std::nullopt;
    }
    const std::string_view operation = words[0];
    if (std::find(operations.begin(), operations.end(), operation) == operations.end()) {
        std::fprintf(error, "lanternedit: unknown operation '%s'\n", words[0]);
        return std::nullopt;
    }
    std::optional<Edit> edit = editOf(operation, Words(words.begin() + 1, words.end()));
    if (!edit) {
        std::fprintf(error, "lanternedit: wrong arguments for %s\n", words[0]);
    }
    return edit;
}

}  // namespace lantern
