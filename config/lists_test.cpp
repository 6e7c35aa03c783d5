#include "config/lists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/testing.h"
#include "platform/temporary_directory.h"

namespace lantern {
namespace {

// Must stay exactly one line: a second one would shift the line numbers in the expected messages
// and the call numbers given to failCall.
const std::string header = "msgbasedir passthrough\n";
// Ends the messages once, after the last error line, when a statement has failed but the load ran
// to its end. A load that breaks off as unreadable does not print it.
const std::string faulty = "Please correct above error(s) first!\n";

// Loads the main file (after a msgbasedir line, line 1) with the other files given.
testing::Loaded load(const std::string& lines,
                     const std::vector<std::pair<std::string, std::string>>& files = {}) {
    platform::MemoryFileSystem fs;
    for (const auto& [name, contents] : files) {
        fs.files[name] = contents;
    }
    // A name that exists but is no regular file, for the "include sub" case.
    fs.directories.insert("sub");
    return testing::loadText(header + lines, fs);
}

TEST(Include, LineNumbersCountWithinEachFile) {
    auto loaded = load(
        "include a.cfg\nname\n",
        {{"a.cfg", "sysop Joe\n\nlocation\ninclude b.cfg\n# c\nsysop\n"}, {"b.cfg", "\nname\n"}});
    EXPECT_EQ(loaded.messages,
              "Line 3: There is a parameter missing after location!\n"
              "Error 1 (line 3): location\n"
              "Line 2: There is a parameter missing after name!\n"
              "Error 1 (line 2): name\n"
              "Line 6: There is a parameter missing after sysop!\n"
              "Error 1 (line 6): sysop\n"
              "Line 3: There is a parameter missing after name!\n"
              "Error 1 (line 3): name\n" +
                  faulty);
    // The main file comes first, as "config", the name the in-memory load gives it; parseInclude
    // compares later names with this list too.
    EXPECT_EQ(loaded.config->configFiles, (std::vector<std::string>{"config", "a.cfg", "b.cfg"}));
    EXPECT_EQ(loaded.config->sysop, "Joe");
}

TEST(Include, EveryFileIsReadOnce) {
    struct Case {
        const char* what;
        std::string lines;
        std::vector<std::pair<std::string, std::string>> files;
        std::string messages;
        std::vector<std::string> configFiles;
    };
    const auto warning = [](int line, const char* name) {
        return "Line " + std::to_string(line) + ": WARNING: recursive include of file " + name +
               " detected and fixed!\n";
    };
    // parseInclude opens a file before it looks for the name among those already read, so a
    // repeated name must exist or the statement would fail instead of warning. That is why CONFIG
    // and A.CFG are files of their own here; their address lines would show up in addr if they
    // were read.
    const Case cases[] = {
        {"a file that includes itself",
         "include a.cfg\n",
         {{"a.cfg", "address 1:1/1\ninclude a.cfg\n"}},
         warning(2, "a.cfg"),
         {"config", "a.cfg"}},
        {"the main file, in other letter case",
         "include CONFIG\n",
         {{"CONFIG", "address 1:1/1\n"}},
         warning(2, "CONFIG"),
         {"config"}},
        {"a cycle through three files",
         "include a.cfg\n",
         {{"a.cfg", "address 1:1/1\ninclude b.cfg\n"},
          {"b.cfg", "include c.cfg\naddress 1:1/2\n"},
          {"c.cfg", "\n\ninclude A.CFG\ninclude config\naddress 1:1/3\n"},
          {"A.CFG", "address 1:1/4\n"}},
         warning(3, "A.CFG") + warning(4, "config"),
         {"config", "a.cfg", "b.cfg", "c.cfg"}},
        {"the same file twice in a row",
         "include a.cfg\ninclude a.cfg\n",
         {{"a.cfg", "address 1:1/1\n"}},
         warning(3, "a.cfg"),
         {"config", "a.cfg"}},
    };
    for (const Case& c : cases) {
        auto loaded = load(c.lines, c.files);
        // A skipped include returns 0, so the warning does not make the load faulty.
        EXPECT_EQ(loaded.status, LoadStatus::loaded) << c.what;
        EXPECT_EQ(loaded.messages, c.messages) << c.what;
        EXPECT_EQ(loaded.config->configFiles, c.configFiles) << c.what;
        // Each included file holds one address line and the main file none, so the number of
        // addresses counts the files really read. In the cycle, a.cfg, b.cfg and c.cfg give 3
        // addresses against 4 recorded names.
        EXPECT_EQ(loaded.config->addr.size(), c.configFiles.size() - 1) << c.what;
    }
}

TEST(Include, FilesThatDoNotOpenFailWithOnlyTheSummary) {
    struct Case {
        const char* line;
        std::string messages;
    };
    // The comment is cut from the line but the blank before it is not, so the third case looks for
    // "a.cfg " and misses the a.cfg that is there. Only the bare keyword gets a message besides
    // the error line and the summary, as it fails before any open.
    const Case cases[] = {
        {"include nothere.cfg", "Error 1 (line 2): include nothere.cfg\n" + faulty},
        {"include sub", "Error 1 (line 2): include sub\n" + faulty},
        {"include a.cfg # the blank before the comment stays in the name",
         "Error 1 (line 2): include a.cfg \n" + faulty},
        {"include",
         "Line 2: Parameter missing after include!\nError 1 (line 2): include\n" + faulty},
    };
    for (const Case& c : cases) {
        auto loaded = load(std::string(c.line) + "\nsysop Joe\n", {{"a.cfg", "name A\n"}});
        EXPECT_EQ(loaded.status, LoadStatus::faulty) << c.line;
        EXPECT_EQ(loaded.messages, c.messages) << c.line;
        // The name is recorded only after a successful open, so a failed include leaves the list
        // as it was.
        EXPECT_EQ(loaded.config->configFiles, std::vector<std::string>{"config"}) << c.line;
        EXPECT_FALSE(loaded.config->name) << c.line;
        // A failed statement does not stop the load: the line after it still takes effect.
        EXPECT_EQ(loaded.config->sysop, "Joe") << c.line;
    }
}

// Each file of the chain includes the next; the main file lies at depth 0.
TEST(Include, AChainDeeperThanTheLimitIsCutWithAWarning) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int depth = 1; depth <= 70; ++depth) {
        files.emplace_back(std::to_string(depth) + ".cfg",
                           "\ninclude " + std::to_string(depth + 1) + ".cfg\n");
    }
    auto loaded = load("include 1.cfg\n", files);
    EXPECT_EQ(loaded.status, LoadStatus::loaded);
    EXPECT_EQ(loaded.messages,
              "Line 2: WARNING: include of file 65.cfg nested deeper than 64 levels skipped!\n");
    // The main file and 1.cfg to 64.cfg. The depth check comes before the name is recorded, so
    // 65.cfg is not in the list.
    EXPECT_EQ(loaded.config->configFiles.size(), 65u);
    EXPECT_EQ(loaded.config->configFiles.back(), "64.cfg");
}

