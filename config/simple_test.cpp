#include "config/simple.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/testing.h"
#include "config/testing_cases.h"

namespace lantern {
namespace {

// Loads lines after a msgbasedir statement, in a file system that has the directory
// c:\fido\in and the file c:\fido\tab.chs.
testing::Loaded load(const std::string& lines) {
    platform::MemoryFileSystem fs;
    // Both spellings are needed: path fields are looked up with their final backslash, but public
    // looks for the directory as written.
    fs.directories.insert("c:\\fido\\in\\");
    fs.directories.insert("c:\\fido\\in");
    // The file is empty because the samples only need it to exist.
    fs.files["c:\\fido\\tab.chs"] = "";
    // With passthrough the leading line needs no directory, so it adds no messages of its own.
    return testing::loadText("msgbasedir passthrough\n" + lines, fs);
}

// Lines after the msgbasedir line (line 1), and a check of the whole record.
using Case = testing::Case<Config>;

void runCases(const std::vector<Case>& cases) {
    testing::runCases(cases, load, [](const Config& config) { return &config; });
}

// The argument is the rest of the line with its inner blanks, and a repeated statement replaces
// the earlier value. Cutting off a comment leaves the blank before it, hence "Foo ". A keyword
// followed by two blanks and a comment has an empty argument, which is accepted, while the bare
// keyword is an error.
TEST(SimpleStatements, Texts) {
    runCases({
        {"name Foo\nname Bar\n", "", [](const Config& c) { EXPECT_EQ(c.name, "Bar"); }},
        {"NAME Foo # comment\n", "", [](const Config& c) { EXPECT_EQ(c.name, "Foo "); }},
        {"name  # comment\n", "", [](const Config& c) { EXPECT_EQ(c.name, ""); }},
        {"Sysop Joe  Doe\n", "", [](const Config& c) { EXPECT_EQ(c.sysop, "Joe  Doe"); }},
        {"name\n",
         "Line 2: There is a parameter missing after name!\n"
         "Error 1 (line 2): name\n"
         "Please correct above error(s) first!\n",
         nullptr},
        {"fidouserlist users.lst\nloglevels 123\nreportto Joe\n", "",
         [](const Config& c) {
             EXPECT_EQ(c.fidoUserList, "users.lst");
             // This field is text, so the digits are kept as characters.
             EXPECT_EQ(c.logLevels, "123");
             EXPECT_EQ(c.reportTo, "Joe");
         }},
    });
}

// The major number ends at the first character that is not a digit, one separator is dropped, and
// the next digits are the minor number. "1" has no second part and gives 0, and in "3.4.5" the
// text after 4 is ignored.
TEST(SimpleStatements, Version) {
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"0.15", {0, 15}}, {"1", {1, 0}}, {"1-2", {1, 2}}, {"v1.2", {0, 1}}, {"3.4.5", {3, 4}}};
    for (const auto& [argument, expected] : cases) {
        auto loaded = load(std::string("version ") + argument + "\n");
        EXPECT_EQ(loaded.config->versionMajor, expected.first) << argument;
        EXPECT_EQ(loaded.config->versionMinor, expected.second) << argument;
    }
    // Only a missing argument is an error; text without digits simply gives zeros.
    runCases({{"version\n",
               "Line 2: There is a version number missing after version!\n"
               "Error 1 (line 2): version\n"
               "Please correct above error(s) first!\n",
               nullptr}});
}

// Each statement adds one address, read from its first word, so 2:5020/2 on the first line is
// ignored.
TEST(SimpleStatements, OwnAddresses) {
    runCases({
        {"address 2:5020/1 2:5020/2\naddress nonsense\naddress 1:2/3.4@fidonet\n", "",
         [](const Config& c) {
             // Three statements give three entries; the assertion also protects the indexes below.
             ASSERT_EQ(c.addr.size(), 3u);
             EXPECT_EQ(compareAddresses(c.addr[0], NetAddress{2, 5020, 1, 0, {}}), 0);
             // "nonsense" draws no message and leaves an entry equal to a default address.
             EXPECT_EQ(compareAddresses(c.addr[1], NetAddress{}), 0);
             EXPECT_EQ(c.addr[2].point, 4u);
             EXPECT_EQ(c.addr[2].domain, "fidonet");
         }},
        {"address\n",
         "Line 2: There is an address missing after address!\n"
         "Error 1 (line 2): address\n"
         "Please correct above error(s) first!\n",
         [](const Config& c) { EXPECT_TRUE(c.addr.empty()); }},
    });
}

