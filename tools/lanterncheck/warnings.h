#pragma once

// What lanterncheck warns about: values that load but cannot be meant. Each warning is one line
// "lanterncheck: warning: ..." on the stream given; none of them makes the configuration faulty.

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "config/config.h"
#include "platform/file_system.h"

namespace lantern {

class Warnings {
  public:
    explicit Warnings(std::FILE* stream) : stream_(stream) {}

    // An address text of a statement: a part that is not all digits where digits belong, and a
    // number beyond the 16 bits that a packet carries.
    void checkAddressText(const std::string& file, int lineNumber, std::string_view keyword,
                          std::string_view text);
    // The loaded record: links without any password, areas that share a name.
    void checkRecord(const Config& config);
    // A configuration file that gives a password: once for each, when users beside its owner
    // and group can read it.
    void checkPasswordFile(platform::FileSystem& fileSystem, const std::string& file);

    int count() const { return count_; }

  private:
    void warn(const std::string& text);

    std::FILE* stream_;
    int count_ = 0;
    std::set<std::string> passwordFiles_;
};

}  // namespace lantern
