/*
 * Drives the reading of configuration files: each line is read, trimmed, stripped of its comment
 * and handed to the handler of its keyword. An include handler can come back into the file loop,
 * so what belongs to one file is saved on entry and restored on exit, while the error and
 * read-failure flags hold for the whole load. Before a line is handled, the message log is told
 * which line is current, so that messages get the right origin.
 */
#include "config/reader.h"

#include <utility>

#include "common/text.h"
#include "config/keywords.h"
#include "config/line.h"

namespace lantern {

namespace {

// Enough of a keyword to tell it; no keyword of the table is longer.
constexpr std::size_t shownKeywordLength = 80;

}  // namespace

void ConfigReader::readConfigFile(const std::string& name, platform::File& file, Config& config) {
    const int includingLineNumber = lineNumber_;
    std::string includingFile = std::exchange(currentFile_, name);
    lineNumber_ = 1;
    ++fileDepth_;
    // Taken before the name is added, so it is the index the name is about to get.
    const auto fileNumber =
        static_cast<std::uint32_t>(statementIndex_ ? statementIndex_->files.size() : 0);
    if (statementIndex_) {
        statementIndex_->files.push_back(name);
    }
    std::uint64_t offset = 0;
    // A read failure in an included file sets the same flag, so this loop in the including file
    // stops too.
    while (!readFailed_) {
        const std::optional<ConfigLine> read = readConfigLine(file);
        if (!read) {
            break;
        }
        aboutCurrentLine();
        // Keeps the offset where this line begins while offset moves on to the next. If the first
        // line takes 12 bytes, lineOffset is 0 and offset becomes 12.
        const std::uint64_t lineOffset = std::exchange(offset, offset + read->bytes);
        if (read->tooLong) {
            reportTooLongLine(read->text);
            // The skipped bytes count as well; otherwise the offsets of all later statements in
            // the file would be too small.
            offset += skipRestOfLine(file);
            ++lineNumber_;
            continue;
        }
        const std::string_view line = stripComment(trimConfigLine(read->text));
        if (statementIndex_ && !line.empty()) {
            // The size is that of the text as read, before trimming and comment removal, so that
            // it fits lineOffset.
            statementIndex_->statements.push_back({fileNumber,
                                                   static_cast<std::uint32_t>(lineNumber_),
                                                   lineOffset, read->text.size()});
        }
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
    // The first test keeps a failure already reported for an included file from being reported
    // again here for each file around it.
    if (!readFailed_ && file.readFailed()) {
        // The error text is fetched before anything else is called, since later calls could
        // replace the system's last error.
        const std::string reason = platform::lastErrorText();
        if (log_ != nullptr) {
            log_->about(name, 0, reason);
        }
        std::fprintf(messages_, "Could not read %s: %s\n", name.c_str(), reason.c_str());
        readFailed_ = true;
    }
    --fileDepth_;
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
    // An unknown keyword is reported and passed to its handler, but it returns 0 and leaves the
    // error flag alone.
    if (entry == nullptr) {
        std::fprintf(messages_, "Unrecognized line(%d): %s\n", lineNumber_,
                     std::string(line).c_str());
        if (unknownKeyword_) {
            unknownKeyword_(currentFile_, lineNumber_, *keyword);
        }
        return 0;
    }
    if (entry->secret && passwordStatement_) {
        passwordStatement_(currentFile_);
    }
    Statement statement(*this, config, scanner);
    const int code = entry->handler(statement);
    // An include has read other files meanwhile.
    aboutCurrentLine();
    if (code != 0) {
        reportFailure(code, line, entry->secret);
        errorFlag_ = true;
        noteFaultyLine();
    }
    return code;
}

// The line itself is not kept; its summary names the keyword it begins with.
void ConfigReader::reportTooLongLine(std::string_view beginning) {
    std::fprintf(messages_, "Line %d: Line longer than %zu bytes!\n", lineNumber_, maxLineLength);
    const std::string keyword(
        Scanner(trimConfigLine(beginning)).nextWord().value_or("").substr(0, shownKeywordLength));
    std::fprintf(messages_, "Error 1 (line %d): %s ...\n", lineNumber_, keyword.c_str());
    errorFlag_ = true;
    noteFaultyLine();
}

void ConfigReader::noteFaultyLine() const {
    // At depth 0 the line belongs to the main file, and the handler is not called.
    if (faultyIncludedLine_ && includeDepth() > 0) {
        faultyIncludedLine_(currentFile_, lineNumber_);
    }
}

// A password statement's summary shows the keyword and a mask, never the password.
void ConfigReader::reportFailure(int code, std::string_view line, bool secret) const {
    const std::string shown = secret ? currentKeyword_ + " ********" : std::string(line);
    std::fprintf(messages_, "Error %d (line %d): %s\n", code, lineNumber_, shown.c_str());
}

}  // namespace lantern
