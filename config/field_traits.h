#pragma once

// What each kind of described member means to every reader of a record, in one entry per
// kind: the member types it holds, how "no value" is recognised, how the JSON dump writes a
// value, its JSON Schema, and what the C interface reads from it. The dump, the schema, the C
// interface and the checks walk the field descriptions (config/fields.h) through these entries
// instead of deciding by themselves what a member means.
//
//   FieldTraits<kind>::Holds              the member types of that kind
//   FieldTraits<kind>::absent(value)      true for "no value"; false for a kind that always has one
//   FieldTraits<kind>::writeJson(out, v)  writes a present value; out is the walker (see below)
//   FieldTraits<kind>::writeSchema<T>(o)  writes the schema of a value of member type T
//   FieldTraits<kind>::forC(field, v)     the value as the C interface hands it out
//   FieldTraits<kind>::target(field, v)   where a present reference leads (references only)
//   FieldTraits<kind>::forEachRecord(v, f)  f(r) for every record held (records, tables only)
//
// A walker passed as out has `json` (a JsonWriter) and, as its work asks, `showSecrets` and
// record(r) for the dump's nested records, or recordReference<R>(), definition(name) and
// tableBounds() for what a schema refers to.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "config.h"  // relative, like every installed header

namespace lantern {

enum class FieldKind : std::uint8_t {
    text,       // a text (or a single group character)
    secret,     // a password: a text that is not shown unless asked for
    path,       // a text naming a directory or a file
    number,     // an integer
    flag,       // an integer that is 0 (off) or not
    triState,   // a TriState: on, off or not given
    reference,  // a position in another table of Config, or none
    address,    // a NetAddress
    bytes,      // a std::vector<std::uint8_t>
    record,     // a nested described record
    table,      // a std::vector of texts, addresses or described records
};
inline constexpr std::size_t fieldKindCount = static_cast<std::size_t>(FieldKind::table) + 1;

template <class... T>
struct TypeList {};

// A table of Config that a reference points into: a table of records, or the one bad area.
using ReferencedTable =
    std::variant<std::monostate, std::vector<NetAddress> Config::*, std::vector<Link> Config::*,
                 std::vector<Packer> Config::*, std::vector<Area> Config::*, Area Config::*>;

// Where a present reference leads.
struct ReferencedPosition {
    ReferencedTable table;
    std::size_t position = 0;
};

// The name of a table of Config, as its description gives it (config/fields.h).
constexpr std::string_view tableName(const ReferencedTable& table);

// The tables a carbon rule's area points into, by AreaRef::Table.
inline constexpr std::array<ReferencedTable, 4> areaTables{&Config::echoAreas, &Config::localAreas,
                                                           &Config::netMailAreas, &Config::badArea};

// The NUL-terminated text of every single character, so that a group character reads as a
// text without a copy of its own.
inline constexpr auto characterTexts = [] {
    std::array<std::array<char, 2>, 256> texts{};
    for (std::size_t c = 0; c < texts.size(); ++c) {
        texts[c][0] = static_cast<char>(c);
    }
    return texts;
}();

inline const char* characterText(char c) {
    return characterTexts[static_cast<unsigned char>(c)].data();
}

template <FieldKind kind>
struct FieldTraits;

// What the three kinds of text share: absent when no statement gave them.
struct TextTraits {
    static constexpr bool absent(const Text& value) { return !value; }
    static constexpr bool absent(const std::optional<std::string>& value) { return !value; }
    static constexpr std::string_view textOf(const Text& value) { return *value; }
    static std::string_view textOf(const std::optional<std::string>& value) { return *value; }
    static const char* forC(const auto&, const Text& value) { return value.c_str(); }
    static const char* forC(const auto&, const std::optional<std::string>& value) {
        return value ? value->c_str() : nullptr;
    }
    template <class Out>
    static void writeJson(Out& out, const auto& value) {
        out.json.string(textOf(value));
    }
    template <class T, class Out>
    static void writeSchema(Out& out) {
        out.definition("text");
    }
};

// What numbers and flags share: always a value, an integer in JSON and in C.
struct IntegerTraits {
    static constexpr bool absent(const auto&) { return false; }
    template <class Out, class Integer>
    static void writeJson(Out& out, Integer value) {
        if constexpr (std::is_signed_v<Integer>) {
            out.json.number(std::int64_t{value});
        } else {
            out.json.number(std::uint64_t{value});
        }
    }
    template <class T, class Out>
    static void writeSchema(Out& out) {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            out.definition("int32");
        } else if constexpr (std::is_same_v<T, std::uint32_t>) {
            out.definition("uint32");
        } else {
            static_assert(std::is_same_v<T, std::uint8_t>, "an integer the schema does not name");
            out.definition("uint8");
        }
    }
    static std::int64_t forC(const auto&, auto value) { return static_cast<std::int64_t>(value); }
};

