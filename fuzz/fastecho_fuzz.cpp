// The FastEcho reader and the converter on arbitrary bytes as the FastEcho file, writing
// "vrk_temp.cfg" into memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/null_stream.h"
#include "platform/memory_file_system.h"
#include "tools/fe2lantern/convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lantern;
    platform::MemoryFileSystem fileSystem;
    fileSystem.files["fastecho.cfg"] = std::string(reinterpret_cast<const char*>(data), size);
    const int status = convertFastEchoFile("fastecho.cfg", fileSystem, fuzz::nullStream());
    if (status != exitConverted && status != exitNotFastEcho) {
        std::abort();
    }
    return 0;
}