// An included file that is there but cannot be read, as one without read permission: the
// memory file system fails its open, or its first read, which ends the load with no record.
// (Call 1 opens the main file, 2 and 3 read its two lines, 4 opens the included file and 5
// reads from it.)
TEST(Include, FileThatCannotBeReadFails) {
    {
        platform::MemoryFileSystem fs;
        fs.files["locked.cfg"] = "sysop Joe\n";
        fs.failCall(4);
        auto loaded = testing::loadText(header + "include locked.cfg\n", fs);
        EXPECT_EQ(loaded.status, LoadStatus::faulty);
        EXPECT_EQ(loaded.messages, "Error 1 (line 2): include locked.cfg\n" + faulty);
        // A failed open costs only this statement, so the load still hands back a Config.
        EXPECT_EQ(loaded.config->configFiles, std::vector<std::string>{"config"});
        EXPECT_FALSE(loaded.config->sysop);
    }
    platform::MemoryFileSystem fs;
    fs.files["locked.cfg"] = "sysop Joe\n";
    fs.failCall(5);
    auto loaded = testing::loadText(header + "include locked.cfg\n", fs);
    // Once reading has begun, a failure ends the whole load: there is no Config and no closing
    // summary. The reader names the cause, and parseInclude then returns 1 because readFailed() is
    // set, which adds the error line.
    EXPECT_EQ(loaded.status, LoadStatus::unreadable);
    EXPECT_EQ(loaded.messages,
              "Could not read locked.cfg: Input/output error\n"
              "Error 1 (line 2): include locked.cfg\n");
    EXPECT_FALSE(loaded.config);
}

