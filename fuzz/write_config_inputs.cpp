// write_config_inputs WORDS DIRECTORY: writes what config_fuzz starts from that the code itself
// knows: DIRECTORY/config_fuzz.dict, every keyword of the keyword table followed by the option
// words and names of the file WORDS, and the seed DIRECTORY/seeds/config_fuzz/every_statement,
// the tests' configuration that uses every statement.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "config/every_statement_fixture.h"
#include "config/keywords.h"
#include "platform/file_system.h"

namespace {

namespace platform = lantern::platform;

// Each keyword goes between quotes as it is, with nothing escaped, so a quote or backslash in a
// name would change the entry. The contents of WORDS are appended unchanged and must already be
// lines in dictionary form.
std::string dictionary(const std::string& words) {
    std::string text = "# The keywords of the configuration statements, in table order.\n";
    for (const lantern::Keyword& keyword : lantern::keywordTable()) {
        text += "\"" + std::string(keyword.name) + "\"\n";
    }
    return text + words;
}

std::optional<std::string> readWhole(const std::string& path) {
    const std::unique_ptr<platform::File> file =
        platform::hostFileSystem().open(path, platform::OpenMode::read);
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    // A count of 0 ends the loop both at the end of the file and after an error; only readFailed
    // below tells them apart, so that a partly read file is not taken as whole.
    while (const std::size_t count = file->read(buffer, sizeof buffer)) {
        text.append(buffer, count);
    }
    if (file->readFailed()) {
        return std::nullopt;
    }
    return text;
}

bool writeWhole(const std::string& path, const std::string& text) {
    const std::unique_ptr<platform::File> file =
        platform::hostFileSystem().open(path, platform::OpenMode::write);
    // The result of close counts too, since buffered bytes may fail to reach the disk only then. A
    // file that did not open is never written to.
    if (!file || !file->write(text) || !file->close()) {
        std::fprintf(stderr, "Could not write %s: %s\n", path.c_str(),
                     platform::lastErrorText().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Use - write_config_inputs WORDS DIRECTORY\n");
        return 1;
    }
    const std::optional<std::string> words = readWhole(argv[1]);
    if (!words) {
        std::fprintf(stderr, "Could not read %s: %s\n", argv[1], platform::lastErrorText().c_str());
        return 2;
    }
    const std::string directory = argv[2];
    // A failed dictionary stops the run before the seed is tried. Either failure gives exit status
    // 2, as an unreadable WORDS does; wrong usage gives 1.
    const bool written = writeWhole(directory + "/config_fuzz.dict", dictionary(*words)) &&
                         writeWhole(directory + "/seeds/config_fuzz/every_statement",
                                    lantern::testing::everyStatement);
    return written ? 0 : 2;
}
