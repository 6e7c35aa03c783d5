#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lantern {

// Builds one JSON document. Members and elements are separated as they are added; strings
// are escaped, and bytes above 127 are written as \u00XX (one code point per byte), so that no
// byte of a configuration text is lost.
class JsonWriter {
  public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next member of the object being written.
    void key(std::string_view name);

    void string(std::string_view text);
    void text(const std::optional<std::string>& text);  // null when absent
    void number(std::int64_t value);
    void number(std::uint64_t value);
    void null();

    const std::string& document() const { return out_; }

  private:
    void beforeValue();

    std::string out_;
    bool needsComma_ = false;
};

}  // namespace lantern
