#pragma once

#include <cstdint>

#include "platform/file_system.h"

namespace lantern::platform {

// A file read through another that gives no more than limit bytes: once more would come, it
// ends there, and exceeded() tells such an end from the file's own. For inputs that could go
// on for ever (standard input, a pipe).
class LimitedFile final : public File {
  public:
    LimitedFile(File& file, std::uint64_t limit) : file_(file), limit_(limit) {}

    bool exceeded() const { return exceeded_; }

    std::size_t read(char* buffer, std::size_t size) override;
    // Nothing at or past the limit.
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) override;
    // A line that would reach past the limit is not handed out at all.
    std::optional<std::string_view> readLine(std::size_t limit) override;
    bool write(std::string_view data) override { return file_.write(data); }
    bool flush() override { return file_.flush(); }
    bool sync() override { return file_.sync(); }
    bool seek(std::uint64_t offset) override;
    bool readFailed() const override { return file_.readFailed(); }
    bool close() override { return file_.close(); }

  private:
    // At most size, and one byte more than what is left, so that going past shows.
    std::size_t allowance(std::size_t size) const;
    // Counts count bytes read; false when they went past the limit.
    bool take(std::size_t count);

    File& file_;
    std::uint64_t limit_;
    std::uint64_t consumed_ = 0;
    bool exceeded_ = false;
};

}  // namespace lantern::platform