TEST(Include, BinaryFileIsReadAsLines) {
    // Four runs through all 256 byte values, so that zero bytes, control characters and bytes
    // above 127 occur in lines with differing neighbours. Each run holds one newline, at byte 10.
    std::string binary;
    for (int round = 0; round < 4; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            binary.push_back(static_cast<char>(byte));
        }
    }
    auto loaded = load("include blob.bin\nsysop Joe\n", {{"blob.bin", binary}});
    EXPECT_EQ(loaded.status, LoadStatus::loaded) << loaded.messages;
    EXPECT_EQ(loaded.messages.find("Error"), std::string::npos) << loaded.messages;
    // rfind with position 0 matches only at the very start, so this asks whether the messages
    // begin with that text.
    EXPECT_EQ(loaded.messages.rfind("Unrecognized line(1): ", 0), 0u) << loaded.messages;
    EXPECT_EQ(loaded.config->sysop, "Joe");
}

// A directory on the host's own file system.
class HostInclude : public ::testing::Test {
  protected:
    std::string write(const std::string& name, const std::string& contents) {
        const std::filesystem::path path = directory_ / name;
        // The stream is a temporary, closed at the end of this statement, so the contents are on
        // file before the path is returned.
        std::ofstream(path) << contents;
        return path.string();
    }

    testing::Loaded loadMain(const std::string& text) {
        const std::string main = write("config", text);
        testing::Loaded loaded;
        // captured() returns only the text written to the stream, so status and Config leave the
        // callback through the reference to loaded.
        loaded.messages = testing::captured([&](std::FILE* messages) {
            LoadOptions options;
            options.messages = messages;
            LoadResult result = readConfiguration(main, options);
            loaded.status = result.status;
            loaded.config = std::move(result.config);
        });
        return loaded;
    }

    // Must stay declared before directory_, which is initialized from it; members are initialized
    // in order of declaration.
    const platform::TemporaryDirectory temporary_{"lantern-include"};
    const std::filesystem::path directory_ = temporary_.path();
};

TEST_F(HostInclude, IncludesAFileByItsPath) {
    const std::string other = write("other.cfg", "sysop Joe\n");
    auto loaded = loadMain(header + "include " + other + "\n");
    EXPECT_EQ(loaded.status, LoadStatus::loaded);
    EXPECT_EQ(loaded.messages, "");
    EXPECT_EQ(loaded.config->sysop, "Joe");
}

TEST_F(HostInclude, DirectoryFails) {
    std::filesystem::create_directory(directory_ / "sub");
    const std::string line = "include " + (directory_ / "sub").string();
    auto loaded = loadMain(header + line + "\n");
    EXPECT_EQ(loaded.status, LoadStatus::faulty);
    EXPECT_EQ(loaded.messages, "Error 1 (line 2): " + line + "\n" + faulty);
}

// Neither could be read to an end: one waits for a writer, the other never ends.
TEST_F(HostInclude, APipeOrADeviceIsNotReadAndFails) {
    const std::string pipe = (directory_ / "pipe").string();
    // An assertion, because without the pipe the include would fail as a missing file and the test
    // would pass without testing anything. Mode 0600 lets the owner read it, so permissions are
    // not what makes the open fail.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& name : {pipe, std::string("/dev/zero")}) {
        const std::string line = "include " + name;
        auto loaded = loadMain(header + line + "\n");
        EXPECT_EQ(loaded.status, LoadStatus::faulty);
        EXPECT_EQ(loaded.messages, "Error 1 (line 2): " + line + "\n" + faulty);
    }
}

