// The edits on arbitrary configurations. The first byte picks an operation, the rest is the
// main file; names and addresses come from what the file holds. An edit that is made leaves a
// configuration that loads, and changes no line outside the one it changes (the operations here
// change one line each; a last line without a line end that is removed takes the line end
// before it along); an edit that is refused leaves every byte as it was.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/changed_lines.h"
#include "config/edit.h"
#include "config/load.h"
#include "fuzz/null_stream.h"
#include "platform/memory_file_system.h"

namespace {

using namespace lantern;
using lantern::testing::changedLines;

// The lock file of an edit is the host's: it goes into a directory of this run's own.
const std::string& directory() {
    static const std::string made = [] {
        char name[] = "/tmp/lantern-edit-fuzz-XXXXXX";
        return std::string(::mkdtemp(name)) + "/";
    }();
    return made;
}

LoadResult load(platform::MemoryFileSystem& fileSystem, const std::string& path) {
    LoadOptions options;
    options.messages = fuzz::nullStream();
    options.fileSystem = &fileSystem;
    return readConfiguration(path, options);
}

std::string addressOf(const NetAddress& address) {
    return std::to_string(address.zone) + ':' + std::to_string(address.net) + '/' +
           std::to_string(address.node) + '.' + std::to_string(address.point);
}

Edit pickEdit(std::uint8_t choice, const Config& config) {
    const std::string area = config.echoAreas.empty() || !config.echoAreas.front().areaName
                                 ? std::string("fuzz.area")
                                 : std::string(*config.echoAreas.front().areaName);
    const std::string link =
        config.links.empty() ? std::string("2:5020/10") : addressOf(config.links.back().hisAka);
    switch (choice % 7) {
        case 0:
            return AddArea{"fuzz.new", "passthrough", {"-g", "A"}, std::nullopt};
        case 1:
            return AddArea{"fuzz.new", "passthrough", {}, link};
        case 2:
            return RemoveArea{area};
        case 3:
            return LinkArea{area, {{link, {"-r"}}}};
        case 4:
            return UnlinkArea{area, {link}};
        case 5:
            return SetStatement{"sysop", "Fuzz Sysop"};
        default:
            return SetStatement{"location", "Nowhere"};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string path = directory() + "config";
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    platform::MemoryFileSystem fileSystem;
    fileSystem.files[path] = text;
    const LoadResult before = load(fileSystem, path);
    if (before.status != LoadStatus::loaded) {
        return 0;
    }
    EditOptions options;
    options.messages = fuzz::nullStream();
    options.fileSystem = &fileSystem;
    const Edit edit = pickEdit(data[0], *before.config);
    const EditResult result = editConfiguration(path, edit, options);
    const std::string& after = fileSystem.files[path];
    if (result.status != EditStatus::done) {
        if (after != text) {
            std::abort();
        }
        return 0;
    }
    const std::size_t changing = std::holds_alternative<RemoveArea>(edit) ? 2 : 1;
    if (changedLines(text, after) > changing ||
        load(fileSystem, path).status != LoadStatus::loaded) {
        std::abort();
    }
    return 0;
}
