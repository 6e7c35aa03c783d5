#pragma once

#include <memory>
#include <string_view>

#include "platform/file_system.h"

namespace lantern::platform {

// A file for reading that is the bytes given, which must outlive it: a configuration held in
// memory. Writing to it fails.
std::unique_ptr<File> bufferFile(std::string_view bytes);

}  // namespace lantern::platform
