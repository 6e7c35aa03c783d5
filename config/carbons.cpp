/*
 * Builds the list of carbon rules while the configuration is read, and afterwards ties each rule
 * to an area. A rule statement appends a CarbonRule; the statements that follow change the last
 * one in the list, so their order in the configuration matters. resolveCarbonAreas then turns
 * names into a table and an index, and so has to run once the area lists are complete.
 */
#include "config/carbons.h"

#include <optional>
#include <string>
#include <string_view>

#include "config/arguments.h"

namespace lantern {

namespace {

// The target of a copy or move rule, or the program of an external one.
int setTarget(Statement& statement, CarbonRule& rule, bool move, bool external) {
    // The whole rest of the line is the target, so it may contain blanks. Both flags are written
    // each time, so a later target statement replaces an earlier one: "carbonmove a" and then
    // "carboncopy b" leaves a plain copy to b.
    const std::optional<std::string_view> target = statement.restOfLine();
    if (!target) {
        return reportParametersMissing(statement);
    }
    rule.areaName = statement.config.texts.keep(*target);
    rule.move = move ? 1 : 0;
    rule.external = external ? 1 : 0;
    return 0;
}

// The first match wins when names differ only in case, and areas without a name are passed over.
std::optional<std::size_t> findAreaNamed(const std::vector<Area>& areas, std::string_view name) {
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].areaName && equalsIgnoringCase(*areas[i].areaName, name)) {
            return i;
        }
    }
    return std::nullopt;
}

// The result holds an index, not a pointer, so it stays right only while the order of the area
// lists does not change.
std::optional<AreaRef> findTargetArea(const Config& config, std::string_view name) {
    using Table = AreaRef::Table;
    if (const std::optional<std::size_t> echo = findAreaNamed(config.echoAreas, name)) {
        return AreaRef{Table::echoAreas, *echo};
    }
    if (const std::optional<std::size_t> local = findAreaNamed(config.localAreas, name)) {
        return AreaRef{Table::localAreas, *local};
    }
    if (const std::optional<std::size_t> netMail = findAreaNamed(config.netMailAreas, name)) {
        return AreaRef{Table::netMailAreas, *netMail};
    }
    return std::nullopt;
}

}  // namespace

Handler carbonRuleStatement(CarbonType type) {
    return [type](Statement& statement) {
        const std::optional<std::string_view> text = statement.restOfLine();
        if (!text) {
            return reportParametersMissing(statement);
        }
        // The rule is added only after its text was found, so a faulty statement leaves no
        // half-filled rule behind.
        CarbonRule& rule = statement.config.carbons.emplace_back();
        rule.type = type;
        rule.text = statement.config.texts.keep(*text);
        return 0;
    };
}

Handler carbonStatement(CarbonHandler handler) {
    return [handler](Statement& statement) {
        if (statement.config.carbons.empty()) {
            std::fprintf(statement.messages(),
                         "Line %d: You must define a carbon rule first before you use %s!\n",
                         statement.lineNumber(), statement.keyword());
            return 1;
        }
        return handler(statement, statement.config.carbons.back());
    };
}

int parseCarbonCopy(Statement& statement, CarbonRule& rule) {
    return setTarget(statement, rule, false, false);
}

int parseCarbonMove(Statement& statement, CarbonRule& rule) {
    return setTarget(statement, rule, true, false);
}

int parseCarbonExtern(Statement& statement, CarbonRule& rule) {
    return setTarget(statement, rule, false, true);
}

// A deletion is stored as a move without a target. Even an empty rest of the line counts as an
// extra parameter, because only its presence is tested, and the rule then stays unchanged.
int parseCarbonDelete(Statement& statement, CarbonRule& rule) {
    if (statement.restOfLine()) {
        std::fprintf(statement.messages(), "Line %d: There are extra parameters after %s!\n",
                     statement.lineNumber(), statement.keyword());
        return 1;
    }
    rule.areaName.reset();
    rule.move = 1;
    rule.external = 0;
    return 0;
}

int parseCarbonReason(Statement& statement, CarbonRule& rule) {
    const std::optional<std::string_view> reason = statement.restOfLine();
    if (!reason) {
        return reportParametersMissing(statement);
    }
    rule.reason = statement.config.texts.keep(*reason);
    return 0;
}

void resolveCarbonAreas(Config& config, std::FILE* messages) {
    for (CarbonRule& rule : config.carbons) {
        std::optional<AreaRef> found;
        // For an external rule areaName holds a program, so it is not looked up even if an area
        // has the same name.
        if (rule.areaName && !rule.external) {
            found = findTargetArea(config, *rule.areaName);
        }
        if (found) {
            rule.area = found;
            rule.isEcho = found->table == AreaRef::Table::echoAreas ? 1 : 0;
            rule.isNetMail = found->table == AreaRef::Table::netMailAreas ? 1 : 0;
            continue;
        }
        // Move, delete and external rules fall back silently; a copy rule is reported.
        if (!rule.external && !rule.move) {
            // A copy rule that never got a target also ends here and is reported with an empty
            // name.
            std::fprintf(messages, "Could not find area \"%s\" for carbon copy. Use BadArea\n",
                         rule.areaName.value_or("").c_str());
        }
        rule.area = AreaRef{AreaRef::Table::badArea, 0};
        rule.isEcho = 0;
    }
}

}  // namespace lantern
