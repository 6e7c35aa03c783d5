/*
 * Tests carbon rules in two stages: the statements that build them, and the resolution of their
 * target areas. The first group feeds configuration text through a ConfigReader and compares the
 * rules, written as short strings, and the exact messages. The second group resolves hand-made
 * rules against hand-made area lists, then loads whole configurations to show when resolution runs
 * and when it does not.
 */
#include "config/carbons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/testing.h"

namespace lantern {
namespace {

// Reads text as the file "config" into config; returns every message, the dispatcher's
// summary lines included.
std::string readInto(Config& config, const std::string& text) {
    // The text lives in an in-memory file system, so no file on disk is touched. The caller owns
    // config and can inspect the rules even after a faulty statement.
    platform::MemoryFileSystem fs;
    fs.files["config"] = text;
    return testing::captured([&](std::FILE* messages) {
        ConfigReader reader(messages, fs);
        const std::unique_ptr<platform::File> file = fs.open("config", platform::OpenMode::read);
        reader.readConfigFile("config", *file, config);
    });
}

// A rule as "type text|areaName|reason move external", with "-" for an absent text.
std::string describe(const CarbonRule& rule) {
    // An absent text shows as "-" and an empty one as nothing, so the two can be told apart: "0
    // |-|- 0 0" is a rule with an empty text and no target.
    return std::to_string(rule.type) + " " + rule.text.value_or("-") + "|" +
           rule.areaName.value_or("-") + "|" + rule.reason.value_or("-") + " " +
           std::to_string(rule.move) + " " + std::to_string(rule.external);
}

std::vector<std::string> describe(const std::vector<CarbonRule>& rules) {
    std::vector<std::string> lines;
    for (const CarbonRule& rule : rules) {
        lines.push_back(describe(rule));
    }
    return lines;
}

// The pointers are not owned; what they point to has to last until runCases returns.
struct Case {
    const char* lines;
    std::vector<std::string> rules;
    const char* messages;
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Each case starts with an empty configuration, so no rule carries over from the case
        // before.
        Config config;
        EXPECT_EQ(readInto(config, c.lines), c.messages) << c.lines;
        EXPECT_EQ(describe(config.carbons), c.rules) << c.lines;
    }
}

// The types run from 0 to 4 in the order of the keywords in the first case, and the double blank
// in "Joe  Doe" must survive. A failing statement yields two lines, its own message and the
// dispatcher's summary, and adds no rule.
TEST(CarbonRules, EachKeywordAddsItsType) {
    runCases({
        {"carbonto Joe  Doe\ncarbonfrom 2:5020/1\ncarbonkludge MSGID\ncarbonsubj Hello "
         "there\ncarbontext secret\n",
         {"0 Joe  Doe|-|- 0 0", "1 2:5020/1|-|- 0 0", "2 MSGID|-|- 0 0", "3 Hello there|-|- 0 0",
          "4 secret|-|- 0 0"},
         ""},
        // The blank that ends the keyword is taken with it; a second one leaves an empty text.
        {"CarbonTo  # an empty text\n", {"0 |-|- 0 0"}, ""},
        {"CarbonTo # nothing\n",
         {},
         "Line 1: There are parameters missing after CarbonTo!\nError 1 (line 1): CarbonTo \n"},
        {"carbonto\n",
         {},
         "Line 1: There are parameters missing after carbonto!\nError 1 (line 1): carbonto\n"},
        {"carbonsubj\n",
         {},
         "Line 1: There are parameters missing after carbonsubj!\nError 1 (line 1): carbonsubj\n"},
    });
}

// Each target statement overrides the one before it, including its flags, so the last one decides:
// extern followed by area ends as a plain copy. A reason changes neither target nor flags, and a
// refused delete leaves the rule as it was.
TEST(CarbonRules, TargetsChangeTheLastRule) {
    runCases({
        {"carbonto Joe\ncarbonarea Fido.Ger\ncarbonfrom Bob\ncarbonmove Bob Area\n",
         {"0 Joe|Fido.Ger|- 0 0", "1 Bob|Bob Area|- 1 0"},
         ""},
        {"carbonto Joe\ncarbonmove a\ncarboncopy b\n", {"0 Joe|b|- 0 0"}, ""},
        {"carbonto Joe\ncarbonmove a\ncarbonextern c:\\bin\\cc.exe -q\n",
         {"0 Joe|c:\\bin\\cc.exe -q|- 0 1"},
         ""},
        {"carbonto Joe\ncarbonextern prog\ncarbonarea a\n", {"0 Joe|a|- 0 0"}, ""},
        {"carbonto Joe\ncarbonarea a\ncarbondelete\n", {"0 Joe|-|- 1 0"}, ""},
        {"carbonto Joe\ncarbonextern prog\ncarbonDelete\n", {"0 Joe|-|- 1 0"}, ""},
        {"carbonto Joe\ncarbonreason Watched  closely\n", {"0 Joe|-|Watched  closely 0 0"}, ""},
        {"carbonto Joe\ncarbondelete now\n",
         {"0 Joe|-|- 0 0"},
         "Line 2: There are extra parameters after carbondelete!\n"
         "Error 1 (line 2): carbondelete now\n"},
        {"carbonto Joe\ncarbondelete # nothing follows\n", {"0 Joe|-|- 1 0"}, ""},
        {"carbonto Joe\ncarbondelete  # even an empty text\n",
         {"0 Joe|-|- 0 0"},
         "Line 2: There are extra parameters after carbondelete!\n"
         "Error 1 (line 2): carbondelete  \n"},
    });
}

// A target or reason statement without a value must report the keyword and leave the existing rule
// untouched.
TEST(CarbonRules, TargetStatementsWithoutTheirValue) {
    for (const char* keyword :
         {"carbonarea", "carboncopy", "carbonmove", "carbonextern", "carbonreason"}) {
        const std::string k(keyword);
        // The strings behind both c_str calls are temporaries that live until the end of this full
        // statement, so they outlast the call to runCases.
        runCases({{("carbonto Joe\n" + k + "\n").c_str(),
                   {"0 Joe|-|- 0 0"},
                   ("Line 2: There are parameters missing after " + k +
                    "!\nError 1 (line 2): " + k + "\n")
                       .c_str()}});
    }
}

// With no rule to change, these statements fail and must not create one.
TEST(CarbonRules, TargetStatementsBeforeAnyRule) {
    for (const char* line : {"carbonarea a", "CarbonCopy a", "carbonmove a", "carbonextern p",
                             "carbondelete", "carbonreason r"}) {
        const std::string l(line);
        // The message repeats the keyword as it was typed, "CarbonCopy" included. For
        // "carbondelete" find gives npos, and the whole line is the keyword.
        const std::string keyword = l.substr(0, l.find(' '));
        runCases({{(l + "\n").c_str(),
                   {},
                   ("Line 1: You must define a carbon rule first before you use " + keyword +
                    "!\nError 1 (line 1): " + l + "\n")
                       .c_str()}});
    }
}

Area areaNamed(const char* name) {
    Area area;
    area.areaName = testing::kept(name);
    return area;
}

// A null name leaves the target absent, as it is before any target statement or after a delete.
// The defaults make a plain copy rule.
CarbonRule ruleTo(const char* areaName, std::uint32_t move = 0, std::uint32_t external = 0) {
    CarbonRule rule;
    if (areaName != nullptr) {
        rule.areaName = testing::kept(areaName);
    }
    rule.move = move;
    rule.external = external;
    return rule;
}

// Where a resolved rule points, as "table index isEcho isNetMail".
std::string whereTo(const CarbonRule& rule) {
    if (!rule.area) {
        return "unresolved";
    }
    // The order has to follow the numeric values of AreaRef::Table, since the cast value is the
    // index into this list.
    const char* tables[] = {"echo", "local", "netmail", "bad"};
    std::string text = tables[static_cast<int>(rule.area->table)];
    // The bad area is shown without an index, so the two numbers in "bad 0 0" are the echo and
    // netmail flags.
    if (rule.area->table != AreaRef::Table::badArea) {
        text += " " + std::to_string(rule.area->index);
    }
    return text + " " + std::to_string(rule.isEcho) + " " + std::to_string(rule.isNetMail);
}

// The lists overlap on purpose: "both" is an echo and a local area, "localnet" a local and a
// netmail area, and "dup" occurs twice among the echo areas. The expected places show that the
// earlier table wins, and within a table the lower index.
TEST(ResolveCarbonAreas, EchoThenLocalThenNetmail) {
    Config config;
    for (const char* name : {"fido.ger", "both", "dup", "DUP", "prog.exe"}) {
        config.echoAreas.push_back(areaNamed(name));
    }
    for (const char* name : {"both", "loc.only", "localnet"}) {
        config.localAreas.push_back(areaNamed(name));
    }
    for (const char* name : {"netmail", "localnet"}) {
        config.netMailAreas.push_back(areaNamed(name));
    }
    // "prog.exe" names an echo area, yet the external rule for it must end at the bad area,
    // because its name is never looked up.
    const std::pair<CarbonRule, const char*> cases[] = {
        {ruleTo("FIDO.GER"), "echo 0 1 0"},    {ruleTo("Both"), "echo 1 1 0"},
        {ruleTo("dup"), "echo 2 1 0"},         {ruleTo("loc.only", 1), "local 1 0 0"},
        {ruleTo("LocalNet"), "local 2 0 0"},   {ruleTo("NetMail"), "netmail 0 0 1"},
        {ruleTo("missing"), "bad 0 0"},        {ruleTo("missing too", 1), "bad 0 0"},
        {ruleTo("prog.exe", 0, 1), "bad 0 0"}, {ruleTo(nullptr, 1), "bad 0 0"},
        {ruleTo(nullptr), "bad 0 0"},
    };
    // The configuration gets copies in the same order, so the index of a case is also the index of
    // its resolved rule.
    for (const auto& [rule, where] : cases) {
        config.carbons.push_back(rule);
    }
    const std::string messages =
        testing::captured([&](std::FILE* out) { resolveCarbonAreas(config, out); });
    // Just the two plain copy rules without an area are reported; the move rules and the external
    // one fall back silently.
    EXPECT_EQ(messages,
              "Could not find area \"missing\" for carbon copy. Use BadArea\n"
              "Could not find area \"\" for carbon copy. Use BadArea\n");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(whereTo(config.carbons[i]), cases[i].second)
            << cases[i].first.areaName.value_or("(none)");
    }
}

