#include "config/fileareas.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/testing.h"
#include "config/testing_cases.h"

namespace lantern {
namespace {

// Two of our addresses and the link Ann (2:5020/10, index 0), before line 6.
constexpr const char* node =
    "msgbasedir passthrough\n"
    "address 2:5020/1\n"
    "address 2:5020/2\n"
    "link Ann\n"
    "aka 2:5020/10\n";

// node ends with a newline, so lines starts a line of its own. It also ends inside the link Ann,
// so link statements at the start of lines still apply to her.
testing::Loaded load(const std::string& lines) {
    return testing::loadText(node + lines);
}

// The messages of one failing statement on line 6.
std::string failure(int code, const std::string& line, const std::string& messages = "") {
    // The 6 is the five lines of node plus one. A line added to node changes this number, the one
    // in failing and the ones written out in the expected messages.
    return testing::failedStatement(code, 6, line, messages);
}

// A filearea statement, on line 6, that makes the one file area.
using Case = testing::Case<FileArea>;

// Failing lines must leave one area too, because the record is appended before it is parsed. A
// bare filearea appends nothing and so cannot be a case here.
void runCases(const std::vector<Case>& cases) {
    testing::runCases(
        cases,
        [](const std::string& line) {
            testing::Loaded loaded = load(line + "\n");
            EXPECT_EQ(loaded.config->fileAreas.size(), 1u) << line;
            return loaded;
        },
        [](const Config& config) {
            // The size check above does not stop the test, so an empty table has to be answered
            // with a null pointer and not by indexing it.
            return config.fileAreas.empty() ? nullptr : &config.fileAreas[0];
        });
}

// Without a check only the messages are compared. An empty messages string stands for an option
// that fails without a message of its own.
Case failing(const std::string& line, const std::string& messages,
             std::function<void(const FileArea&)> check = nullptr) {
    return testing::failingCase(6, line, messages, std::move(check));
}

TEST(FileAreaLine, NameAndPath) {
    runCases({
        {"filearea SoftWare c:\\files\\soft", "",
         [](const FileArea& a) {
             EXPECT_EQ(a.areaName, "SoftWare");
             EXPECT_EQ(a.pathName, "c:\\files\\soft\\");
             EXPECT_EQ(a.passthrough, 0u);
             // 0 is the index of 2:5020/1, the first address in node, which an area gets when it
             // has no -a.
             EXPECT_EQ(a.useAka, 0u);
             EXPECT_EQ(a.group, '0');
             EXPECT_FALSE(a.description || a.lArg || a.wArg || a.rArg);
             EXPECT_EQ(a.levelRead + a.levelWrite, 0);
             EXPECT_EQ(a.mandatory + a.hFlag + a.noPause, 0);
         }},
        {"FileArea Soft c:\\files\\soft\\", "",
         [](const FileArea& a) { EXPECT_EQ(a.pathName, "c:\\files\\soft\\"); }},
        {"filearea Soft PASSTHROUGH", "",
         [](const FileArea& a) {
             EXPECT_EQ(a.passthrough, 1u);
             EXPECT_FALSE(a.pathName);
         }},
    });
    // The default aka is looked up while the area line is read, so an address that follows on a
    // later line does not reach the area.
    auto beforeAnyAddress = testing::loadText("filearea x y\naddress 2:5020/1\n");
    EXPECT_FALSE(beforeAnyAddress.config->fileAreas[0].useAka);
}

TEST(FileAreaLine, MissingWords) {
    auto nothing = load("filearea\n");
    EXPECT_EQ(nothing.messages,
              failure(1, "filearea", "Line 6: There are parameters missing after filearea!\n"));
    // appendAndParse returns before it appends when no text follows the keyword.
    EXPECT_TRUE(nothing.config->fileAreas.empty());
    // Cutting off the comment leaves two blanks after the keyword. That counts as text, so an area
    // is appended and the parser then finds no name in it, unlike the bare keyword above.
    runCases({
        {"filearea  # a comment",
         failure(1, "filearea  ", "Line 6: There is a areaname missing after filearea!\n"),
         nullptr},
        {"filearea Soft",
         failure(2, "filearea Soft", "Line 6: There is a pathname missing filearea!\n"),
         [](const FileArea& a) { EXPECT_EQ(a.areaName, "Soft"); }},
    });
}

TEST(FileAreaOptions, EachOption) {
    runCases({
        {"filearea x p -a 2:5020/2 -lr 3 -lw 4 -h -MANUAL -nopause -g B -r rr -w ww -l ll "
         "-d \"soft ware\"",
         "",
         [](const FileArea& a) {
             // 2:5020/2 is the second address in node, index 1; the default would have been 0, so
             // this shows that -a took effect.
             EXPECT_EQ(a.useAka, 1u);
             EXPECT_EQ(a.levelRead, 3);
             EXPECT_EQ(a.levelWrite, 4);
             EXPECT_EQ(a.hFlag, 1u);
             EXPECT_EQ(a.mandatory, 1u);
             EXPECT_EQ(a.noPause, 1u);
             EXPECT_EQ(a.group, 'B');
             EXPECT_EQ(a.rArg, "rr");
             EXPECT_EQ(a.wArg, "ww");
             EXPECT_EQ(a.lArg, "ll");
             EXPECT_EQ(a.description, "soft ware");
         }},
        failing("filearea x p -a 9:9/9", ""),
        failing("filearea x p -a", ""),
        failing("filearea x p -lr x", "Line 6: Number is wrong after -lr in areaOptions!\n"),
        failing("filearea x p -lr", "Line 6: Number is missing after -lr in areaOptions!\n"),
        failing("filearea x p -lw -1", "Line 6: Number is wrong after -lw in areaOptions!\n"),
        failing("filearea x p -lw", "Line 6: Number is missing after -lw in areaOptions!\n"),
        failing("filearea x p -g", ""),
        failing("filearea x p -r", ""),
        failing("filearea x p -w", ""),
        failing("filearea x p -l", ""),
        failing("filearea x p -d \"open", "Line 6: Error in area description!\n"),
    });
}

// An unknown option costs one error but does not end the line, as the -h after it still works. The
// words also show that names are compared whole: -dupeCheck is not taken for -d, and a lone - is
// an option with an empty name.
TEST(FileAreaOptions, MessageAreaOptionsAreUnknown) {
    for (const std::string option :
         {"-mandatory", "-b", "-p", "-dupeCheck", "-tinysb", "-$", "-"}) {
        runCases({failing("filearea x p " + option + " -h",
                          "Line 6: There is an option missing after \"-\"!\n",
                          [](const FileArea& a) { EXPECT_EQ(a.hFlag, 1u); })});
    }
}

// A word that is neither an option nor a link ends a file area line, so neither the link nor the
// -h behind it is read.
TEST(FileAreaLine, ARejectedWordEndsTheLine) {
    runCases({failing("filearea x c:\\x bogus 2:5020/10 -h",
                      "Line 6: Error in areaOptions token=bogus!\n", [](const FileArea& a) {
                          EXPECT_TRUE(a.areaLinks.empty());
                          EXPECT_EQ(a.hFlag, 0u);
                      })});
    // The same words on an echoarea line give the same message, but reading goes on and the link
    // after bogus is still added.
    auto echo = load("echoarea x c:\\x bogus 2:5020/10\n");
    EXPECT_EQ(echo.messages, failure(1, "echoarea x c:\\x bogus 2:5020/10",
                                     "Line 6: Error in areaOptions token=bogus!\n"));
    EXPECT_EQ(echo.config->echoAreas[0].areaLinks.size(), 1u);
}

// Once a link has been named, -R, -w and -mn change that link and take no argument. Before any
// link, -r and -w are area options that take the next word. -h remains an area option in both
// places.
TEST(FileAreaLinks, LinksAsOnMessageAreas) {
    runCases({
        {"filearea x p 2:5020/10 -R -w -mn -h", "",
         [](const FileArea& a) {
             ASSERT_EQ(a.areaLinks.size(), 1u);
             EXPECT_EQ(a.areaLinks[0].link, 0u);
             EXPECT_EQ(a.areaLinks[0].import_, 0u);
             EXPECT_EQ(a.areaLinks[0].export_, 0u);
             EXPECT_EQ(a.areaLinks[0].mandatory, 1u);
             EXPECT_EQ(a.hFlag, 1u);
         }},
        {"filearea x p -nopause 2:5020/99 -h",
         failure(1, "filearea x p -nopause 2:5020/99 -h",
                 "Line 6: Link for this area is not found!\n"),
         [](const FileArea& a) {
             EXPECT_EQ(a.noPause, 1u);
             EXPECT_EQ(a.hFlag, 0u);
         }},
    });
    // The two link statements apply to Ann, the last link in node. The first 2:5020/10 is read
    // while the group is still '0', so her export setting has no effect; after -g F the group
    // equals her optgrp and the second entry gets export 0. The order of words on the line
    // therefore matters.
    auto grouped = load("export off\noptgrp F\nfilearea x p 2:5020/10 -g F 2:5020/10\n");
    ASSERT_EQ(grouped.status, LoadStatus::loaded);
    const FileArea& area = grouped.config->fileAreas[0];
    EXPECT_EQ(area.areaLinks[0].export_, 1u);
    EXPECT_EQ(area.areaLinks[1].export_, 0u);
}

TEST(BbsAreaLine, NamePathAndDescription) {
    auto loaded = load(
        "bbsarea Games c:\\bbs\\games -D \"All the  games\"\n"
        "BbsArea Chat c:\\bbs\\chat\\\n");
    ASSERT_EQ(loaded.status, LoadStatus::loaded);
    const Config& c = *loaded.config;
    ASSERT_EQ(c.bbsAreas.size(), 2u);
    EXPECT_EQ(c.bbsAreas[0].areaName, "Games");
    EXPECT_EQ(c.bbsAreas[0].pathName, "c:\\bbs\\games\\");
    // The two blanks inside the quotes come back as one.
    EXPECT_EQ(c.bbsAreas[0].description, "All the games");
    EXPECT_EQ(c.bbsAreas[1].pathName, "c:\\bbs\\chat\\");
    EXPECT_FALSE(c.bbsAreas[1].description);
}

TEST(BbsAreaLine, Failures) {
    // Each pair is a line and the messages expected for it. In the last one the 81-character
    // description is too large, the second -d is accepted and bogus ends the line, so the code is
    // 1 + 0 + 1 = 2.
    const std::pair<std::string, std::string> cases[] = {
        {"bbsarea", failure(1, "bbsarea", "Line 6: There are parameters missing after bbsarea!\n")},
        {"bbsarea  # a comment",
         failure(1, "bbsarea  ", "Line 6: There is a areaname missing after bbsarea!\n")},
        {"bbsarea Games",
         failure(2, "bbsarea Games", "Line 6: There is a pathname missing bbsarea!\n")},
        {"bbsarea Games c:\\bbs\\games -x -d \"a\"",
         failure(1, "bbsarea Games c:\\bbs\\games -x -d \"a\"",
                 "Line 6: Error in areaOptions token=-x!\n")},
        {"bbsarea Games c:\\bbs\\games -d \"open -d",
         failure(1, "bbsarea Games c:\\bbs\\games -d \"open -d",
                 "Line 6: Error in area description!\n")},
        {"bbsarea Games c:\\bbs\\games -d \"" + std::string(81, 'a') + "\" -d \"b\" bogus",
         failure(2,
                 "bbsarea Games c:\\bbs\\games -d \"" + std::string(81, 'a') + "\" -d \"b\" bogus",
                 "Line 6: Area description too large!\n"
                 "Line 6: Error in areaOptions token=bogus!\n")},
    };
    for (const auto& [line, messages] : cases) {
        auto loaded = load(line + "\n");
        EXPECT_EQ(loaded.messages, messages) << line;
    }
}

}  // namespace
}  // namespace lantern
