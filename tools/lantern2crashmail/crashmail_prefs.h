#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "platform/file_system.h"

namespace lantern {

// The CrashMail prefs of the node, and what they could not say.
struct CrashmailPrefs {
    std::string text;
    // One line each (with its line feed), for standard error.
    std::vector<std::string> warnings;
};

CrashmailPrefs makeCrashmailPrefs(const Config& config);

// value as a string argument of CrashMail's prefs: between double quotes, \ and " escaped.
std::string crashmailString(std::string_view value);

// The recognition string of a bundle that the unpacker matches: a '?' for every byte before
// its offset and every byte it does not look at, the byte itself when it is a letter or a
// digit, else $ and its two hexadecimal digits. Nothing when the unpacker matches from the end
// (a negative offset). inexact is set when a half-masked byte had to become '?'.
std::optional<std::string> recognitionString(const Unpacker& unpacker, bool& inexact);

// Writes the prefs into an open output; false when the write failed.
bool writeCrashmailPrefs(platform::File& output, const Config& config);

// Writes what the prefs could not say.
void reportCrashmailWarnings(const Config& config, std::FILE* warnings);

}  // namespace lantern
