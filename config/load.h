#pragma once

// Loading that returns to its caller, for the tools that must go on after a faulty
// configuration (and for tests); loadConfig() in config.h builds on it.

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/reader.h"
#include "platform/file_system.h"

namespace lantern {

struct LoadOptions {
    std::FILE* messages = stdout;
    platform::FileSystem* fileSystem = &platform::hostFileSystem();
    UnknownKeywordHandler onUnknownKeyword;
    // How the main file is opened: a file named on purpose may be a pipe.
    platform::OpenMode mainFileMode = platform::OpenMode::readRegular;
    // Called when no configuration file was found, with the candidates that were tried, after
    // the message and before the program ends.
    std::function<void(const std::vector<std::string>& tried)> onNoConfigFile;
};

enum class LoadStatus {
    loaded,      // the record is complete
    notOpened,   // the file did not open; no record
    faulty,      // statements failed; the record holds what was read
    unreadable,  // a file could not be read to its end; no record
};

struct LoadResult {
    LoadStatus status = LoadStatus::notOpened;
    std::unique_ptr<Config> config;
};

// The names findConfigFile() tries, in its order.
std::vector<std::string> configFileCandidates(const char* variable, const char* fileName);

// The configuration file to read: the file the variable names, the default file, or the file
// fileName beside the one the variable names; nothing when none of them opens as a regular
// file.
std::optional<std::string> findConfigFile(const char* variable, const char* fileName,
                                          platform::FileSystem& fileSystem);

// Reads path as the main configuration file, with all its messages.
LoadResult readConfiguration(const std::string& path, const LoadOptions& options);

// Reads an open file (standard input, for one) as the main configuration file called name.
LoadResult readConfiguration(const std::string& name, platform::File& file,
                             const LoadOptions& options);

// Locates (unless path is given), reads and checks the configuration like loadConfig(), with
// the given options. Nothing when the file did not open or could not be read.
std::unique_ptr<Config> loadConfig(const LoadOptions& options,
                                   const std::optional<std::string>& path = std::nullopt);

}  // namespace lantern
