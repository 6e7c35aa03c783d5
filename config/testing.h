#pragma once

// Loading configuration texts in tests, with the messages captured.

#include <memory>
#include <string>

#include "config/load.h"
#include "platform/memory_file_system.h"

namespace lantern::testing {

struct Loaded {
    LoadStatus status = LoadStatus::notOpened;
    std::unique_ptr<Config> config;
    std::string messages;
};

// A text for a record built by hand, kept for as long as the test program runs.
Text kept(std::string_view text);

// Loads text as the main configuration file "config" of fileSystem.
Loaded loadText(const std::string& text, platform::MemoryFileSystem& fileSystem);

// The same, in a file system that holds nothing else.
Loaded loadText(const std::string& text);

// Loads the configuration of config/every_statement_fixture.h in the file system it needs.
Loaded loadEveryStatement();

// The closing line of a load that found faulty statements.
inline constexpr const char* correctErrors = "Please correct above error(s) first!\n";

// What a load prints for one faulty statement on lineNumber: the statement's own messages, the
// dispatcher's summary line and the closing line.
std::string failedStatement(int code, int lineNumber, const std::string& line,
                            const std::string& messages = "");

// What a function wrote to a stream given to it.
template <class Write>
std::string captured(Write write);

}  // namespace lantern::testing

#include "platform/memory_stream.h"

namespace lantern::testing {

template <class Write>
std::string captured(Write write) {
    const platform::MemoryStream stream;
    write(stream.stream());
    return stream.text();
}

}  // namespace lantern::testing
