// Every configuration of the tests and examples, edited: an edit and the edit that undoes it
// give the same bytes, and an edit changes nothing outside the lines it changes.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/text.h"
#include "config/changed_lines.h"
#include "config/edit.h"
#include "config/every_statement_fixture.h"
#include "config/load.h"
#include "config/statement_index.h"
#include "platform/host_path.h"
#include "platform/memory_stream.h"
#include "platform/temporary_directory.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;
using testing::changedLines;

using Files = std::map<std::string, std::string>;

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A configuration of the source tree: its folder, which stands for drive c:, and its main file.
struct Sample {
    fs::path folder;
    std::string mainFile;
};

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The configuration that uses every statement, in a folder of its own that stands for c:.
const fs::path& everyStatementFolder() {
    static const platform::TemporaryDirectory folder("lantern-every-statement");
    static const fs::path path = [] {
        const fs::path fido = fs::path(folder.path()) / "fido";
        fs::create_directories(fido / "in");
        writeFile(fido / "tab.chs", "");
        writeFile(fido / "carbons.cfg", testing::includedStatements);
        writeFile(fido / "config", testing::everyStatement);
        return fs::path(folder.path());
    }();
    return path;
}

std::vector<Sample> samples() {
    const fs::path source = LANTERN_SOURCE_DIR;
    std::vector<Sample> found{{everyStatementFolder(), "fido/config"},
                              {source / "examples", "config"},
                              {source / "capi/testdata", "lantern.cfg"},
                              {source / "capi/testdata", "links.cfg"}};
    for (const auto& entry : fs::directory_iterator(source / "fuzz/corpus/config_fuzz")) {
        found.push_back({entry.path().parent_path(), entry.path().filename().string()});
    }
    return found;
}

class EditProperty : public ::testing::Test {
  protected:
    // Copies the sample's folder to a fresh drive c:; false when it does not load.
    bool prepare(const Sample& sample) {
        for (const auto& entry : fs::directory_iterator(drive_.path())) {
            fs::remove_all(entry.path());
        }
        fs::copy(sample.folder, drive_.path(), fs::copy_options::recursive);
        main_ = drive_.path() + sample.mainFile;
        files_ = snapshot();
        platform::MemoryStream messages;
        LoadOptions options;
        options.messages = messages.stream();
        index_ = StatementIndex();
        options.statementIndex = &index_;
        LoadResult loaded = readConfiguration(main_, options);
        config_ = std::move(loaded.config);
        return loaded.status == LoadStatus::loaded;
    }

    Files snapshot() const {
        Files files;
        for (const auto& entry : fs::recursive_directory_iterator(drive_.path())) {
            if (entry.is_regular_file()) {
                files[entry.path().string()] = readFile(entry.path());
            }
        }
        return files;
    }

    EditStatus edit(const Edit& change) const {
        platform::MemoryStream messages;
        EditOptions options;
        options.messages = messages.stream();
        return editConfiguration(main_, change, options).status;
    }

    // The edit and its undoing, when the edit is made, leave every byte as it was; the edit alone
    // changes at most changedAtMost lines of one file.
    void expectUndone(const std::string& what, const Edit& change, const Edit& undo,
                      std::size_t changedAtMost) {
        SCOPED_TRACE(what);
        if (edit(change) != EditStatus::done) {
            EXPECT_EQ(snapshot(), files_);
            return;
        }
        ++made_;
        const Files changed = snapshot();
        std::size_t changedFiles = 0;
        for (const auto& [name, text] : changed) {
            if (text != files_.at(name)) {
                ++changedFiles;
                EXPECT_LE(changedLines(files_.at(name), text), changedAtMost) << name;
            }
        }
        EXPECT_LE(changedFiles, 1U);
        EXPECT_EQ(edit(undo), EditStatus::done);
        EXPECT_EQ(snapshot(), files_);
    }

    // The statement of the keyword as the file writes it, when its one value follows one blank.
    std::optional<std::pair<std::string, std::string>> writtenValue(std::string_view keyword) {
        for (const StatementSpan& span : index_.statements) {
            const std::string text = readFile(platform::hostPath(index_.files[span.file]))
                                         .substr(span.offset, span.length);
            if (text.size() > keyword.size() + 1 && text[keyword.size()] == ' ' &&
                equalsIgnoringCase(std::string_view(text).substr(0, keyword.size()), keyword) &&
                text.find('#') == std::string::npos && text.back() != ' ') {
                return std::pair{text.substr(0, keyword.size()), text.substr(keyword.size() + 1)};
            }
        }
        return std::nullopt;
    }

    platform::TemporaryDirectory drive_{"lantern-edit-drive"};
    std::string main_;
    Files files_;
    StatementIndex index_;
    std::unique_ptr<Config> config_;
    std::size_t made_ = 0;  // edits made and undone
};

TEST_F(EditProperty, EveryConfigurationKeepsItsBytes) {
    ::setenv("LANTERN_DRIVE_C", drive_.path().c_str(), 1);
    std::size_t edited = 0;
    for (const Sample& sample : samples()) {
        SCOPED_TRACE((sample.folder / sample.mainFile).string());
        if (!prepare(sample)) {
            continue;
        }
        ++edited;
        expectUndone("area", AddArea{"lantern.edit.test", "passthrough", {}, std::nullopt},
                     RemoveArea{"lantern.edit.test"}, 1);
        expectUndone("link block", AddLink{"Edit Test", "7:7/7", "pw", std::nullopt, {}},
                     RemoveLink{"7:7/7"}, 1);
        if (!config_->echoAreas.empty() && !config_->links.empty()) {
            const std::string area(*config_->echoAreas.front().areaName);
            for (const Link& link : config_->links) {
                const std::string address =
                    std::to_string(link.hisAka.zone) + ':' + std::to_string(link.hisAka.net) + '/' +
                    std::to_string(link.hisAka.node) + '.' + std::to_string(link.hisAka.point);
                expectUndone("link " + address, LinkArea{area, {{address, {"-r"}}}},
                             UnlinkArea{area, {address}}, 1);
            }
        }
        for (const char* keyword : {"sysop", "name", "location", "inbound"}) {
            if (const auto written = writtenValue(keyword)) {
                SCOPED_TRACE(keyword);
                EXPECT_EQ(edit(SetStatement{written->first, written->second}), EditStatus::done);
                EXPECT_EQ(snapshot(), files_);
            }
        }
    }
    ::unsetenv("LANTERN_DRIVE_C");
    EXPECT_GE(edited, 3U);
    // The area and the link block go into every one of them.
    EXPECT_GE(made_, 2 * edited);
}

}  // namespace
}  // namespace lantern