// A final backslash is added unless the path already has one. When the directory is missing, a
// path field is still set although the statement fails, whereas public stores nothing. The
// messages differ in the same way: inbound names the path with the backslash, public as written.
TEST(SimpleStatements, Paths) {
    runCases({
        {"inbound c:\\fido\\in\n", "",
         [](const Config& c) { EXPECT_EQ(c.inbound, "c:\\fido\\in\\"); }},
        {"Outbound c:\\fido\\in\\\n", "",
         [](const Config& c) { EXPECT_EQ(c.outbound, "c:\\fido\\in\\"); }},
        {"inbound c:\\fido\\out\n",
         "Line 2: Path c:\\fido\\out\\ not found!\n"
         "Error 1 (line 2): inbound c:\\fido\\out\n"
         "Please correct above error(s) first!\n",
         [](const Config& c) { EXPECT_EQ(c.inbound, "c:\\fido\\out\\"); }},
        {"tempoutbound\n",
         "Line 2: There is a path missing after tempoutbound!\n"
         "Error 1 (line 2): tempoutbound\n"
         "Please correct above error(s) first!\n",
         nullptr},
        {"public c:\\fido\\in\npublic c:\\fido\\out\n",
         "Line 3: Path c:\\fido\\out not found!\n"
         "Error 1 (line 3): public c:\\fido\\out\n"
         "Please correct above error(s) first!\n",
         [](const Config& c) {
             // Only the first directory is there, now with its backslash; the one that was not
             // found left no entry.
             EXPECT_EQ(c.publicDirs, std::vector<std::string>{"c:\\fido\\in\\"});
         }},
        {"public\n",
         "Line 2: There is a path missing after public!\n"
         "Error 1 (line 2): public\n"
         "Please correct above error(s) first!\n",
         nullptr},
        {"dupehistorydir c:\\fido\\in\nsemadir c:\\fido\\in\nmagic c:\\fido\\in\n", "",
         [](const Config& c) {
             EXPECT_EQ(c.dupeHistoryDir, "c:\\fido\\in\\");
             EXPECT_EQ(c.semaDir, "c:\\fido\\in\\");
             EXPECT_EQ(c.magic, "c:\\fido\\in\\");
         }},
    });
}

TEST(SimpleStatements, MsgBaseDir) {
    auto passthrough = testing::loadText("msgbasedir PassThrough\n");
    EXPECT_EQ(passthrough.messages, "");
    // The word is recognised in whatever case but stored as the line spells it, without a final
    // backslash.
    EXPECT_EQ(passthrough.config->msgBaseDir, "PassThrough");
    auto missing = testing::loadText("msgbasedir\n");
    EXPECT_EQ(missing.messages,
              "Line 1: There is a path missing after msgbasedir!\n"
              "Error 1 (line 1): msgbasedir\n"
              "Please correct above error(s) first!\n");
    // No file system with directories is passed here, so the path can't be found.
    auto absentDirectory = testing::loadText("msgbasedir c:\\msg\n");
    EXPECT_EQ(absentDirectory.messages,
              "Line 1: Path c:\\msg\\ not found!\n"
              "Error 1 (line 1): msgbasedir c:\\msg\n"
              "Please correct above error(s) first!\n");
}

// A file name is one word or a quoted phrase, and text after it is ignored, as x and extra show. A
// file that isn't found gives status 2, a missing argument status 1.
TEST(SimpleStatements, Files) {
    runCases({
        {"intab c:\\fido\\tab.chs\noutTab \"c:\\fido\\tab.chs\" x\n", "",
         [](const Config& c) {
             EXPECT_EQ(c.intab, "c:\\fido\\tab.chs");
             EXPECT_EQ(c.outtab, "c:\\fido\\tab.chs");
         }},
        {"msgidfile c:\\fido\\tab.chs\nfiledupelist c:\\fido\\tab.chs\n", "",
         [](const Config& c) {
             EXPECT_EQ(c.msgIdFile, "c:\\fido\\tab.chs");
             EXPECT_EQ(c.fileDupeList, "c:\\fido\\tab.chs");
         }},
        {"areafixhelp \"\"\n",
         "Line 2: File not found or no permission: !\n"
         "Error 2 (line 2): areafixhelp \"\"\n"
         "Please correct above error(s) first!\n",
         [](const Config& c) { EXPECT_FALSE(c.areafixHelp); }},
        {"filefixhelp c:\\nothing.txt extra\n",
         "Line 2: File not found or no permission: c:\\nothing.txt!\n"
         "Error 2 (line 2): filefixhelp c:\\nothing.txt extra\n"
         "Please correct above error(s) first!\n",
         nullptr},
        {"longnamelist\n",
         "Line 2: Parameter missing after longnamelist!\n"
         "Error 1 (line 2): longnamelist\n"
         "Please correct above error(s) first!\n",
         nullptr},
    });
}

