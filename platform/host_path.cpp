/*
 * driveVariable() alone decides whether a path begins with a drive, and hostPath() reads the
 * variable it names, so the reported name and the one used for mapping cannot differ.
 */
#include "platform/host_path.h"

#include "platform/environment.h"

namespace lantern::platform {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::optional<std::string> driveVariable(std::string_view path) {
    if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') {
        return std::string("LANTERN_DRIVE_") + upperAscii(path[0]);
    }
    return std::nullopt;
}

std::string hostPath(std::string_view path) {
    std::string host;
    if (const std::optional<std::string> variable = driveVariable(path)) {
        host = environmentVariable(variable->c_str()).value_or("");
        path.remove_prefix(2);
    }
    host.append(path);
    // Runs over the variable's value too, since that is already at the front of host.
    for (char& c : host) {
        if (c == '\\') {
            c = '/';
        }
    }
    return host;
}

}  // namespace lantern::platform