// Writes zone:net/node.point and then @domain if there is one. Zero parts are written out too:
// 1:100/1 becomes "1:100/1.0", and an address never set becomes "0:0/0.0".
std::string describe(const NetAddress& address) {
    return std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
           std::to_string(address.node) + "." + std::to_string(address.point) +
           (address.domain ? "@" + *address.domain : "");
}

// A remap rule as "toName|oldAddress|newAddress", with "*" for an absent name.
std::string describe(const Remap& remap) {
    return remap.toName.value_or("*") + "|" + describe(remap.oldAddress) + "|" +
           describe(remap.newAddress);
}

TEST(Remap, Parts) {
    struct Case {
        const char* line;
        const char* remap;  // nullptr: no rule added
        std::string messages;
    };
    // The line is passed separately because the error line repeats it without its comment: "Remap
    // # empty" comes back as "Remap  ", blanks included.
    const auto fails = [](const std::string& message, const std::string& line) {
        return message + "Error 1 (line 2): " + line + "\n" + faulty;
    };
    // Only commas and tabs part the first two fields, so "John Smith" stays whole, and empty
    // fields are skipped. The last field ends at a blank, which drops "more words". An address
    // that does not parse keeps zone 0 and so counts like *: "Joe,nonsense" still makes a rule
    // through its name, while "*,nonsense" is refused.
    const Case cases[] = {
        {"remap John Smith,*,1:100/1", "John Smith|0:0/0.0|1:100/1.0", ""},
        {"remap *,2:5020/10,1:100/1", "*|2:5020/10.0|1:100/1.0", ""},
        {"remap Joe,,2:5020/10,,1:100/1", "Joe|2:5020/10.0|1:100/1.0", ""},
        {"remap Joe\t2:5020/10\t1:100/1.2", "Joe|2:5020/10.0|1:100/1.2", ""},
        {"remap Joe,*, 1:100/1 more words", "Joe|0:0/0.0|1:100/1.0", ""},
        {"remap Joe,2:5020/10.1@fidonet,3:30/3@othernet",
         "Joe|2:5020/10.1@fidonet|3:30/3.0@othernet", ""},
        {"remap Joe,nonsense,1:100/1", "Joe|0:0/0.0|1:100/1.0", ""},
        {"remap *,*,1:100/1", nullptr,
         fails("Line 2: At least one of the Parameters must not be *\n", "remap *,*,1:100/1")},
        {"remap *,nonsense,1:100/1", nullptr,
         fails("Line 2: At least one of the Parameters must not be *\n",
               "remap *,nonsense,1:100/1")},
        {"remap", nullptr,
         fails("Line 2: There are all parameters missing after remap!\n", "remap")},
        {"Remap  # empty", nullptr, fails("Line 2: Missing Name or * after Remap!\n", "Remap  ")},
        {"remap Joe", nullptr, fails("Line 2: Address or * missing after remap!\n", "remap Joe")},
        {"remap Joe,,", nullptr,
         fails("Line 2: Address or * missing after remap!\n", "remap Joe,,")},
        {"remap Joe,*", nullptr, fails("Line 2: Address missing after remap!\n", "remap Joe,*")},
        {"remap Joe,*,,", nullptr,
         fails("Line 2: Address missing after remap!\n", "remap Joe,*,,")},
    };
    for (const Case& c : cases) {
        auto loaded = load(std::string(c.line) + "\n");
        EXPECT_EQ(loaded.messages, c.messages) << c.line;
        std::vector<std::string> remaps;
        for (const Remap& remap : loaded.config->remaps) {
            remaps.push_back(describe(remap));
        }
        // The rule is added as the last step of parseRemap, so a failing line leaves no partial
        // rule behind.
        EXPECT_EQ(remaps, c.remap ? std::vector<std::string>{c.remap} : std::vector<std::string>{})
            << c.line;
    }
}

