/*
 * Passes sequential reads on to another file and counts them against a limit: allowance() sizes
 * each request and take() books what came back. Once the count passes the limit, read() and
 * readLine() give nothing until seek() sets a new position. readAt() neither uses nor changes the
 * count.
 */
#include "platform/limited_file.h"

namespace lantern::platform {

std::size_t LimitedFile::read(char* buffer, std::size_t size) {
    if (exceeded_) {
        return 0;
    }
    const std::size_t count = file_.read(buffer, allowance(size));
    return take(count) ? count : 0;
}

std::size_t LimitedFile::readAt(std::uint64_t offset, char* buffer, std::size_t size) {
    if (offset >= limit_) {
        return 0;
    }
    const std::uint64_t left = limit_ - offset;
    return file_.readAt(offset, buffer, left >= size ? size : static_cast<std::size_t>(left));
}

std::optional<std::string_view> LimitedFile::readLine(std::size_t limit) {
    if (exceeded_) {
        return std::nullopt;
    }
    const std::optional<std::string_view> line = file_.readLine(allowance(limit));
    if (line && !take(line->size())) {
        return std::nullopt;
    }
    return line;
}

bool LimitedFile::seek(std::uint64_t offset) {
    consumed_ = offset;
    exceeded_ = false;
    return file_.seek(offset);
}

std::size_t LimitedFile::allowance(std::size_t size) const {
    const std::uint64_t left = limit_ - consumed_;
    // With limit 6 and 4 consumed, left is 2, so a request for 4 becomes 3; a third byte arriving
    // proves that the file goes on.
    return left >= size ? size : static_cast<std::size_t>(left + 1);
}

bool LimitedFile::take(std::size_t count) {
    consumed_ += count;
    exceeded_ = consumed_ > limit_;
    return !exceeded_;
}

}  // namespace lantern::platform
