#pragma once

#include <string>
#include <string_view>

namespace lantern::platform {

// A fresh directory under the system's temporary directory, for tests of the host's own file
// system; removed with everything in it at the end.
class TemporaryDirectory {
  public:
    // The directory's name starts with prefix; throws std::system_error where none can be made.
    explicit TemporaryDirectory(std::string_view prefix);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    // The directory, with a final '/'.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace lantern::platform
