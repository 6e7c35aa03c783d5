#include "config/reader.h"

#include <utility>

#include "common/text.h"
#include "config/keywords.h"
#include "config/line.h"

namespace lantern {

void ConfigReader::readConfigFile(const std::string& name, platform::File& file, Config& config) {
    const int includingLineNumber = lineNumber_;
    std::string includingFile = std::exchange(currentFile_, name);
    lineNumber_ = 1;
    while (const std::optional<std::string_view> read = readConfigLine(file)) {
        const std::string_view line = stripComment(trimConfigLine(*read));
        // Only a line that begins with '~' can change through the home directory.
        if (!line.empty() && line.front() == '~') {
            std::string expanded(line);
            expandHomeDir(expanded);
            processConfigLine(expanded, config);
        } else if (!line.empty()) {
            processConfigLine(line, config);
        }
        ++lineNumber_;
    }
    lineNumber_ = includingLineNumber;
    currentFile_ = std::move(includingFile);
}

int ConfigReader::processConfigLine(std::string_view line, Config& config) {
    Scanner scanner(line);
    const std::optional<std::string_view> keyword = scanner.nextWord();
    if (!keyword) {
        return 0;
    }
    currentKeyword_.assign(*keyword);
    const Keyword* entry = findKeyword(*keyword);
    if (entry == nullptr) {
        std::fprintf(messages_, "Unrecognized line(%d): %s\n", lineNumber_,
                     std::string(line).c_str());
        if (unknownKeyword_) {
            unknownKeyword_(currentFile_, lineNumber_, *keyword);
        }
        return 0;
    }
    Statement statement(*this, config, scanner);
    const int code = entry->handler(statement);
    if (code != 0) {
        reportFailure(code, line, entry->secret);
        errorFlag_ = true;
    }
    return code;
}

// A password statement's summary shows the keyword and a mask, never the password.
void ConfigReader::reportFailure(int code, std::string_view line, bool secret) const {
    const std::string shown = secret ? currentKeyword_ + " ********" : std::string(line);
    std::fprintf(messages_, "Error %d (line %d): %s\n", code, lineNumber_, shown.c_str());
}

}  // namespace lantern