template <>
struct FieldTraits<FieldKind::text> : TextTraits {
    using Holds = TypeList<Text, std::optional<std::string>, char>;
    using TextTraits::absent;
    using TextTraits::forC;
    using TextTraits::textOf;
    // 0 is no group character: the area was never defined.
    static constexpr bool absent(char group) { return group == '\0'; }
    static std::string_view textOf(const char& group) { return {&group, 1}; }
    static const char* forC(const auto&, char group) {
        return group != '\0' ? characterText(group) : nullptr;
    }
    template <class Out>
    static void writeJson(Out& out, const auto& value) {
        out.json.string(textOf(value));
    }
    template <class T, class Out>
    static void writeSchema(Out& out) {
        out.definition(std::is_same_v<T, char> ? "group" : "text");
    }
};

template <>
struct FieldTraits<FieldKind::secret> : TextTraits {
    using Holds = TypeList<Text>;
    template <class Out>
    static void writeJson(Out& out, const Text& value) {
        out.json.string(out.showSecrets ? *value : std::string_view("********"));
    }
    template <class T, class Out>
    static void writeSchema(Out& out) {
        out.definition("secret");
    }
};

template <>
struct FieldTraits<FieldKind::path> : TextTraits {
    using Holds = TypeList<Text>;
};

template <>
struct FieldTraits<FieldKind::number> : IntegerTraits {
    using Holds = TypeList<std::int32_t, std::uint32_t, std::uint8_t>;
};

template <>
struct FieldTraits<FieldKind::flag> : IntegerTraits {
    using Holds = TypeList<std::uint8_t, std::uint32_t>;
};

template <>
struct FieldTraits<FieldKind::triState> {
    using Holds = TypeList<TriState>;
    static constexpr bool absent(TriState) { return false; }
    template <class Out>
    static void writeJson(Out& out, TriState value) {
        out.json.string(value == TriState::on ? "on" : value == TriState::off ? "off" : "unset");
    }
    template <class T, class Out>
    static void writeSchema(Out& out) {
        out.definition("triState");
    }
    static TriState forC(const auto&, TriState value) { return value; }
};

template <>
struct FieldTraits<FieldKind::reference> {
    using Holds = TypeList<Index, LinkIndex, std::optional<AreaRef>>;
    static constexpr bool absent(const auto& value) { return !value; }

    // A position in the table the field names; a carbon rule's area names its own table.
    template <class Field>
    static ReferencedPosition target(const Field& field, Index position) {
        return {field.refersTo, *position};
    }
    template <class Field>
    static ReferencedPosition target(const Field&, const std::optional<AreaRef>& area) {
        const bool single = area->table == AreaRef::Table::badArea;
        return {areaTables[static_cast<std::size_t>(area->table)], single ? 0 : area->index};
    }
    static ReferencedPosition forC(const auto& field, const auto& value) {
        return target(field, value);
    }

    // An index as a number; a carbon rule's area as "badArea" or "echoAreas[3]" and the like.
    template <class Out>
    static void writeJson(Out& out, Index position) {
        out.json.number(std::uint64_t{*position});
    }
    template <class Out>
    static void writeJson(Out& out, const std::optional<AreaRef>& area) {
        const std::string name(tableName(areaTables[static_cast<std::size_t>(area->table)]));
        if (area->table == AreaRef::Table::badArea) {
            out.json.string(name);
        } else {
            out.json.string(name + "[" + std::to_string(area->index) + "]");
        }
    }

    template <class T, class Out>
    static void writeSchema(Out& out) {
        if constexpr (std::is_same_v<T, std::optional<AreaRef>>) {
            writeAreaSchema(out.json);
        } else {
            out.definition("index");
        }
    }
    template <class Json>
    static void writeAreaSchema(Json& json) {
        const std::string single(tableName(areaTables.back()));
        std::string tables;
        for (std::size_t i = 0; i + 1 < areaTables.size(); ++i) {
            tables += (i == 0 ? "" : "|") + std::string(tableName(areaTables[i]));
        }
        json.beginObject();
        json.key("description");
        json.string("The target area after resolution: \"" + single +
                    "\", or a table and an index.");
        json.key("oneOf");
        json.beginArray();
        json.beginObject();
        json.key("type");
        json.string("null");
        json.endObject();
        json.beginObject();
        json.key("const");
        json.string(single);
        json.endObject();
        json.beginObject();
        json.key("type");
        json.string("string");
        json.key("pattern");
        json.string("^(" + tables + R"()\[[0-9]+\]$)");
        json.endObject();
        json.endArray();
        json.endObject();
    }
};

