// write_schema FILE: writes FILE, the JSON Schema of the document lanterncheck --json prints, from
// the field descriptions, so that a field added to a record is in the schema without more ado.
// Every type below follows what the dump writes for the same member type.

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "config/fields.h"
#include "platform/file_system.h"

namespace {

using namespace lantern;

// A JSON value of the few kinds a schema is made of; an object keeps its members in order.
struct Json {
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;
    std::variant<bool, std::string, std::int64_t, Array, Object> value;
};

Json boolean(bool value) {
    return {value};
}
Json string(std::string_view text) {
    return {std::string(text)};
}
Json integer(std::int64_t value) {
    return {value};
}
Json array(Json::Array elements) {
    return {std::move(elements)};
}
Json object(Json::Object members) {
    return {std::move(members)};
}

Json definition(std::string_view name) {
    return object({{"$ref", string("#/$defs/" + std::string(name))}});
}

Json arrayOf(Json element) {
    return object({{"type", string("array")}, {"items", element}});
}

template <class Number>
Json integerRange() {
    return object({{"type", string("integer")},
                   {"minimum", integer(std::numeric_limits<Number>::min())},
                   {"maximum", integer(std::numeric_limits<Number>::max())}});
}

Json nullable(std::string_view type, std::string_view description) {
    return object(
        {{"description", string(description)}, {"type", array({string(type), string("null")})}});
}

// A carbon rule's area as the dump writes it: null, "badArea" or "echoAreas[3]" and the like.
Json carbonArea() {
    return object(
        {{"description",
          string("The target area after resolution: \"badArea\", or a table and an index.")},
         {"oneOf",
          array({object({{"type", string("null")}}), object({{"const", string("badArea")}}),
                 object({{"type", string("string")},
                         {"pattern",
                          string(R"(^(echoAreas|localAreas|netMailAreas)\[[0-9]+\]$)")}})})}});
}

template <class T>
constexpr bool isVector = false;
template <class T>
constexpr bool isVector<std::vector<T>> = true;

// The address is named after the kind of its fields, as every $ref to it has always read.
template <DescribedRecord Record>
std::string definitionName() {
    if constexpr (std::is_same_v<Record, NetAddress>) {
        return "address";
    } else {
        std::string name(RecordDescription<Record>::name);
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
        return name;
    }
}

template <class T>
Json valueSchema() {
    if constexpr (std::is_same_v<T, Text> || std::is_same_v<T, std::optional<std::string>>) {
        return definition("text");
    } else if constexpr (std::is_same_v<T, std::string>) {
        return object({{"type", string("string")}});
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return definition("int32");
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return definition("uint32");
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        return definition("uint8");
    } else if constexpr (std::is_same_v<T, char>) {
        return definition("group");
    } else if constexpr (std::is_same_v<T, TriState>) {
        return definition("triState");
    } else if constexpr (std::is_same_v<T, Index> || std::is_same_v<T, LinkIndex>) {
        return definition("index");
    } else if constexpr (std::is_same_v<T, std::optional<AreaRef>>) {
        return carbonArea();
    } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
        return definition("hexBytes");
    } else if constexpr (DescribedRecord<T>) {
        return definition(definitionName<T>());
    } else if constexpr (isVector<T>) {
        return arrayOf(valueSchema<typename T::value_type>());
    } else {
        static_assert(!sizeof(T), "a member type the dump does not write");
    }
}

template <class Record>
Json fieldSchema(const Field<Record>& field) {
    if (field.kind == FieldKind::secret) {
        return definition("secret");
    }
    return std::visit(
        [](auto member) {
            return valueSchema<std::remove_cvref_t<decltype(std::declval<Record&>().*member)>>();
        },
        field.member);
}

// What the descriptions cannot say: a loaded configuration always names the file it was read
// from first.
template <class Record>
void addKnownBounds(const Field<Record>& field, Json& schema) {
    if constexpr (std::is_same_v<Record, Config>) {
        if (&field == fieldFor(&Config::configFiles)) {
            std::get<Json::Object>(schema.value).emplace_back("minItems", integer(1));
        }
    }
}

