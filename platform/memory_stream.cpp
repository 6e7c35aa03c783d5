/*
 * Collects what is written to a C stream in a growing memory buffer and hands it out as a string.
 */
#include "platform/memory_stream.h"

#include <cstdlib>

namespace lantern::platform {

MemoryStream::Buffer::~Buffer() {
    // open_memstream allocates with malloc and leaves the release to its caller.
    std::free(data);
}

void MemoryStream::CloseStream::operator()(std::FILE* stream) const {
    std::fclose(stream);
}

MemoryStream::MemoryStream() : stream_(open_memstream(&buffer_.data, &buffer_.size)) {}

std::string MemoryStream::text() const {
    // The flush must come first: only a flush or close brings data and size up to date.
    if (!stream_ || std::fflush(stream_.get()) != 0 || buffer_.data == nullptr) {
        return {};
    }
    return std::string(buffer_.data, buffer_.size);
}

}  // namespace lantern::platform
