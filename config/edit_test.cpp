/*
 * Runs editConfiguration on small configurations written to a temporary directory and compares its
 * status, its reports and the bytes left on disk with what is expected. Most behaviour sits in a
 * table of cases: the fixture writes a case's files, applies its edit and reads the files back,
 * once as written and, where that makes sense, once more with CR LF line ends. The texts use "~/"
 * for the directory, so inputs and expectations pass through the same expansion before they meet.
 * Separate tests cover what a table row can't express: dry runs, file mode and owner, lock files,
 * and a file that changes while it is being edited.
 */
#include "config/edit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "config/keywords.h"
#include "config/testing.h"
#include "platform/file_system.h"
#include "platform/temporary_directory.h"

namespace lantern {
namespace {

using Files = std::map<std::string, std::string>;

// A node with two links, one area each in the main file and in the include.
const std::string mainFile =
    "# The node\n"
    "address 2:5020/1\n"
    "Sysop Jane Doe   # the sysop\n"
    "include ~/links.cfg\n"
    "\n"
    "EchoArea fido.ger c:\\msg\\ger -p 30 2:5020/10 -r # German\n"
    "echoarea fido.tech passthrough -d \"About 2:5020/20 here\" 2:5020/20\n"
    "# end\n";
const std::string linksFile =
    "link Uplink\n"
    "  aka 2:5020/10\n"
    "  password secret\n"
    "\n"
    "link Point\n"
    "  aka 2:5020/20\n"
    "  password other\n"
    "  autoareacreatefile ~/new.cfg\n"
    "  autoareacreatedefaults -p 7\n"
    "\n"
    "localarea local c:\\msg\\local\n";

// Replaces each occurrence from left to right and goes on searching behind the inserted text. That
// is what lets to contain from: with "\n" to "\r\n" a search resumed at the same place would find
// the new line feed again and not end. from must not be empty, because an empty text is found at
// any position. When from does not occur, the text comes back unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Expects text with bare line feeds; an existing "\r\n" would turn into "\r\r\n". TableOfCases
// therefore leaves out cases that bring their own carriage returns.
std::string toCrLf(const std::string& text) {
    return replaced(text, "\n", "\r\n");
}

// One row of the table: the files before the edit, the edit, and what must come out. Texts in
// files, reports and after may use "~/", but edit is handed over as it stands, so a "~/" in it
// would not be expanded by the test.
struct EditCase {
    const char* name;
    Files files;  // "config" is the main file; "~/" stands for the directory
    Edit edit;
    EditStatus status;
    // Compared as a whole and in order, so a case that expects no report fails when one is given.
    std::vector<std::string> reports;
    // A file left out of here must keep its bytes, which is how refused edits are checked with an
    // empty map. A name listed here must also be in files, since the comparison walks the files
    // that were written.
    Files after;  // the files that change, as they become
};

// Built from the two strings above, which must stay defined before it: globals of one source file
// are initialised in the order in which they stand.
const Files node{{"config", mainFile}, {"links.cfg", linksFile}};

// Works on its own copy, so node stays as it is for the other cases. An existing name gets the new
// text and an unknown one is added, and calls can be nested, as when a case adds new.cfg and then
// gives links.cfg an include for it.
Files with(Files files, const std::string& name, const std::string& text) {
    files[name] = text;
    return files;
}

// Expected texts are mostly made with replaced, so a pattern must match just the place meant. For
// instance " 2:5020/20\n" matches the link at the end of the fido.tech line but not the same
// address in its quoted description, which is followed by a blank. The case that removes Point's
// block relies on this: the address stays in the description, and the link still counts as
// unlisted.
std::vector<EditCase> editCases() {
    const std::string plainMain = "address 2:5020/1\nsysop Jane\n";
    return {
        {"AddAreaAfterTheLastEchoAreaInItsCase",
         node,
         AddArea{"new.area", "c:\\msg\\new", {"-b", "Squish"}, std::nullopt},
         EditStatus::done,
         {"~/config:8: added echoarea new.area"},
         {{"config", replaced(mainFile, "2:5020/20\n# end",
                              "2:5020/20\nechoarea new.area c:\\msg\\new -b Squish\n# end")}}},
        {"AddAreaToAFileWithoutAreas",
         {{"config", plainMain}},
         AddArea{"a", "passthrough", {}, std::nullopt},
         EditStatus::done,
         {"~/config:3: added echoarea a"},
         {{"config", plainMain + "echoarea a passthrough\n"}}},
        {"AddAreaAfterALastLineWithoutLineFeed",
         {{"config", "address 2:5020/1\r\nechoAREA b c:\\b"}},
         AddArea{"a", "c:\\a", {}, std::nullopt},
         EditStatus::done,
         {"~/config:3: added echoarea a"},
         {{"config", "address 2:5020/1\r\nechoAREA b c:\\b\r\nechoAREA a c:\\a"}}},
        {"AddAreaFromALinkGoesIntoItsIncludedFile",
         with(with(node, "new.cfg", "# new areas\n"), "links.cfg",
              linksFile + "include ~/new.cfg\n"),
         AddArea{"auto", "c:\\msg\\auto", {}, std::string("2:5020/20")},
         EditStatus::done,
         {"~/new.cfg:2: added echoarea auto"},
         {{"new.cfg", "# new areas\nechoarea auto c:\\msg\\auto -p 7 2:5020/20\n"}}},
        {"AddAreaFromALinkWithoutAutoAreaCreateFile",
         node,
         AddArea{"auto", "passthrough", {}, std::string("2:5020/10")},
         EditStatus::done,
         {"~/config:8: added echoarea auto"},
         {{"config", replaced(mainFile, "2:5020/20\n# end",
                              "2:5020/20\nechoarea auto passthrough 2:5020/10\n# end")}}},
        {"AddAreaRefusedWhenTheLinksFileIsNotIncluded",
         node,
         AddArea{"auto", "passthrough", {}, std::string("2:5020/20")},
         EditStatus::refused,
         {"~/new.cfg is not included by the configuration: the area would not load"},
         {}},
        {"AddAreaRefusedWhenTheNameExistsInAnotherCase",
         node,
         AddArea{"FIDO.Ger", "passthrough", {}, std::nullopt},
         EditStatus::refused,
         {"~/config:6: an area named FIDO.Ger exists already"},
         {}},
        {"AddAreaRefusedWhenTheLoadWouldFail",
         node,
         AddArea{"bad", "c:\\bad", {"-p", "x"}, std::nullopt},
         EditStatus::refused,
         {"the edit would make the configuration faulty; nothing was written"},
         {}},
        {"RemoveAreaOfTheInclude",
         node,
         RemoveArea{"LOCAL"},
         EditStatus::done,
         {"~/links.cfg:11: removed localarea LOCAL"},
         {{"links.cfg", replaced(linksFile, "\nlocalarea local c:\\msg\\local\n", "\n")}}},
        {"RemoveTheLastLineWithoutLineFeed",
         {{"config", "address 2:5020/1\r\nechoarea b c:\\b\r\nechoarea a c:\\a"}},
         RemoveArea{"a"},
         EditStatus::done,
         {"~/config:3: removed echoarea a"},
         {{"config", "address 2:5020/1\r\nechoarea b c:\\b"}}},
        {"RemoveAreaRefusedWhenUnknown",
         node,
         RemoveArea{"none"},
         EditStatus::refused,
         {"there is no area none"},
         {}},
        {"LinkGoesBeforeTheTrailingComment",
         node,
         LinkArea{"FIDO.GER", {{"2:5020/20", {"-w", "-mn"}}}},
         EditStatus::done,
         {"~/config:6: linked 2:5020/20 to FIDO.GER"},
         {{"config", replaced(mainFile, "-r # German", "-r 2:5020/20 -w -mn # German")}}},
        {"LinkRefusedWhenTheAreaHasTheLink",
         node,
         LinkArea{"fido.ger", {{"2:5020/10.0", {}}}},
         EditStatus::refused,
         {"~/config:6: fido.ger already has link 2:5020/10.0"},
         {}},
        {"LinkRefusedWhenTheAddressIsNoLink",
         node,
         LinkArea{"fido.ger", {{"2:5020/99", {}}}},
         EditStatus::refused,
         {"2:5020/99 is no link"},
         {}},
        {"UnlinkTakesTheBlankBeforeAndTheFlags",
         node,
         UnlinkArea{"fido.ger", {"2:5020/10"}},
         EditStatus::done,
         {"~/config:6: unlinked 2:5020/10 from fido.ger"},
         {{"config", replaced(mainFile, "-p 30 2:5020/10 -r # German", "-p 30 # German")}}},
        {"UnlinkPassesOverTheDescription",
         node,
         UnlinkArea{"fido.tech", {"2:5020/20"}},
         EditStatus::done,
         {"~/config:7: unlinked 2:5020/20 from fido.tech"},
         {{"config", replaced(mainFile, "here\" 2:5020/20\n", "here\"\n")}}},
        {"UnlinkRefusedWhenTheAreaHasNoSuchLink",
         node,
         UnlinkArea{"fido.tech", {"2:5020/10"}},
         EditStatus::refused,
         {"~/config:7: fido.tech has no link 2:5020/10"},
         {}},
        {"AddLinkAfterTheLastBlock",
         node,
         AddLink{"New", "2:5020/30", "pw", std::string("2:5020/1"), {}},
         EditStatus::done,
         {"~/links.cfg:10: added link 2:5020/30"},
         {{"links.cfg",
           replaced(linksFile, "-p 7\n",
                    "-p 7\nlink New\naka 2:5020/30\npassword pw\nouraka 2:5020/1\n")}}},
        {"AddLinkRefusedForAKnownAddress",
         node,
         AddLink{"Again", "2:5020/10", "pw", std::nullopt, {}},
         EditStatus::refused,
         {"~/links.cfg:1: a link with address 2:5020/10 exists already"},
         {}},
        {"RemoveLinkRefusedWhileAreasListIt",
         node,
         RemoveLink{"2:5020/20"},
         EditStatus::refused,
         {"~/config:7: area fido.tech still lists link 2:5020/20"},
         {}},
        {"RemoveLinkTakesItsBlock",
         with(node, "config", replaced(mainFile, " 2:5020/20\n", "\n")),
         RemoveLink{"2:5020/20"},
         EditStatus::done,
         {"~/links.cfg:5: removed link 2:5020/20"},
         {{"links.cfg",
           "link Uplink\n  aka 2:5020/10\n  password secret\n\n\nlocalarea local "
           "c:\\msg\\local\n"}}},
        {"SetKeepsTheKeywordsCaseAndComment",
         node,
         SetStatement{"sysop", "John Smith"},
         EditStatus::done,
         {"~/config:3: set sysop"},
         {{"config", replaced(mainFile, "Sysop Jane Doe", "Sysop John Smith")}}},
        {"SetAppendsAfterALineEnd",
         {{"config", "address 2:5020/1"}},
         SetStatement{"location", "Springfield"},
         EditStatus::done,
         {"~/config:2: set location"},
         {{"config", "address 2:5020/1\nlocation Springfield"}}},
        {"SetToTheSameValueChangesNothing",
         node,
         SetStatement{"sysop", "Jane Doe"},
         EditStatus::done,
         {"~/config:3: set sysop"},
         {}},
        {"SetRefusedForALinkStatement",
         node,
         SetStatement{"password", "x"},
         EditStatus::refused,
         {"password is no statement of one value outside links and areas"},
         {}},
        {"UnsetRemovesEveryStatement",
         {{"config", "sysop a\r\naddress 2:5020/1\r\nSYSOP b\r\n"}},
         UnsetStatement{"sysop"},
         EditStatus::done,
         {"~/config:1: unset sysop", "~/config:3: unset sysop"},
         {{"config", "address 2:5020/1\r\n"}}},
        {"UnsetTheLastLinesWithoutLineFeed",
         {{"config", "address 2:5020/1\nsysop a\nSYSOP b"}},
         UnsetStatement{"sysop"},
         EditStatus::done,
         {"~/config:2: unset sysop", "~/config:3: unset sysop"},
         {{"config", "address 2:5020/1"}}},
        {"RemoveTheLastLinkBlockWithoutLineFeed",
         {{"config", "address 2:5020/1\r\nlink A\r\naka 2:5020/10\r\npassword x"}},
         RemoveLink{"2:5020/10"},
         EditStatus::done,
         {"~/config:2: removed link 2:5020/10"},
         {{"config", "address 2:5020/1"}}},
        {"UnsetRefusedWhenThereIsNone",
         node,
         UnsetStatement{"location"},
         EditStatus::refused,
         {"there is no location statement"},
         {}},
        {"ALineEndInAValueIsRefused",
         node,
         SetStatement{"sysop", "Jane\nlink Intruder"},
         EditStatus::refused,
         {"a text of the edit holds a line end"},
         {}},
        {"ANameOfTwoWordsIsRefused",
         node,
         RemoveArea{"fido.ger passthrough"},
         EditStatus::refused,
         {"\"fido.ger passthrough\" is not one word"},
         {}},
        {"ConfigurationThatDoesNotLoad",
         {{"config", "address 2:5020/1\nechoarea x\n"}},
         SetStatement{"sysop", "a"},
         EditStatus::notLoaded,
         {},
         {}},
    };
}

// GoogleTest makes a new fixture object for each test, so tests do not see each other's directory.
// The rows of TableOfCases do share one, which is why that test empties it itself.
class EditTest : public ::testing::Test {
  protected:
    // Puts the directory's path in place of "~/". The path has to end with a slash, as the other
    // helpers also append file names to it directly.
    std::string at(const std::string& text) const { return replaced(text, "~/", dir_.path()); }