// The object of a record: every field required, no other member allowed.
template <DescribedRecord Record>
Json::Object recordSchema() {
    Json::Array required;
    Json::Object properties;
    for (const Field<Record>& field : fieldsOf<Record>()) {
        required.push_back(string(field.name));
        Json schema = fieldSchema(field);
        addKnownBounds(field, schema);
        properties.emplace_back(std::string(field.name), std::move(schema));
    }
    return {{"type", string("object")},
            {"additionalProperties", boolean(false)},
            {"required", array(std::move(required))},
            {"properties", object(std::move(properties))}};
}

Json::Object definitions() {
    Json::Object defs{
        {"text",
         nullable("string", "A text of the configuration; null when its statement was not given.")},
        {"secret",
         nullable("string",
                  "A password: \"********\" unless --show-secrets; null when not given.")},
        {"index", object({{"description", string("A reference: the index of an element of another "
                                                 "table; null for none.")},
                          {"type", array({string("integer"), string("null")})},
                          {"minimum", integer(0)}})},
        {"int32", integerRange<std::int32_t>()},
        {"uint32", integerRange<std::uint32_t>()},
        {"uint8", integerRange<std::uint8_t>()},
        {"group", object({{"description", string("A group character.")},
                          {"type", string("string")},
                          {"minLength", integer(1)},
                          {"maxLength", integer(1)}})},
        {"triState", object({{"enum", array({string("on"), string("off"), string("unset")})}})},
        {"hexBytes",
         object({{"description", string("Bytes as upper-case hexadecimal digits, two per byte.")},
                 {"type", string("string")},
                 {"pattern", string("^([0-9A-F]{2})*$")}})},
    };
    forEachRecordType([&]<class Record>(std::type_identity<Record>) {
        if constexpr (!std::is_same_v<Record, Config>) {
            defs.emplace_back(definitionName<Record>(), object(recordSchema<Record>()));
        }
    });
    return defs;
}

Json documentSchema() {
    Json::Object root{
        {"$schema", string("https://json-schema.org/draft/2020-12/schema")},
        {"title", string("lanterncheck --json")},
        {"description",
         string("The whole configuration record as lanterncheck --json prints it: every field in "
                "declaration order under its own name, tables as arrays, references between "
                "tables as indexes (see lantern(5)).")},
    };
    for (auto& member : recordSchema<Config>()) {
        root.push_back(std::move(member));
    }
    root.emplace_back("$defs", object(definitions()));
    return object(std::move(root));
}

// Writes value as the usual indented JSON: two spaces a level, one member or element a line.
class Printer {
  public:
    std::string document(const Json& value) {
        print(value);
        out_.push_back('\n');
        return out_;
    }

  private:
    void print(const Json& value) {
        std::visit([&](const auto& content) { print(content); }, value.value);
    }
    void print(bool value) { out_ += value ? "true" : "false"; }
    void print(std::int64_t value) { out_ += std::to_string(value); }
    void print(const std::string& text) {
        out_.push_back('"');
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                out_.push_back('\\');
            }
            out_.push_back(c);
        }
        out_.push_back('"');
    }
    void print(const Json::Array& elements) {
        printEach('[', elements, ']', [&](const Json& element) { print(element); });
    }
    void print(const Json::Object& members) {
        printEach('{', members, '}', [&](const auto& member) {
            print(member.first);
            out_ += ": ";
            print(member.second);
        });
    }
    template <class Items, class PrintItem>
    void printEach(char open, const Items& items, char close, PrintItem printItem) {
        out_.push_back(open);
        if (!items.empty()) {
            ++depth_;
            const char* separator = "";
            for (const auto& item : items) {
                out_ += separator;
                newLine();
                printItem(item);
                separator = ",";
            }
            --depth_;
            newLine();
        }
        out_.push_back(close);
    }
    void newLine() {
        out_.push_back('\n');
        out_.append(2 * depth_, ' ');
    }

    std::string out_;
    std::size_t depth_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Use - write_schema FILE\n");
        return 1;
    }
    namespace platform = lantern::platform;
    const std::unique_ptr<platform::File> file =
        platform::hostFileSystem().open(argv[1], platform::OpenMode::write);
    if (!file || !file->write(Printer().document(documentSchema())) || !file->close()) {
        std::fprintf(stderr, "Could not write %s: %s\n", argv[1],
                     platform::lastErrorText().c_str());
        return 2;
    }
    return 0;
}