// The move to an unknown area says nothing, while the rule for Bob, a copy without any target, is
// reported with an empty name. That report comes before the warning about the base directory.
TEST(ResolveCarbonAreas, RunsAfterALoadWithoutErrors) {
    auto loaded = testing::loadText(
        "carbonto Joe\n"
        "carbonmove nowhere\n"
        "carbonfrom Bob\n");
    ASSERT_EQ(loaded.status, LoadStatus::loaded);
    EXPECT_EQ(loaded.messages,
              "Could not find area \"\" for carbon copy. Use BadArea\n"
              "Warning: No msgBaseDir specified in config file!\n");
    EXPECT_EQ(whereTo(loaded.config->carbons[0]), "bad 0 0");
    EXPECT_EQ(whereTo(loaded.config->carbons[1]), "bad 0 0");
}

// The rule itself is fine, but the error in another statement makes the load faulty, so its area
// is still unset.
TEST(ResolveCarbonAreas, SkippedWhenTheLoadFails) {
    auto loaded = testing::loadText("carbonto Joe\nname\n");
    ASSERT_EQ(loaded.status, LoadStatus::faulty);
    EXPECT_EQ(loaded.messages,
              "Line 2: There is a parameter missing after name!\n"
              "Error 1 (line 2): name\n"
              "Please correct above error(s) first!\n");
    EXPECT_EQ(whereTo(loaded.config->carbons[0]), "unresolved");
}

// The area is found although its case differs from the name in the rule. With msgbasedir given,
// the warning seen above does not appear either, so no message at all is expected.
TEST(ResolveCarbonAreas, FindsLoadedAreas) {
    auto loaded = testing::loadText(
        "msgbasedir passthrough\n"
        "echoarea Fido.Ger passthrough\n"
        "carbonto Joe\n"
        "carbonarea FIDO.GER\n");
    ASSERT_EQ(loaded.status, LoadStatus::loaded) << loaded.messages;
    EXPECT_EQ(loaded.messages, "");
    EXPECT_EQ(whereTo(loaded.config->carbons[0]), "echo 0 1 0");
}

}  // namespace
}  // namespace lantern