    // Binary mode keeps the line ends as given. The stream is a temporary that closes at the end
    // of the statement, so the bytes are on disk before an edit reads them.
    void write(const Files& files) const {
        for (const auto& [name, text] : files) {
            std::ofstream(dir_.path() + name, std::ios::binary) << at(text);
        }
    }

    // A file that can't be opened reads as an empty text, so a vanished file shows up as a
    // mismatch with the expected bytes.
    std::string read(const std::string& name) const {
        std::ifstream file(dir_.path() + name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The stream for the loader's messages is handed to the callback, so the edit has to run
    // inside it and passes its result out by reference. Callers get the result, while the messages
    // of the latest edit stay in messages_ for failure output.
    EditResult edit(const Edit& change, bool dryRun = false) const {
        EditOptions options;
        options.dryRun = dryRun;
        EditResult result;
        messages_ = testing::captured([&](std::FILE* stream) {
            options.messages = stream;
            result = editConfiguration(dir_.path() + "config", change, options);
        });
        return result;
    }

    platform::TemporaryDirectory dir_{"lantern-edit"};
    // Mutable because edit is const and still records the messages here.
    mutable std::string messages_;
};

TEST_F(EditTest, TableOfCases) {
    for (const EditCase& test : editCases()) {
        SCOPED_TRACE(test.name);
        // The same case again with CR LF line ends, unless its files have line ends of their own.
        const bool ownLineEnds =
            std::any_of(test.files.begin(), test.files.end(), [](const auto& file) {
                // A case runs once if one of its files has a carriage return or no line feed at
                // all. With "address 2:5020/1" alone, conversion would leave the input as it is
                // but turn the line feed in the expected result into CR LF, and the two runs would
                // contradict each other.
                return file.second.find('\r') != std::string::npos ||
                       file.second.find('\n') == std::string::npos;
            });
        for (const bool crLf : {false, true}) {
            if (crLf && ownLineEnds) {
                continue;
            }
            auto lineEnds = [&](const std::string& text) { return crLf ? toCrLf(text) : text; };
            // Clears what the previous run left, so that a new.cfg from one case can't make
            // another one pass or fail. The removal is not recursive, which suffices as the cases
            // write plain files.
            for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
                std::filesystem::remove(entry.path());
            }
            Files files;
            for (const auto& [name, text] : test.files) {
                files[name] = lineEnds(text);
            }
            write(files);
            const EditResult result = edit(test.edit);
            EXPECT_EQ(result.status, test.status) << messages_;
            std::vector<std::string> reports;
            for (const std::string& report : test.reports) {
                // Reports get the path but no line end conversion: they are single lines, and
                // their line numbers must be the same in both runs.
                reports.push_back(at(report));
            }
            EXPECT_EQ(result.reports, reports);
            for (const auto& [name, text] : files) {
                const auto changed = test.after.find(name);
                // Files that the case does not list as changed are compared with their own input,
                // so an edit that touches a second file fails here.
                const std::string expected =
                    changed == test.after.end() ? text : lineEnds(changed->second);
                EXPECT_EQ(read(name), at(expected)) << name << (crLf ? " (CR LF)" : "");
            }
            // Holds for refused and failed edits too: whatever the outcome, the lock file must be
            // gone afterwards.
            EXPECT_FALSE(std::filesystem::exists(dir_.path() + "config.lock"));
        }
    }
}

TEST_F(EditTest, DryRunPrintsADiffAndWritesNothing) {
    write(node);
    const EditResult result = edit(SetStatement{"sysop", "John"}, true);
    EXPECT_EQ(result.status, EditStatus::done);
    EXPECT_EQ(result.diff, at("--- a/~/config\n+++ b/~/config\n@@ -1,6 +1,6 @@\n # The node\n"
                              " address 2:5020/1\n-Sysop Jane Doe   # the sysop\n+Sysop John   "
                              "# the sysop\n include ~/links.cfg\n \n EchoArea fido.ger "
                              "c:\\msg\\ger -p 30 2:5020/10 -r # German\n"));
    EXPECT_EQ(read("config"), at(mainFile));
}

TEST_F(EditTest, DryRunMasksPasswords) {
    write(node);
    const EditResult result = edit(AddLink{"New", "2:5020/30", "pw", std::nullopt, {}}, true);
    EXPECT_EQ(result.diff, at("--- a/~/links.cfg\n+++ b/~/links.cfg\n@@ -7,5 +7,8 @@\n"
                              "   password ********\n   autoareacreatefile ~/new.cfg\n"
                              "   autoareacreatedefaults -p 7\n+link New\n+aka 2:5020/30\n"
                              "+password ********\n \n localarea local c:\\msg\\local\n"));
}

TEST_F(EditTest, ReplacedFileKeepsModeOwnerAndGroup) {
    write(node);
    const std::string path = dir_.path() + "config";
    // 0640 differs from what a newly created file gets under the common umask of 022 and from the
    // 0600 usual for temporary files, so the mode has to be carried over to pass.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    // Giving a file to another owner normally takes root, so owner and group are checked only
    // then. The ids are plain numbers and need no account behind them.
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    }
    EXPECT_EQ(edit(SetStatement{"sysop", "John"}).status, EditStatus::done);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(status.st_uid, 1234u);
        EXPECT_EQ(status.st_gid, 5678u);
    }
}

TEST_F(EditTest, ALiveLockRefusesTheEdit) {
    write(node);
    // The test's own process id is certain to belong to a running process. As lockPatience is zero
    // by default, the edit gives up without waiting for the lock.
    std::ofstream(dir_.path() + "config.lock") << ::getpid() << "\n";
    const EditResult result = edit(SetStatement{"sysop", "John"});
    EXPECT_EQ(result.status, EditStatus::notWritten);
    EXPECT_EQ(result.reports, std::vector<std::string>{at("~/config.lock is held by process ") +
                                                       std::to_string(::getpid())});
    EXPECT_EQ(read("config"), at(mainFile));
}

TEST_F(EditTest, AStaleLockIsTakenOver) {
    write(node);
    // The id of a process that has ended.
    const pid_t child = ::fork();
    // The child leaves through _exit so that it neither runs the test program's exit handlers nor
    // flushes output buffers copied from the parent.
    if (child == 0) {
        ::_exit(0);
    }
    // Waiting also reaps the child. Until then its id would still exist as that of a zombie and
    // could pass for a live lock holder.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    std::ofstream(dir_.path() + "config.lock") << child << "\n";
    EXPECT_EQ(edit(SetStatement{"sysop", "John"}).status, EditStatus::done);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() + "config.lock"));
}

