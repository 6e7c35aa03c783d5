#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace lantern {

// Writes one JSON document. Members and elements are separated as they are added; strings
// are escaped, and bytes above 127 are written as \u00XX (one code point per byte), so that no
// byte of a configuration text is lost.
//
// Given a stream, the writer hands the document to it in pieces as it grows, so that a
// document of any size costs a piece of memory; without one it keeps the whole document.
class JsonWriter {
  public:
    enum class Layout : std::uint8_t {
        compact,   // no blank anywhere
        indented,  // one member or element a line, two spaces a level, ": " after a name
    };

    explicit JsonWriter(Layout layout = Layout::compact) : layout_(layout) {}
    explicit JsonWriter(std::FILE* out, Layout layout = Layout::compact)
        : out_(out), layout_(layout) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next member of the object being written.
    void key(std::string_view name);

    void string(std::string_view text);
    void number(std::int64_t value);
    void number(std::uint64_t value);
    void boolean(bool value);
    void null();

    // Hands what is left to the stream; false when any piece was not written whole.
    bool finish();
    // The document, when there is no stream.
    const std::string& document() const { return pending_; }

  private:
    void beforeValue();
    void afterValue();
    void close(char bracket);
    void newLine();
    void handOver();

    std::FILE* out_ = nullptr;
    Layout layout_;
    std::string pending_;
    bool needsComma_ = false;
    bool afterKey_ = false;
    bool failed_ = false;
    std::size_t depth_ = 0;
};

}  // namespace lantern