// A nodelist as "name|diffUpdate|fullUpdate|defaultZone|format", "-" for an absent text.
std::string describe(const Nodelist& nodelist) {
    return nodelist.nodelistName.value_or("-") + "|" + nodelist.diffUpdate.value_or("-") + "|" +
           nodelist.fullUpdate.value_or("-") + "|" + std::to_string(nodelist.defaultZone) + "|" +
           std::to_string(nodelist.format);
}

TEST(Nodelist, Statements) {
    struct Case {
        const char* lines;
        std::vector<std::string> nodelists;
        std::string messages;
    };
    // Zone and format are 0 when unset, so the Standard and FTS5000 cases first set points24 (1)
    // to show that the value really goes back to 0. A number is read up to its first other
    // character, so "2abc" gives 2, while "abc" gives none and keeps the earlier 3 without a
    // message. An unknown format returns 2, hence "Error 2", and keeps the old format.
    const Case cases[] = {
        {"nodelist NODELIST\ndiffupdate nodediff.a\nfullupdate nodelist.zip x\ndefaultzone "
         "2abc\nnodelistformat points24\n",
         {"NODELIST|nodediff.a|nodelist.zip x|2|1"},
         ""},
        {"nodelist a b\nnodelist c\ndefaultzone 5\nnodelistformat Points24\n",
         {"a b|-|-|0|0", "c|-|-|5|1"},
         ""},
        {"nodelist a\ndefaultzone 3\ndefaultzone abc\n", {"a|-|-|3|0"}, ""},
        {"nodelist a\nnodelistformat points24\nnodelistformat Standard\n", {"a|-|-|0|0"}, ""},
        {"nodelist a\nnodelistformat points24\nnodelistformat FTS5000\n", {"a|-|-|0|0"}, ""},
        {"nodelist a\nnodelistformat points24\nnodelistformat other\n",
         {"a|-|-|0|1"},
         "Error 2 (line 4): nodelistformat other\n" + faulty},
        {"nodelist a\nnodelistformat\n",
         {"a|-|-|0|0"},
         "Line 3: There are parameters missing after nodelistformat!\n"
         "Error 1 (line 3): nodelistformat\n" +
             faulty},
        {"nodelist a\ndiffupdate\nFullUpdate\n",
         {"a|-|-|0|0"},
         "Line 3: There is a parameter missing after diffupdate!\n"
         "Error 1 (line 3): diffupdate\n"
         "Line 4: There is a parameter missing after FullUpdate!\n"
         "Error 1 (line 4): FullUpdate\n" +
             faulty},
        {"nodelist a\ndefaultzone\n",
         {"a|-|-|0|0"},
         "Line 3: Parameter missing after defaultzone!\nError 1 (line 3): defaultzone\n" + faulty},
        {"nodelist\n",
         {},
         "Line 2: There is a name missing after nodelist!\nError 1 (line 2): nodelist\n" + faulty},
    };
    for (const Case& c : cases) {
        auto loaded = load(c.lines);
        EXPECT_EQ(loaded.messages, c.messages) << c.lines;
        std::vector<std::string> nodelists;
        for (const Nodelist& nodelist : loaded.config->nodelists) {
            nodelists.push_back(describe(nodelist));
        }
        EXPECT_EQ(nodelists, c.nodelists) << c.lines;
    }
}

// The arguments here are valid, so the failure comes from the check in nodelistStatement, which
// runs before the handler.
TEST(Nodelist, SubStatementsNeedANodelist) {
    for (const char* line :
         {"diffupdate x", "fullupdate x", "DefaultZone 2", "nodelistformat points24"}) {
        const std::string l(line);
        auto loaded = load(l + "\n");
        // The keyword, taken up to the first blank, is repeated as written in the line:
        // DefaultZone keeps its capitals.
        EXPECT_EQ(loaded.messages, "Line 2: You must define a nodelist first before you use " +
                                       l.substr(0, l.find(' ')) + "!\nError 1 (line 2): " + l +
                                       "\n" + faulty);
        EXPECT_TRUE(loaded.config->nodelists.empty());
    }
}

}  // namespace
}  // namespace lantern
