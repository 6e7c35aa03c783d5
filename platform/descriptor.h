#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace lantern::platform {

// An open descriptor of the platform layer's own calls, closed when it goes unless it was
// handed on; the close keeps errno, so that a failure before it can still be reported.
class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (valid()) {
            const int error = errno;
            ::close(descriptor_);
            errno = error;
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    int release() { return std::exchange(descriptor_, -1); }

  private:
    int descriptor_;
};

}  // namespace lantern::platform
