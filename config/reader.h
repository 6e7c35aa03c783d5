#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "config/load.h"
#include "config/load_lookups.h"
#include "config/message_log.h"
#include "config/scanner.h"
#include "config/statement_index.h"
#include "platform/file_system.h"

namespace lantern {

// What one load needs besides the record: where its messages go, the file system it reads,
// the line number, the error flag and the keyword of the line being processed. One load at a
// time uses one reader.
class ConfigReader {
  public:
    ConfigReader(std::FILE* messages, platform::FileSystem& fileSystem)
        : messages_(messages), fileSystem_(fileSystem) {}

    // Reads every line of an opened file into config. Line numbers count from 1 within it; the
    // count of the file being read before resumes afterwards. A read that fails is reported
    // and ends the reading of every file of the load.
    void readConfigFile(const std::string& name, platform::File& file, Config& config);

    // Dispatches one cleaned line and reports a failure; returns the handler's code.
    int processConfigLine(std::string_view line, Config& config);

    void onUnknownKeyword(UnknownKeywordHandler handler) { unknownKeyword_ = std::move(handler); }
    // Tells log, before each message, which file and line it is about; none when null.
    void recordOrigins(MessageLog* log) { log_ = log; }
    void onPasswordStatement(std::function<void(const std::string& file)> handler) {
        passwordStatement_ = std::move(handler);
    }
    // Records every statement read from now on into index, when it is not null.
    void rememberStatements(StatementIndex* index) { statementIndex_ = index; }
    void onFaultyIncludedLine(FaultyLineHandler handler) {
        faultyIncludedLine_ = std::move(handler);
    }
    void onAddressText(AddressTextHandler handler) { addressText_ = std::move(handler); }
    // Hands an address text of the current line to the handler of onAddressText().
    void noteAddressText(std::string_view text) const {
        if (addressText_) {
            addressText_(currentFile_, lineNumber_, currentKeyword_, text);
        }
    }

    std::FILE* messages() const { return messages_; }
    platform::FileSystem& fileSystem() const { return fileSystem_; }
    int lineNumber() const { return lineNumber_; }
    bool errorFlag() const { return errorFlag_; }
    const std::string& currentKeyword() const { return currentKeyword_; }
    // True once a file of the load could not be read to its end.
    bool readFailed() const { return readFailed_; }
    // How many includes deep the file being read lies; the main file lies at 0.
    int includeDepth() const { return fileDepth_ - 1; }

    // The list that every area line builds its links in before the area takes an exact copy:
    // a hub's lists of dozens of links would otherwise grow step by step, each of them.
    std::vector<AreaLink>& areaLinkList() { return areaLinkList_; }

    LoadLookups& lookups() { return lookups_; }

    // The size of the main file, from which the largest tables are given room.
    void expectMainFileSize(std::uint64_t size) { mainFileSize_ = size; }
    // Gives a table room, when its first entry comes, for what the main file is likely to hold
    // at entryLength bytes an entry, so that a hub's tables are not copied over and over as they
    // grow (each copy touches fresh memory). The room is only reserved: what no entry fills
    // costs no memory, and a table that outgrows it grows as before. A configuration without
    // such entries reserves nothing.
    template <class Entry>
    void makeRoom(std::vector<Entry>& table, std::uint64_t entryLength) const {
        if (table.capacity() == 0) {
            table.reserve(static_cast<std::size_t>(mainFileSize_ / entryLength));
        }
    }

  private:
    // What the messages written from now on are about: the line being read.
    void aboutCurrentLine() const {
        if (log_ != nullptr) {
            log_->about(currentFile_, lineNumber_);
        }
    }
    void reportFailure(int code, std::string_view line, bool secret) const;
    void reportTooLongLine(std::string_view beginning);
    void noteFaultyLine() const;

    std::FILE* messages_;
    platform::FileSystem& fileSystem_;
    MessageLog* log_ = nullptr;
    UnknownKeywordHandler unknownKeyword_;
    std::function<void(const std::string& file)> passwordStatement_;
    FaultyLineHandler faultyIncludedLine_;
    AddressTextHandler addressText_;
    int lineNumber_ = 0;
    bool errorFlag_ = false;
    std::string currentKeyword_;
    std::string currentFile_;
    std::vector<AreaLink> areaLinkList_;
    bool readFailed_ = false;
    int fileDepth_ = 0;
    LoadLookups lookups_;
    std::uint64_t mainFileSize_ = 0;
    StatementIndex* statementIndex_ = nullptr;
};

// One statement being handled: the line's scanner, positioned after the keyword, with the
// record and the reader.
class Statement {
  public:
    Statement(ConfigReader& reader, Config& record, Scanner& scanner)
        : config(record), reader_(reader), scanner_(scanner) {}

    Config& config;

    std::optional<std::string_view> nextWord(std::string_view delimiters = blankAndTab) {
        return scanner_.nextWord(delimiters);
    }
    std::optional<std::string_view> restOfLine() { return scanner_.restOfLine(); }
    std::string_view restFromNextWord() { return scanner_.restFromNextWord(); }
    void takeWord(std::size_t length) { scanner_.takeWord(length); }

    ConfigReader& reader() const { return reader_; }
    void noteAddressText(std::string_view text) const { reader_.noteAddressText(text); }
    std::FILE* messages() const { return reader_.messages(); }
    int lineNumber() const { return reader_.lineNumber(); }
    // The keyword as written, for the messages that name it.
    const char* keyword() const { return reader_.currentKeyword().c_str(); }

  private:
    ConfigReader& reader_;
    Scanner& scanner_;
};

}  // namespace lantern
