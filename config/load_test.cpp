/*
 * Runs whole loads, mostly on file systems held in memory, and compares the status, the record and
 * the exact text of the messages. The first tests cover reading and its failures, the next ones
 * the search for the file, and the last ones the loads that return their messages as records. The
 * environment is shared by the whole process, so each test that sets LANTERN unsets it before it
 * ends.
 */
#include "config/load.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "config/line.h"
#include "config/testing.h"

namespace lantern {
namespace {

using testing::loadText;

// Comments and lines of blanks or tabs leave no trace, so the record shows the values it has
// before any statement. The missing msgBaseDir costs a warning, but the status stays loaded.
TEST(Load, EmptyFileGivesTheInitialRecord) {
    auto loaded = loadText("# only comments\n\n   \n\t\n");
    ASSERT_EQ(loaded.status, LoadStatus::loaded);
    EXPECT_EQ(loaded.messages, "Warning: No msgBaseDir specified in config file!\n");
    const Config& c = *loaded.config;
    EXPECT_EQ(c.configFiles, std::vector<std::string>{"config"});
    EXPECT_TRUE(c.addr.empty() && c.links.empty() && c.echoAreas.empty() && c.carbons.empty());
    EXPECT_FALSE(c.name || c.sysop || c.inbound || c.msgBaseDir);
    EXPECT_EQ(c.logOwnerUser, -1);
    EXPECT_EQ(c.logOwnerGroup, -1);
    EXPECT_EQ(c.logPerm, 0xFFFFFFFFu);
    EXPECT_EQ(c.dupeArea.msgbType, 0);
    EXPECT_EQ(c.badArea.group, 0);
}

TEST(Load, ReportsEveryFaultyLineInOnePass) {
    auto loaded = loadText(
        "msgbasedir passthrough\n"
        "name\n"
        "frobnicate 1\n"
        "defarcmailsize 500 # kb\n"
        "sysop Joe\n");
    EXPECT_EQ(loaded.status, LoadStatus::faulty);
    EXPECT_EQ(loaded.messages,
              "Line 2: There is a parameter missing after name!\n"
              "Error 1 (line 2): name\n"
              "Unrecognized line(3): frobnicate 1\n"
              "Line 4: Error in number representation : 500  .  !\n"
              "Error 1 (line 4): defarcmailsize 500 \n"
              "Please correct above error(s) first!\n");
    // The statement after the faulty lines still reaches the record, which a faulty load hands
    // out.
    EXPECT_EQ(loaded.config->sysop, "Joe");
}

TEST(Load, UnknownKeywordsDoNotFailTheLoad) {
    std::vector<std::string> seen;
    platform::MemoryFileSystem fs;
    fs.files["config"] = "msgbasedir passthrough\n\n\n\n\n\nechoarae x y\n";
    std::string messages = testing::captured([&](std::FILE* stream) {
        LoadOptions options;
        options.messages = stream;
        options.fileSystem = &fs;
        options.onUnknownKeyword = [&](const std::string& file, int line, std::string_view word) {
            // The word is copied into a string, as the view need not outlive the call.
            seen.push_back(file + ":" + std::to_string(line) + ":" + std::string(word));
        };
        EXPECT_EQ(readConfiguration("config", options).status, LoadStatus::loaded);
    });
    EXPECT_EQ(messages, "Unrecognized line(7): echoarae x y\n");
    EXPECT_EQ(seen, std::vector<std::string>{"config:7:echoarae"});
}

TEST(Load, ExpandsHomeAndKeepsOtherBytes) {
    setenv("HOME", "c:\\home", 1);
    auto loaded = loadText("msgbasedir passthrough\r\nname ~\\x \xC4\xFF\r\nlocation a\tb\n~\\y\n");
    ASSERT_EQ(loaded.status, LoadStatus::loaded) << loaded.messages;
    EXPECT_EQ(loaded.messages, "Unrecognized line(4): c:\\home\\y\n");
    EXPECT_EQ(loaded.config->name, "~\\x \xC4\xFF");
    EXPECT_EQ(loaded.config->location, "a\tb");
}

TEST(Load, SurvivesHostileBytes) {
    std::string text = "msgbasedir passthrough\nname ";
    text += std::string(3 << 20, 'x');
    // The length is given because the literal holds NULs, at which a plain conversion would stop:
    // two line feeds, three NULs, eight letters, a space and two high bytes make 16.
    text += std::string("\n\0\0\0\nlocation \x80\x81", 16);
    auto loaded = loadText(text);
    ASSERT_EQ(loaded.status, LoadStatus::loaded);
    EXPECT_EQ(loaded.config->name->size(), 3u << 20);
    EXPECT_EQ(loaded.config->location, "\x80\x81");
    // The three NULs form a line of their own, reported like an unknown keyword, which does not
    // fail the load.
    EXPECT_EQ(loaded.messages.substr(0, 15), std::string("Unrecognized li"));
}

TEST(Load, ALineAboveTheLimitIsReportedAndReadingGoesOn) {
    // The value alone has the length of the limit; the two blanks, the keyword and the space after
    // it put the line seven bytes over.
    auto loaded = loadText("msgbasedir passthrough\n  name " + std::string(maxLineLength, 'x') +
                           "\nlocation here\n");
    EXPECT_EQ(loaded.status, LoadStatus::faulty);
    EXPECT_EQ(loaded.messages,
              "Line 2: Line longer than 16777216 bytes!\n"
              "Error 1 (line 2): name ...\n"
              "Please correct above error(s) first!\n");
    // The long line is dropped whole rather than cut to the limit, and reading resumes at the line
    // after it.
    EXPECT_FALSE(loaded.config->name);
    EXPECT_EQ(loaded.config->location, "here");
}

// Whichever read fails, the load gives no record at all, also when the statements read before
// the failure were sound.
TEST(Load, AFailedReadAnywhereGivesNoConfiguration) {
    // Each round needs a fresh file system, since the number of calls made and the call that is to
    // fail belong to it.
    const auto files = [] {
        platform::MemoryFileSystem fs;
        fs.files["a.cfg"] = "sysop Joe\ninclude b.cfg\nlocation x\n";
        fs.files["b.cfg"] = "address 2:5020/1\n\nname n\n";
        return fs;
    };
    const std::string text = "msgbasedir passthrough\ninclude a.cfg\n# c\norigin o\n";
    platform::MemoryFileSystem clean = files();
    // A sound load comes first to count the calls; the loop then repeats it once for each call,
    // with that call failing.
    ASSERT_EQ(testing::loadText(text, clean).status, LoadStatus::loaded);
    int unreadable = 0;
    for (std::uint64_t failing = 1; failing <= clean.calls(); ++failing) {
        platform::MemoryFileSystem fs = files();
        fs.failCall(failing);
        auto loaded = testing::loadText(text, fs);
        EXPECT_NE(loaded.status, LoadStatus::loaded) << "call " << failing;
        // Failed opens end with another status, so only failed reads are counted here. They must
        // give the system's reason but not the request to correct errors, since no edit of the
        // statements would help.
        if (loaded.status == LoadStatus::unreadable) {
            ++unreadable;
            EXPECT_EQ(loaded.config, nullptr);
            EXPECT_NE(loaded.messages.find(": Input/output error\n"), std::string::npos)
                << loaded.messages;
            EXPECT_EQ(loaded.messages.find(testing::correctErrors), std::string::npos);
        }
    }
    // Every call but the opening of the three files is a read.
    EXPECT_EQ(unreadable, clean.calls() - 3);
}

TEST(Load, AFailedReadOfAnIncludeNamesThatFile) {
    platform::MemoryFileSystem fs;
    fs.files["a.cfg"] = "sysop Joe\n";
    // The main file's open and two lines, the include's open: its first read fails.
    fs.failCall(5);
    auto loaded = testing::loadText("msgbasedir passthrough\ninclude a.cfg\nname n\n", fs);
    EXPECT_EQ(loaded.status, LoadStatus::unreadable);
    // The first line names the included file, the second the include statement in the main file.
    // The request to correct errors is absent because a failed read is judged before the error
    // flag.
    EXPECT_EQ(loaded.messages,
              "Could not read a.cfg: Input/output error\n"
              "Error 1 (line 2): include a.cfg\n");
}

// readConfiguration() writes straight to the stream, and its message gives neither path nor
// reason; those come only with the records of loadConfiguration().
TEST(Load, FileThatDoesNotOpen) {
    platform::MemoryFileSystem fs;
    std::string messages = testing::captured([&](std::FILE* stream) {
        LoadOptions options;
        options.messages = stream;
        options.fileSystem = &fs;
        EXPECT_EQ(readConfiguration("missing", options).status, LoadStatus::notOpened);
    });
    EXPECT_EQ(messages, "Could not find config-file!\n");
}

// The files are added from the last candidate to the first, so each new one must win over those
// already there.
TEST(FindConfigFile, TriesTheVariableTheDefaultThenBesideTheVariable) {
    platform::MemoryFileSystem fs;
    setenv("LANTERN", "d:\\net\\lantern.cfg", 1);
    EXPECT_EQ(findConfigFile("LANTERN", "config", fs), std::nullopt);
    fs.files["d:\\net\\config"] = "";
    EXPECT_EQ(findConfigFile("LANTERN", "config", fs), "d:\\net\\config");
    fs.files["c:\\fido\\config"] = "";
    EXPECT_EQ(findConfigFile("LANTERN", "config", fs), "c:\\fido\\config");
    fs.files["d:\\net\\lantern.cfg"] = "";
    EXPECT_EQ(findConfigFile("LANTERN", "config", fs), "d:\\net\\lantern.cfg");
    // Without the variable the default is the only candidate left, although the other two files
    // still exist.
    unsetenv("LANTERN");
    EXPECT_EQ(findConfigFile("LANTERN", "config", fs), "c:\\fido\\config");
}

TEST(FindConfigFile, PassesOverADirectory) {
    platform::MemoryFileSystem fs;
    // The value ends in a backslash and names a directory. As a candidate it is passed over, but
    // config is still looked for inside it, after the default, which does not exist here.
    setenv("LANTERN", "d:\\net\\", 1);
    fs.directories.insert("d:\\net\\");
    fs.files["d:\\net\\config"] = "";
    EXPECT_EQ(findConfigFile("LANTERN", "config", fs), "d:\\net\\config");
    unsetenv("LANTERN");
}

TEST(ConfigFileCandidates, AreTheNamesInTheirOrder) {
    setenv("LANTERN", "d:\\net\\lantern.cfg", 1);
    EXPECT_EQ(
        configFileCandidates("LANTERN", "config"),
        (std::vector<std::string>{"d:\\net\\lantern.cfg", "c:\\fido\\config", "d:\\net\\config"}));
    // A path with forward slashes gives no candidate beside it, as only a backslash counts as a
    // separator.
    setenv("LANTERN", "/srv/lantern.cfg", 1);
    EXPECT_EQ(configFileCandidates("LANTERN", "config"),
              (std::vector<std::string>{"/srv/lantern.cfg", "c:\\fido\\config"}));
    unsetenv("LANTERN");
    EXPECT_EQ(configFileCandidates("LANTERN", "config"),
              std::vector<std::string>{"c:\\fido\\config"});
}

// A message as its file, line, text and reason, for comparing whole lists.
std::string shown(const LoadMessage& message) {
    return message.file + ":" + std::to_string(message.line) + ": " + message.text +
           (message.reason.empty() ? "" : " [" + message.reason + "]");
}

std::vector<std::string> shown(const std::vector<LoadMessage>& messages) {
    std::vector<std::string> lines;
    for (const LoadMessage& message : messages) {
        lines.push_back(shown(message));
    }
    return lines;
}

TEST(LoadConfiguration, ReturnsEveryMessageWithItsFileAndLineAndWritesThemToo) {
    platform::MemoryFileSystem fs;
    fs.files["config"] = "msgbasedir passthrough\nname\ninclude a.cfg\nfrobnicate\n";
    // Including config from here closes a circle, which must give a warning and not an endless
    // load.
    fs.files["a.cfg"] = "\nsysop\ninclude config\n";
    LoadResult result;
    const std::string written = testing::captured([&](std::FILE* stream) {
        LoadOptions options;
        options.messages = stream;
        options.fileSystem = &fs;
        result = loadConfiguration(options, "config");
    });
    EXPECT_EQ(result.status, LoadStatus::faulty);
    ASSERT_NE(result.config, nullptr);
    EXPECT_EQ(shown(result.messages),
              (std::vector<std::string>{
                  "config:2: Line 2: There is a parameter missing after name!",
                  "config:2: Error 1 (line 2): name",
                  "a.cfg:2: Line 2: There is a parameter missing after sysop!",
                  "a.cfg:2: Error 1 (line 2): sysop",
                  "a.cfg:3: Line 3: WARNING: recursive include of file config detected and fixed!",
                  "config:4: Unrecognized line(4): frobnicate",
                  ":0: Please correct above error(s) first!",
              }));
    // The records lack their line feeds; with these put back they must equal the written text, so
    // neither side holds a line that the other lacks.
    std::string joined;
    for (const LoadMessage& message : result.messages) {
        joined += message.text + "\n";
    }
    EXPECT_EQ(written, joined);
}

TEST(LoadConfiguration, NeverEndsTheProgram) {
    platform::MemoryFileSystem fs;
    LoadOptions options;
    // With no stream the messages can only come back in the result. A call to exit anywhere in
    // these loads would end the test program itself.
    options.messages = nullptr;
    options.fileSystem = &fs;
    // None of the three candidates exists in the empty file system, so the search itself fails and
    // no file is named in the message.
    setenv("LANTERN", "d:\\net\\lantern.cfg", 1);
    LoadResult notFound = loadConfiguration(options);
    unsetenv("LANTERN");
    EXPECT_EQ(notFound.status, LoadStatus::notFound);
    EXPECT_EQ(notFound.config, nullptr);
    EXPECT_EQ(shown(notFound.messages), std::vector<std::string>{":0: Could not find Config-file"});

    fs.directories.insert("dir");
    // A directory must end like a missing file. The wording of its reason is left open; only that
    // of the missing file is checked below.
    for (const char* path : {"missing", "dir"}) {
        LoadResult notOpened = loadConfiguration(options, path);
        EXPECT_EQ(notOpened.status, LoadStatus::notOpened);
        ASSERT_EQ(notOpened.messages.size(), 1u);
        EXPECT_EQ(notOpened.messages[0].file, path);
        EXPECT_EQ(notOpened.messages[0].text, "Could not find config-file!");
        EXPECT_FALSE(notOpened.messages[0].reason.empty());
    }
    EXPECT_EQ(loadConfiguration(options, "missing").messages[0].reason,
              "No such file or directory");
}

TEST(LoadConfigurationText, ReadsTheTextAndItsIncludesFromTheFileSystem) {
    platform::MemoryFileSystem fs;
    fs.files["a.cfg"] = "sysop Joe\n";
    LoadOptions options;
    options.messages = nullptr;
    options.fileSystem = &fs;
    LoadResult result =
        loadConfigurationText("msgbasedir passthrough\ninclude a.cfg\nname", "memory", options);
    EXPECT_EQ(result.status, LoadStatus::faulty);
    EXPECT_EQ(result.config->sysop, "Joe");
    // The name given for the text stands where the main file's would, ahead of the include.
    EXPECT_EQ(result.config->configFiles, (std::vector<std::string>{"memory", "a.cfg"}));
    ASSERT_EQ(result.messages.size(), 3u);
    EXPECT_EQ(shown(result.messages[0]),
              "memory:3: Line 3: There is a parameter missing after name!");

    result = loadConfigurationText("msgbasedir passthrough\n", "memory", options);
    EXPECT_EQ(result.status, LoadStatus::loaded);
    // With msgbasedir given there is nothing to warn about, so a sound load returns no messages at
    // all.
    EXPECT_TRUE(result.messages.empty());
}

}  // namespace
}  // namespace lantern
