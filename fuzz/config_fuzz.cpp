// The configuration reader on arbitrary bytes. The input is the main file and is also found
// under the names that an "include" line of it may give, so that it can include itself, once
// or in a cycle; a few directories and a file exist for the statements that look for them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/load.h"
#include "fuzz/null_stream.h"
#include "platform/memory_file_system.h"

namespace {

constexpr const char* mainFile = "config";
constexpr const char* includedNames[] = {"self.cfg", "c:\\fido\\carbons.cfg"};
constexpr const char* directories[] = {"c:\\fido\\in", "c:\\fido\\in\\", "sub"};
constexpr const char* otherFile = "c:\\fido\\tab.chs";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lantern;
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::MemoryFileSystem fileSystem;
    fileSystem.files[mainFile] = text;
    for (const char* name : includedNames) {
        fileSystem.files[name] = text;
    }
    fileSystem.directories.insert(std::begin(directories), std::end(directories));
    fileSystem.files[otherFile] = "";

    LoadOptions options;
    options.messages = fuzz::nullStream();
    options.fileSystem = &fileSystem;
    LoadResult result = readConfiguration(mainFile, options);
    if (result.config) {
        freeConfig(std::move(result.config));
    }
    return 0;
}
