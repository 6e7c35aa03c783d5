#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "config/load.h"

namespace lantern {

// Tells the messages that a load writes to one stream apart: what each is about. The reader
// says, before it writes, which file and line its next messages concern; the text written is
// then cut into one message a line.
class MessageLog {
  public:
    explicit MessageLog(std::FILE* stream) : stream_(stream) {}

    // What is written from now on is about line of file (line 0: the file as a whole; no file:
    // the load as a whole), with the system's reason for a file that failed.
    void about(std::string_view file, int line, std::string_view reason = {});

    // The messages in text, which is what the stream received.
    std::vector<LoadMessage> messages(std::string_view text) const;

  private:
    struct Mark {
        long offset = 0;
        std::string file;
        int line = 0;
        std::string reason;
    };

    std::FILE* stream_;
    std::vector<Mark> marks_;
};

}  // namespace lantern
