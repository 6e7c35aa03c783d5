#pragma once

#include <string>
#include <string_view>

namespace lantern::cli {

// What a tool says of a symbolic link that it did not follow because another user may have
// planted it (platform::FileSystem::refusedLink()).
inline std::string refusedLinkMessage(std::string_view tool, std::string_view link) {
    return std::string(tool) + ": " + std::string(link) +
           " is a symbolic link owned by another user in a shared directory; not followed";
}

}  // namespace lantern::cli
