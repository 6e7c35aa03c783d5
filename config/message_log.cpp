/*
 * Links each line of a load's output to the configuration line that caused it, by position in the
 * stream. Marks are stored with the stream offset at which they were set, so they lie in ascending
 * order as long as the stream only grows. Splitting the text later walks lines and marks side by
 * side.
 */
#include "config/message_log.h"

namespace lantern {

void MessageLog::about(std::string_view file, int line, std::string_view reason) {
    // A stream that cannot tell its position gets no marks; its messages then keep the default
    // origin.
    const long offset = std::ftell(stream_);
    if (offset < 0) {
        return;
    }
    // Only the last mark before a message counts: a line that wrote nothing leaves no mark.
    if (marks_.empty() || marks_.back().offset != offset) {
        marks_.emplace_back();
    }
    Mark& mark = marks_.back();
    mark.offset = offset;
    mark.file.assign(file);
    mark.line = line;
    mark.reason.assign(reason);
}

std::vector<LoadMessage> MessageLog::messages(std::string_view text) const {
    std::vector<LoadMessage> messages;
    std::size_t mark = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Moves past the marks set at or before this line. With marks at 0 and 20, lines starting
        // at 0 and 12 take the first and a line starting at 20 the second.
        while (mark < marks_.size() && static_cast<std::size_t>(marks_[mark].offset) <= start) {
            ++mark;
        }
        LoadMessage message;
        if (mark > 0) {
            const Mark& about = marks_[mark - 1];
            message.file = about.file;
            message.line = about.line;
            message.reason = about.reason;
        }
        message.text.assign(text.substr(start, end - start));
        messages.push_back(std::move(message));
        // Text that ends in a newline yields no empty last message.
        start = end + 1;
    }
    return messages;
}

}  // namespace lantern