template <>
struct FieldTraits<FieldKind::address> {
    using Holds = TypeList<NetAddress>;
    static constexpr bool absent(const NetAddress&) { return false; }
    template <class Out>
    static void writeJson(Out& out, const NetAddress& address) {
        out.record(address);
    }
    template <class T, class Out>
    static void writeSchema(Out& out) {
        out.template recordReference<T>();
    }
    static std::reference_wrapper<const NetAddress> forC(const auto&, const NetAddress& address) {
        return address;
    }
    template <class Visit>
    static void forEachRecord(const NetAddress& address, Visit&& visit) {
        visit(address);
    }
};

template <>
struct FieldTraits<FieldKind::bytes> {
    using Holds = TypeList<std::vector<std::uint8_t>>;
    static constexpr bool absent(const std::vector<std::uint8_t>&) { return false; }
    // Two upper-case hexadecimal digits a byte.
    template <class Out>
    static void writeJson(Out& out, const std::vector<std::uint8_t>& bytes) {
        static constexpr char digits[] = "0123456789ABCDEF";
        std::string hex;
        for (std::uint8_t byte : bytes) {
            hex.push_back(digits[byte >> 4]);
            hex.push_back(digits[byte & 0xF]);
        }
        out.json.string(hex);
    }
    template <class T, class Out>
    static void writeSchema(Out& out) {
        out.definition("hexBytes");
    }
    static std::span<const std::uint8_t> forC(const auto&, const std::vector<std::uint8_t>& b) {
        return b;
    }
};

template <>
struct FieldTraits<FieldKind::record> {
    using Holds = TypeList<Area>;
    static constexpr bool absent(const auto&) { return false; }
    template <class Out, class Record>
    static void writeJson(Out& out, const Record& record) {
        out.record(record);
    }
    template <class T, class Out>
    static void writeSchema(Out& out) {
        out.template recordReference<T>();
    }
    template <class Record>
    static const Record* forC(const auto&, const Record& record) {
        return &record;
    }
    template <class Record, class Visit>
    static void forEachRecord(const Record& record, Visit&& visit) {
        visit(record);
    }
};

template <>
struct FieldTraits<FieldKind::table> {
    using Holds = TypeList<std::vector<std::string>, std::vector<NetAddress>, std::vector<Link>,
                           std::vector<Area>, std::vector<FileArea>, std::vector<BbsArea>,
                           std::vector<AreaLink>, std::vector<Route>, std::vector<Packer>,
                           std::vector<Unpacker>, std::vector<CarbonRule>, std::vector<Remap>,
                           std::vector<Nodelist>>;
    static constexpr bool absent(const auto&) { return false; }
    // An array of texts or of records.
    template <class Out, class Element>
    static void writeJson(Out& out, const std::vector<Element>& elements) {
        out.json.beginArray();
        for (const Element& element : elements) {
            if constexpr (std::is_same_v<Element, std::string>) {
                out.json.string(element);
            } else {
                out.record(element);
            }
        }
        out.json.endArray();
    }
    template <class T, class Out>
    static void writeSchema(Out& out) {
        using Element = typename T::value_type;
        out.json.beginObject();
        out.json.key("type");
        out.json.string("array");
        out.json.key("items");
        if constexpr (std::is_same_v<Element, std::string>) {
            out.json.beginObject();
            out.json.key("type");
            out.json.string("string");
            out.json.endObject();
        } else {
            out.template recordReference<Element>();
        }
        out.tableBounds();
        out.json.endObject();
    }
    template <class Element>
    static const std::vector<Element>* forC(const auto&, const std::vector<Element>& elements) {
        return &elements;
    }
    template <class Element, class Visit>
    static void forEachRecord(const std::vector<Element>& elements, Visit&& visit) {
        if constexpr (!std::is_same_v<Element, std::string>) {
            for (const Element& element : elements) {
                visit(element);
            }
        }
    }
};

}  // namespace lantern
