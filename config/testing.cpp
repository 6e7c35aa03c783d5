/*
 * Helpers for tests that load configuration texts from an in-memory file system; the loading
 * functions all end in the two-argument loadText, which returns status, record and messages
 * together.
 */
#include "config/testing.h"

#include "config/every_statement_fixture.h"

namespace lantern::testing {

Text kept(std::string_view text) {
    // Static, so that the views outlive the test that asked for them.
    static TextStore texts;
    return texts.keep(text);
}

Loaded loadText(const std::string& text, platform::MemoryFileSystem& fileSystem) {
    // Replaces an earlier "config" but leaves the other entries, so a caller can put included
    // files in place first.
    fileSystem.files["config"] = text;
    Loaded loaded;
    loaded.messages = captured([&](std::FILE* messages) {
        LoadOptions options;
        options.messages = messages;
        options.fileSystem = &fileSystem;
        LoadResult result = readConfiguration("config", options);
        loaded.status = result.status;
        // The record is moved out because result ends with the lambda, and captured returns just
        // the messages.
        loaded.config = std::move(result.config);
    });
    return loaded;
}

std::string failedStatement(int code, int lineNumber, const std::string& line,
                            const std::string& messages) {
    return messages + "Error " + std::to_string(code) + " (line " + std::to_string(lineNumber) +
           "): " + line + "\n" + correctErrors;
}

Loaded loadText(const std::string& text) {
    platform::MemoryFileSystem fileSystem;
    return loadText(text, fileSystem);
}

Loaded loadEveryStatement() {
    platform::MemoryFileSystem fileSystem;
    fileSystem.directories.insert("c:\\fido\\in");
    fileSystem.directories.insert("c:\\fido\\in\\");
    fileSystem.files["c:\\fido\\tab.chs"] = "";
    fileSystem.files["c:\\fido\\carbons.cfg"] = includedStatements;
    return loadText(everyStatement, fileSystem);
}

}  // namespace lantern::testing
