/*
 * Locates the main configuration file, has a ConfigReader fill a Config from it and turns the
 * outcome into a LoadStatus. Files, streams and texts in memory all end in readMainFile(), which
 * sets the reader up, runs it once and then judges its flags. loadConfiguration() and
 * loadConfigurationText() go through withMessagesKept(), which puts a memory stream in place of
 * the caller's and cuts the text into LoadMessage records. loadConfig() does without that and may
 * end the program.
 */
#include "config/load.h"

#include <cstdlib>
#include <new>

#include "config/carbons.h"
#include "config/message_log.h"
#include "config/reader.h"
#include "platform/buffer_file.h"
#include "platform/environment.h"
#include "platform/limited_file.h"
#include "platform/memory_stream.h"

namespace lantern {

namespace {

// File names are appended directly, so the closing backslash has to stay.
constexpr const char* defaultDirectory = "c:\\fido\\";

platform::FileSystem& fileSystemOf(const LoadOptions& options) {
    return options.fileSystem ? *options.fileSystem : platform::hostFileSystem();
}

// A directory, a pipe or a device at a candidate's name is passed over like a missing file.
bool opens(platform::FileSystem& fileSystem, const std::string& path) {
    // The file is closed again at once; readNamed() opens the path a second time, so a located
    // file can still end as notOpened.
    return fileSystem.open(path, platform::OpenMode::readRegular) != nullptr;
}

}  // namespace

std::vector<std::string> configFileCandidates(const char* variable, const char* fileName) {
    const std::optional<std::string> named = platform::environmentVariable(variable);
    std::vector<std::string> candidates;
    if (named) {
        candidates.push_back(*named);
    }
    candidates.push_back(std::string(defaultDirectory) + fileName);
    // Only a backslash separates directories here, so /srv/lantern.cfg adds no third candidate.
    // The cut keeps the last backslash: d:\net\lantern.cfg with fileName config gives
    // d:\net\config.
    if (named && named->find('\\') != std::string::npos) {
        candidates.push_back(named->substr(0, named->rfind('\\') + 1) + fileName);
    }
    return candidates;
}

std::optional<std::string> findConfigFile(const char* variable, const char* fileName,
                                          platform::FileSystem& fileSystem) {
    for (const std::string& candidate : configFileCandidates(variable, fileName)) {
        if (opens(fileSystem, candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

namespace {

// Reads the main file; limited, when given, is the file itself read up to the stream limit. log,
// when given, learns what each message is about.
LoadResult readMainFile(const std::string& name, platform::File& file, const LoadOptions& options,
                        const platform::LimitedFile* limited, MessageLog* log) {
    auto config = std::make_unique<Config>();
    // Entered before any include is read, so the main file comes first in configFiles.
    config->configFiles.push_back(name);
    platform::FileSystem& fileSystem = fileSystemOf(options);
    ConfigReader reader(options.messages, fileSystem);
    if (const std::optional<std::uint64_t> size = fileSystem.fileSize(name)) {
        reader.expectMainFileSize(*size);
    }
    // The handlers must be in place before readConfigFile(), which does all the reading.
    reader.onUnknownKeyword(options.onUnknownKeyword);
    reader.onPasswordStatement(options.onPasswordStatement);
    reader.rememberStatements(options.statementIndex);
    reader.onFaultyIncludedLine(options.onFaultyIncludedLine);
    reader.onAddressText(options.onAddressText);
    reader.recordOrigins(log);
    reader.readConfigFile(name, file, *config);
    if (log != nullptr) {
        log->about({}, 0);
    }
    // This shows only after reading. It is tested first so that an input cut at the limit is
    // reported as such, whether or not the part read had faults.
    if (limited != nullptr && limited->exceeded()) {
        std::fprintf(options.messages,
                     "Could not read %s: more than %llu bytes, the most read from standard "
                     "input or a pipe\n",
                     name.c_str(), static_cast<unsigned long long>(options.streamLimit));
        return {LoadStatus::unreadable, nullptr, {}};
    }
    // Part of a file is no configuration, whatever the part holds.
    if (reader.readFailed()) {
        return {LoadStatus::unreadable, nullptr, {}};
    }
    if (reader.errorFlag()) {
        std::fprintf(options.messages, "Please correct above error(s) first!\n");
        std::fflush(options.messages);
        // The record goes out as far as it was read; its carbon areas are not resolved, as that
        // happens only below.
        return {LoadStatus::faulty, std::move(config), {}};
    }
    resolveCarbonAreas(*config, options.messages);
    if (!config->msgBaseDir) {
        std::fprintf(options.messages, "Warning: No msgBaseDir specified in config file!\n");
    }
    return {LoadStatus::loaded, std::move(config), {}};
}

// A regular file ends where its size says; anything else is read up to the stream limit.
LoadResult readNamed(const std::string& path, const LoadOptions& options, MessageLog* log) {
    platform::FileSystem& fileSystem = fileSystemOf(options);
    std::unique_ptr<platform::File> file =
        fileSystem.open(path, options.mainFileMayBePipe ? platform::OpenMode::readRegularOrPipe
                                                        : platform::OpenMode::readRegular);
    if (!file) {
        // The log must learn path and reason before the message they belong to is written.
        if (log != nullptr) {
            log->about(path, 0, platform::lastErrorText());
        }
        std::fprintf(options.messages, "Could not find config-file!\n");
        // A default LoadResult already says notOpened and holds no record.
        return {};
    }
    if (fileSystem.fileKind(path) == platform::FileKind::regular) {
        return readMainFile(path, *file, options, nullptr, log);
    }
    platform::LimitedFile limited(*file, options.streamLimit);
    return readMainFile(path, limited, options, &limited, log);
}

// Runs read(options, log) with the messages kept, and returns its result with them; they go on
// to options.messages too.
template <class Read>
LoadResult withMessagesKept(const LoadOptions& options, Read read) {
    platform::MemoryStream kept;
    if (kept.stream() == nullptr) {
        throw std::bad_alloc();
    }
    // Only the stream changes in the copy; the caller's handlers, file system and limit stay in
    // force.
    LoadOptions keeping = options;
    keeping.messages = kept.stream();
    MessageLog log(kept.stream());
    LoadResult result = read(keeping, log);
    const std::string text = kept.text();
    result.messages = log.messages(text);
    // The messages are passed on in one piece after the load, so handlers called during it run
    // before any message appears here.
    if (options.messages != nullptr) {
        std::fwrite(text.data(), 1, text.size(), options.messages);
        std::fflush(options.messages);
    }
    return result;
}

}  // namespace

LoadResult readConfiguration(const std::string& path, const LoadOptions& options) {
    return readNamed(path, options, nullptr);
}

LoadResult readConfiguration(const std::string& name, platform::File& file,
                             const LoadOptions& options) {
    // The limit applies whatever kind of file this is, even a regular one.
    platform::LimitedFile limited(file, options.streamLimit);
    return readMainFile(name, limited, options, &limited, nullptr);
}

LoadResult loadConfiguration(const LoadOptions& options, const std::optional<std::string>& path) {
    return withMessagesKept(options, [&](const LoadOptions& keeping, MessageLog& log) {
        // A given path skips the search, so its failure to open gives notOpened, never notFound.
        const std::optional<std::string> located =
            path ? path : findConfigFile("LANTERN", "config", fileSystemOf(keeping));
        if (!located) {
            std::fputs(noConfigFileMessage, keeping.messages);
            return LoadResult{LoadStatus::notFound, nullptr, {}};
        }
        return readNamed(*located, keeping, &log);
    });
}

LoadResult loadConfigurationText(std::string_view text, const std::string& name,
                                 const LoadOptions& options) {
    return withMessagesKept(options, [&](const LoadOptions& keeping, MessageLog& log) {
        const std::unique_ptr<platform::File> file = platform::bufferFile(text);
        return readMainFile(name, *file, keeping, nullptr, &log);
    });
}

std::unique_ptr<Config> loadConfig(const LoadOptions& options,
                                   const std::optional<std::string>& path) {
    std::optional<std::string> located =
        path ? path : findConfigFile("LANTERN", "config", fileSystemOf(options));
    if (!located) {
        std::fputs(noConfigFileMessage, options.messages);
        // The message is flushed first so that it precedes whatever the handler prints; when the
        // handler returns, the program still ends.
        if (options.onNoConfigFile) {
            std::fflush(options.messages);
            options.onNoConfigFile(configFileCandidates("LANTERN", "config"));
        }
        std::exit(1);
    }
    LoadResult result = readConfiguration(*located, options);
    // Only faulty statements end the program here. After notOpened or unreadable the caller gets a
    // null record and must check for it.
    if (result.status == LoadStatus::faulty) {
        std::exit(1);
    }
    return std::move(result.config);
}

std::unique_ptr<Config> loadConfig() {
    return loadConfig(LoadOptions{});
}

void freeConfig(std::unique_ptr<Config> config) {
    config.reset();
}

}  // namespace lantern
