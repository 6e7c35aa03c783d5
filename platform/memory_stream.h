#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace lantern::platform {

// A stream whose output is kept in memory, for messages that a caller reads as text.
class MemoryStream {
  public:
    MemoryStream();

    // Null when the stream could not be made.
    std::FILE* stream() const { return stream_.get(); }

    // Everything written so far.
    std::string text() const;

  private:
    struct Buffer {
        char* data = nullptr;
        std::size_t size = 0;
        ~Buffer();
    };
    struct CloseStream {
        void operator()(std::FILE* stream) const;
    };

    Buffer buffer_;  // released after the stream that writes into it is closed
    std::unique_ptr<std::FILE, CloseStream> stream_;
};

}  // namespace lantern::platform
