#pragma once

// What lanterncheck warns about: values that load but cannot be meant. Each warning is one line
// "lanterncheck: warning: ..." on the stream given; none of them makes the configuration faulty.

#include <cstdio>
#include <string>
#include <string_view>

#include "config/config.h"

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

    int count() const { return count_; }

  private:
    void warn(const std::string& text);

    std::FILE* stream_;
    int count_ = 0;
};

}  // namespace lantern
