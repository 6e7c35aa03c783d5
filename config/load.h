#pragma once

// Loading that returns to its caller, for the tools that must go on after a faulty
// configuration (and for tests); loadConfig() in config.h builds on it.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config.h"  // relative, like every installed header
#include "lantern/export.h"

namespace lantern {

struct StatementIndex;

namespace platform {
class File;
class FileSystem;
}  // namespace platform

// Called for every line whose keyword the table does not know: the file that holds it (as it
// was named), its line number and the keyword as written.
using UnknownKeywordHandler =
    std::function<void(const std::string& file, int lineNumber, std::string_view keyword)>;

// Called after the messages of every faulty line that lies in an included file: the file as
// the include named it and the line number within it.
using FaultyLineHandler = std::function<void(const std::string& file, int lineNumber)>;

// Called for every address text that a statement defines an address with ("address", a link's
// "aka", "remap"), before it is read: where it stands, the keyword and the text.
using AddressTextHandler = std::function<void(const std::string& file, int lineNumber,
                                              std::string_view keyword, std::string_view text)>;

struct LoadOptions {
    std::FILE* messages = stdout;
    platform::FileSystem* fileSystem = nullptr;  // the host's when none is given
    UnknownKeywordHandler onUnknownKeyword;
    FaultyLineHandler onFaultyIncludedLine;
    AddressTextHandler onAddressText;
    // A main file named on purpose may be a pipe; a located one must be a regular file.
    bool mainFileMayBePipe = false;
    // The most that is read of a main file that is no regular file (standard input, a pipe),
    // which could go on for ever; a longer one is no configuration.
    std::uint64_t streamLimit = std::uint64_t{256} << 20;
    // Called for every statement that gives a password, with the file that holds it (as it
    // was named).
    std::function<void(const std::string& file)> onPasswordStatement;
    // Called when no configuration file was found, with the candidates that were tried, after
    // the message and before the program ends.
    std::function<void(const std::vector<std::string>& tried)> onNoConfigFile;
    // When given, receives where every statement stands (for edits); loads that need no such
    // index do not pay for one.
    StatementIndex* statementIndex = nullptr;
};

enum class LoadStatus {
    loaded,      // the record is complete
    notOpened,   // the file did not open; no record
    faulty,      // statements failed; the record holds what was read
    unreadable,  // a file could not be read to its end; no record
    notFound,    // no configuration file was found; no record
};

// One line of a load's messages, with what it is about.
struct LoadMessage {
    std::string file;    // the file it is about, as it was named; empty: the load as a whole
    int line = 0;        // the line of that file; 0: the file as a whole
    std::string text;    // the line, without its line feed
    std::string reason;  // the system's reason when a file did not open or read; else empty
};

struct LoadResult {
    LoadStatus status = LoadStatus::notOpened;
    std::unique_ptr<Config> config;
    // Filled by loadConfiguration() and loadConfigurationText() only.
    std::vector<LoadMessage> messages;
};

// What a load says when it finds no configuration file.
inline constexpr char noConfigFileMessage[] = "Could not find Config-file\n";

// The names findConfigFile() tries, in its order.
LANTERN_EXPORT std::vector<std::string> configFileCandidates(const char* variable,
                                                             const char* fileName);

// The configuration file to read: the file the variable names, the default file, or the file
// fileName beside the one the variable names; nothing when none of them opens as a regular
// file.
LANTERN_EXPORT std::optional<std::string> findConfigFile(const char* variable, const char* fileName,
                                                         platform::FileSystem& fileSystem);

// Reads path as the main configuration file, with all its messages.
LANTERN_EXPORT LoadResult readConfiguration(const std::string& path, const LoadOptions& options);

// Reads an open file (standard input, for one) as the main configuration file called name, no
// more than options.streamLimit bytes of it.
LANTERN_EXPORT LoadResult readConfiguration(const std::string& name, platform::File& file,
                                            const LoadOptions& options);

// The load for programs that must keep control: locates the configuration as loadConfig() does
// (unless path is given), reads and checks it, and returns whatever happened, never ending the
// program. The result holds the status, the record (unless the status says there is none) and
// every message in order, which also go to options.messages unless it is null.
LANTERN_EXPORT LoadResult loadConfiguration(const LoadOptions& options,
                                            const std::optional<std::string>& path = std::nullopt);

// The same for a configuration held in memory, called name in its messages; its includes are
// read through options.fileSystem (relative names from the current directory).
LANTERN_EXPORT LoadResult loadConfigurationText(std::string_view text, const std::string& name,
                                                const LoadOptions& options);

// The keywords a configuration may use, in the order the reader knows them.
LANTERN_EXPORT std::vector<std::string_view> keywordNames();

// Locates (unless path is given), reads and checks the configuration like loadConfig(), with
// the given options. Nothing when the file did not open or could not be read.
LANTERN_EXPORT std::unique_ptr<Config> loadConfig(
    const LoadOptions& options, const std::optional<std::string>& path = std::nullopt);

}  // namespace lantern