// logperm is read in octal with or without a leading zero: 644 is 6*64 + 4*8 + 4 = 420. The
// largest number accepted is 4294967294; 4294967295 is already refused, like numbers too large for
// 32 bits. The message gives the argument and then the part that could not be read, so 12kb is
// followed by kb, and 8, which is no octal digit, by itself. An argument of blanks only is a wrong
// number, not a missing one.
TEST(SimpleStatements, Numbers) {
    runCases({
        {"defarcmailsize 4294967294\nareafixmsgsize 0\nlogperm 644\n", "",
         [](const Config& c) {
             EXPECT_EQ(c.defArcmailSize, 4294967294u);
             EXPECT_EQ(c.areafixMsgSize, 0u);
             EXPECT_EQ(c.logPerm, 420u);
         }},
        {"logperm 0644\n", "", [](const Config& c) { EXPECT_EQ(c.logPerm, 420u); }},
        {"logperm 777\n", "", [](const Config& c) { EXPECT_EQ(c.logPerm, 511u); }},
        {"defarcmailsize 4294967295\n",
         "Line 2: Error in number representation : 4294967295 . !\n"
         "Error 1 (line 2): defarcmailsize 4294967295\n"
         "Please correct above error(s) first!\n",
         nullptr},
        {"defarcmailsize 99999999999\n",
         "Line 2: Error in number representation : 99999999999 . !\n"
         "Error 1 (line 2): defarcmailsize 99999999999\n"
         "Please correct above error(s) first!\n",
         nullptr},
        {"logperm 8\n",
         "Line 2: Error in number representation : 8 . 8!\n"
         "Error 1 (line 2): logperm 8\n"
         "Please correct above error(s) first!\n",
         [](const Config& c) { EXPECT_EQ(c.logPerm, 0xFFFFFFFFu); }},
        {"areafixmsgsize 12kb\n",
         "Line 2: Error in number representation : 12kb . kb!\n"
         "Error 1 (line 2): areafixmsgsize 12kb\n"
         "Please correct above error(s) first!\n",
         nullptr},
        {"defarcmailsize  # empty\n",
         "Line 2: Error in number representation :  . !\n"
         "Error 1 (line 2): defarcmailsize  \n"
         "Please correct above error(s) first!\n",
         nullptr},
        {"logperm\n",
         "Line 2: Parameter missing after logperm!\n"
         "Error 1 (line 2): logperm\n"
         "Please correct above error(s) first!\n",
         nullptr},
    });
}

// These statements are more lenient than the ones above: a leading number is enough and the text
// after it is ignored, so "32 columns" gives 32.
TEST(SimpleStatements, ScannedNumbers) {
    runCases({
        {"filedescpos 32 columns\ndlcdigits 2\nfilemaxdupeage 30\n", "",
         [](const Config& c) {
             EXPECT_EQ(c.fileDescPos, 32u);
             EXPECT_EQ(c.dlcDigits, 2u);
             EXPECT_EQ(c.fileMaxDupeAge, 30u);
         }},
        {"filefileumask 022\nfiledirumask 755\n", "",
         [](const Config& c) {
             // Both masks are octal: 022 is 2*8 + 2 = 18, and 755 is 7*64 + 5*8 + 5 = 493.
             EXPECT_EQ(c.fileFileUMask, 18u);
             EXPECT_EQ(c.fileDirUMask, 493u);
         }},
        {"filedescpos 5\nfiledescpos abc\n", "",
         [](const Config& c) { EXPECT_EQ(c.fileDescPos, 5u); }},
        {"dlcdigits\n",
         "Line 2: Parameter missing after dlcdigits!\n"
         "Error 1 (line 2): dlcdigits\n"
         "Please correct above error(s) first!\n",
         nullptr},
    });
}

// A flag is set by its keyword alone, so "areafixfrompkt off" turns it on as well.
TEST(SimpleStatements, FlagsAndIgnoredStatements) {
    runCases({
        {"areafixfrompkt off\ncreatedirs\nSeparateBundles\ncarbonkeepsb\n", "",
         [](const Config& c) {
             EXPECT_EQ(c.areafixFromPkt, 1u);
             EXPECT_EQ(c.createDirs, 1u);
             EXPECT_EQ(c.separateBundles, 1u);
             EXPECT_EQ(c.carbonKeepSb, 1u);
             // No statement names this flag, so it shows that the others leave it at 0.
             EXPECT_EQ(c.longDirNames, 0u);
         }},
        {"logowner\nlogowner root.root\n", "",
         [](const Config& c) {
             // Both forms are accepted without a message, with or without an argument, and neither
             // changes the owner.
             EXPECT_EQ(c.logOwnerUser, -1);
             EXPECT_EQ(c.logOwnerGroup, -1);
         }},
    });
}

}  // namespace
}  // namespace lantern
