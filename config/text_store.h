#pragma once

// The texts of the configuration record: views of NUL-terminated texts that one store per
// record keeps.
//
// A hub's configuration holds hundreds of thousands of texts. Kept one after another in a few
// large blocks, they cost no allocation of their own, no room beside them and nothing to free
// one by one.

#include <compare>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../common/text.h"  // relative, like every installed header

namespace lantern {

// A text of the record, or no value: absent until its statement is read, which is not the
// same as an empty text. It reads like a std::optional<std::string> that cannot be changed in
// place. Its characters belong to a TextStore (or are a string literal) and end with a NUL.
class Text {
  public:
    constexpr Text() = default;
    constexpr Text(std::nullopt_t) {}
    // A literal lives as long as the program.
    template <std::size_t size>
    consteval Text(const char (&literal)[size]) : view_(literal, size - 1) {}

    constexpr bool has_value() const { return view_.data() != nullptr; }
    constexpr explicit operator bool() const { return has_value(); }

    // The text itself; only for a text that has a value.
    constexpr const std::string_view& operator*() const { return view_; }
    constexpr const std::string_view* operator->() const { return &view_; }
    const std::string_view& value() const {
        if (!has_value()) {
            throw std::bad_optional_access();
        }
        return view_;
    }
    std::string value_or(std::string_view fallback) const {
        return std::string(has_value() ? view_ : fallback);
    }

    // The NUL-terminated characters, or null for no value.
    constexpr const char* c_str() const { return view_.data(); }
    constexpr const char* data() const { return view_.data(); }
    constexpr std::size_t size() const { return view_.size(); }

    constexpr void reset() { view_ = {}; }

    // As std::optional compares: no value equals only no value.
    template <std::same_as<Text> Other>
    friend constexpr bool operator==(const Text& a, const Other& b) {
        return a.has_value() == b.has_value() && a.view_ == b.view_;
    }
    friend constexpr bool operator==(const Text& a, std::string_view b) {
        return a.has_value() && a.view_ == b;
    }
    friend constexpr bool operator==(const Text& a, std::nullopt_t) { return !a.has_value(); }

  private:
    friend class TextStore;
    constexpr explicit Text(std::string_view kept) : view_(kept) {}

    std::string_view view_;
};

// Keeps copies of texts, each with a NUL after it, for as long as the store lives. Moving the
// store keeps every text where it is.
class TextStore {
  public:
    TextStore() = default;
    TextStore(TextStore&&) = default;
    TextStore& operator=(TextStore&&) = default;

    // A copy of text that stays where it is.
    Text keep(std::string_view text) { return Text(std::string_view(copy(text), text.size())); }

    // The same with the letters A-Z in lower case.
    Text keepLowerCase(std::string_view text) {
        char* kept = copy(text);
        for (std::size_t i = 0; i < text.size(); ++i) {
            kept[i] = lowerAscii(kept[i]);
        }
        return Text(std::string_view(kept, text.size()));
    }

  private:
    static constexpr std::size_t blockSize = 64 * 1024;

    char* copy(std::string_view text) {
        char* kept = room(text.size() + 1);
        text.copy(kept, text.size());
        kept[text.size()] = '\0';
        return kept;
    }

    char* room(std::size_t size) {
        if (size > blockSize / 4) {
            // A long text gets a block of its own, so that the current one is not left part used.
            return blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(size)).get();
        }
        if (size > left_) {
            blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(blockSize));
            free_ = blocks_.back().get();
            left_ = blockSize;
        }
        char* start = free_;
        free_ += size;
        left_ -= size;
        return start;
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;  // the unused end of the current block
    std::size_t left_ = 0;
};

}  // namespace lantern