// Changes a file on disk between its first reading and the next, as another program might.
class ChangingFileSystem final : public platform::ForwardingFileSystem {
  public:
    // The path must be spelled exactly as the edit will open it, because open compares the
    // strings.
    ChangingFileSystem(std::string path, std::string change)
        : ForwardingFileSystem(platform::hostFileSystem()),
          path_(std::move(path)),
          change_(std::move(change)) {}

    std::unique_ptr<platform::File> open(std::string_view path, platform::OpenMode mode) override {
        // The comparison comes first, so opens of other files don't count. The first open of the
        // path sees 0 and goes through, the second sees 1 and appends the change before
        // forwarding, so its reader already gets the new bytes. Later opens see higher counts and
        // change nothing more.
        if (path == path_ && opened_++ == 1) {
            std::ofstream(path_, std::ios::binary | std::ios::app) << change_;
        }
        return ForwardingFileSystem::open(path, mode);
    }

  private:
    std::string path_;
    std::string change_;
    int opened_ = 0;
};

TEST_F(EditTest, AFileChangedSinceItWasReadIsNotReplaced) {
    write(node);
    ChangingFileSystem fileSystem(dir_.path() + "config", "location Elsewhere\n");
    EditOptions options;
    options.fileSystem = &fileSystem;
    const EditResult result =
        editConfiguration(dir_.path() + "config", SetStatement{"sysop", "John"}, options);
    EXPECT_EQ(result.status, EditStatus::notWritten);
    EXPECT_EQ(result.reports, std::vector<std::string>{
                                  at("~/config changed since it was read; nothing was written")});
    // The foreign line must survive and the sysop statement must be the old one: the edit neither
    // overwrites the other change nor merges with it.
    EXPECT_EQ(read("config"), at(mainFile) + "location Elsewhere\n");
}

// Every statement that the edits take for a link's own is one: before any link it fails.
TEST(EditKeywords, LinkStatementsNeedALink) {
    // Each keyword is loaded as a text of its own, so a fault in one can't hide that another was
    // accepted.
    for (const char* keyword : {"password x", "aka 2:1/1", "ouraka 2:1/1", "autoareacreatefile x",
                                "autoareacreatedefaults x", "linkgrp a", "packer zip"}) {
        const testing::Loaded loaded = testing::loadText(std::string(keyword) + "\n");
        EXPECT_EQ(loaded.status, LoadStatus::faulty) << keyword;
    }
}

}  // namespace
}  // namespace lantern
