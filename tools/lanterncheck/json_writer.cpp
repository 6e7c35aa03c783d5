/*
 * Builds JSON text in a string buffer and works out commas, line breaks and escapes from two flags
 * and a depth count. A scalar value runs beforeValue(), appends its own text and ends with
 * afterValue(), which marks a comma as due and hands the buffer to the stream once it holds 64
 * KiB. An opening bracket skips afterValue(); close() runs it for the finished object or array.
 * Calls are not checked for order, so the caller must match each begin with its end and give a key
 * before each member.
 */
#include "tools/lanterncheck/json_writer.h"

#include <cstdio>

namespace lantern {

namespace {

// Large enough that handing a piece over costs little, small enough not to matter in memory.
constexpr std::size_t pieceSize = 64 * 1024;

}  // namespace

void JsonWriter::beforeValue() {
    // The comma and line break went in before the key, so the value that follows it needs neither.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (needsComma_) {
        pending_.push_back(',');
    }
    if (layout_ == Layout::indented && depth_ > 0) {
        newLine();
    }
}

void JsonWriter::newLine() {
    pending_.push_back('\n');
    pending_.append(2 * depth_, ' ');
}

void JsonWriter::beginObject() {
    beforeValue();
    pending_.push_back('{');
    needsComma_ = false;
    ++depth_;
}

void JsonWriter::endObject() {
    close('}');
}

void JsonWriter::beginArray() {
    beforeValue();
    pending_.push_back('[');
    needsComma_ = false;
    ++depth_;
}

void JsonWriter::endArray() {
    close(']');
}

// An empty object or array closes on its own line's bracket; a filled one on a line of its own.
void JsonWriter::close(char bracket) {
    // The opening bracket clears needsComma_ and any value inside sets it, so at this point it
    // tells whether this level holds anything.
    const bool filled = needsComma_;
    --depth_;
    if (layout_ == Layout::indented && filled) {
        newLine();
    }
    pending_.push_back(bracket);
    afterValue();
}

void JsonWriter::key(std::string_view name) {
    // string() leaves needsComma_ set, but afterKey_ makes the next beforeValue() return before it
    // looks at that flag.
    string(name);
    pending_ += layout_ == Layout::indented ? ": " : ":";
    afterKey_ = true;
}

void JsonWriter::string(std::string_view text) {
    beforeValue();
    pending_.push_back('"');
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                pending_ += "\\\"";
                break;
            case '\\':
                pending_ += "\\\\";
                break;
            case '\n':
                pending_ += "\\n";
                break;
            case '\r':
                pending_ += "\\r";
                break;
            case '\t':
                pending_ += "\\t";
                break;
            default:
                if (byte < 0x20 || byte > 0x7E) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
                    pending_ += escaped;
                } else {
                    pending_.push_back(c);
                }
        }
    }
    pending_.push_back('"');
    afterValue();
}

void JsonWriter::number(std::int64_t value) {
    beforeValue();
    pending_ += std::to_string(value);
    afterValue();
}

void JsonWriter::number(std::uint64_t value) {
    beforeValue();
    pending_ += std::to_string(value);
    afterValue();
}

void JsonWriter::boolean(bool value) {
    beforeValue();
    pending_ += value ? "true" : "false";
    afterValue();
}

void JsonWriter::null() {
    beforeValue();
    pending_ += "null";
    afterValue();
}

void JsonWriter::afterValue() {
    needsComma_ = true;
    if (pending_.size() >= pieceSize) {
        handOver();
    }
}

void JsonWriter::handOver() {
    if (out_ != nullptr && !pending_.empty()) {
        // The write stands first in the condition, so later pieces are still attempted after a
        // failure, while failed_ once set stays set.
        failed_ =
            std::fwrite(pending_.data(), 1, pending_.size(), out_) != pending_.size() || failed_;
        pending_.clear();
    }
}

bool JsonWriter::finish() {
    handOver();
    return !failed_;
}

}  // namespace lantern
