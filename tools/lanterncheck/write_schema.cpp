// write_schema FILE: writes FILE, the JSON Schema of the document lanterncheck --json prints, from
// the field descriptions, so that a field added to a record is in the schema without more ado.
// Each field's schema is the one its FieldTraits entry gives, beside the definitions below.

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "config/fields.h"
#include "platform/file_system.h"
#include "tools/lanterncheck/json_writer.h"

namespace {

using namespace lantern;

// The address is named after the kind of its fields, as every $ref to it has always read.
template <DescribedRecord Record>
std::string definitionName() {
    if constexpr (std::is_same_v<Record, NetAddress>) {
        return "address";
    } else {
        // Turns the first letter to lower case by its distance from A, so Link becomes link; the
        // name must begin with a capital A to Z.
        std::string name(RecordDescription<Record>::name);
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
        return name;
    }
}

// Writes the schema straight through as calls on one JsonWriter, with no tree in between. It
// passes itself to the FieldTraits entry of each field, which writes that field's schema through
// the public members, so the order of calls is the order of the text.
class SchemaWriter {
  public:
    // Only a reference is kept, so the writer must outlive this object.
    explicit SchemaWriter(JsonWriter& writer) : json(writer) {}

    JsonWriter& json;

    void document() {
        json.beginObject();
        member("$schema", "https://json-schema.org/draft/2020-12/schema");
        member("title", "lanterncheck --json");
        member("description",
               "The whole configuration record as lanterncheck --json prints it: every field in "
               "declaration order under its own name, tables as arrays, references between "
               "tables as indexes (see lantern(5)).");
        // The members of Config go straight into the object opened above, as they describe the
        // document itself; the other records stand under $defs and are reached by reference.
        recordMembers<Config>();
        json.key("$defs");
        definitions();
        json.endObject();
    }

    // What FieldTraits entries refer to.
    void definition(std::string_view name) {
        // Writes a complete value, so a key or an open array must come before it. The name text
        // gives an object whose $ref is #/$defs/text.
        json.beginObject();
        member("$ref", "#/$defs/" + std::string(name));
        json.endObject();
    }
    template <DescribedRecord Record>
    void recordReference() {
        definition(definitionName<Record>());
    }
    // What the descriptions cannot say: a loaded configuration always names the file it was
    // read from first.
    void tableBounds() {
        // The field is known by its address, so this has an effect only while recordMembers() is
        // writing configFiles. It adds a member to an object that must be open already.
        if (writing_ == fieldFor(&Config::configFiles)) {
            json.key("minItems");
            // The type is spelled out because a plain int would fit both overloads of number()
            // equally well and not compile.
            json.number(std::int64_t{1});
        }
    }

  private:
    void member(std::string_view name, std::string_view text) {
        json.key(name);
        json.string(text);
    }
    void member(std::string_view name, std::int64_t value) {
        json.key(name);
        json.number(value);
    }

    // The members of a record's object: every field required, no other member allowed.
    template <DescribedRecord Record>
    void recordMembers() {
        // Writes members only; the caller opens and closes the object around them, which lets
        // document() put its own members beside them.
        member("type", "object");
        json.key("additionalProperties");
        json.boolean(false);
        json.key("required");
        json.beginArray();
        // The fields are walked twice, first for the list of required names and then for their
        // schemas, because the writer cannot go back to an array it has closed.
        for (const Field<Record>& field : fieldsOf<Record>()) {
            json.string(field.name);
        }
        json.endArray();
        json.key("properties");
        json.beginObject();
        for (const Field<Record>& field : fieldsOf<Record>()) {
            json.key(field.name);
            // Set before the visit so that tableBounds() can tell which field it is called for,
            // and cleared afterwards so that no later call matches an old field.
            writing_ = &field;
            // The alternative held in field.member carries the kind and the value type as template
            // arguments, which choose the FieldTraits entry at compile time. That entry must write
            // exactly one value, since the key is already out.
            std::visit(
                [&]<FieldKind kind, class T>(Member<kind, Record, T>) {
                    FieldTraits<kind>::template writeSchema<T>(*this);
                },
                field.member);
            writing_ = nullptr;
        }
        json.endObject();
    }

    // Writes a named definition whose value may also be null; used for texts and secrets, which
    // differ only in their description.
    void nullable(std::string_view name, std::string_view type, std::string_view description) {
        json.key(name);
        json.beginObject();
        member("description", description);
        types(type, "null");
        json.endObject();
    }
    // Gives type as a list, such as string and null, which accepts a value of either type.
    void types(std::string_view type, std::string_view other) {
        json.key("type");
        json.beginArray();
        json.string(type);
        json.string(other);
        json.endArray();
    }
    // The limits come from the C++ type, so uint8_t gives 0 to 255. The braces refuse narrowing: a
    // type whose largest value does not fit in int64_t would not compile.
    template <class Number>
    void integerRange(std::string_view name) {
        json.key(name);
        json.beginObject();
        member("type", "integer");
        member("minimum", std::int64_t{std::numeric_limits<Number>::min()});
        member("maximum", std::int64_t{std::numeric_limits<Number>::max()});
        json.endObject();
    }

    // The keys written here are the targets of the $ref values, so renaming one means changing
    // each entry that refers to it.
    void definitions() {
        json.beginObject();
        nullable("text", "string",
                 "A text of the configuration; null when its statement was not given.");
        nullable("secret", "string",
                 "A password: \"********\" unless --show-secrets; null when not given.");
        json.key("index");
        json.beginObject();
        member("description",
               "A reference: the index of an element of another table; null for none.");
        types("integer", "null");
        // In JSON Schema minimum applies to numbers only, so null still passes.
        member("minimum", std::int64_t{0});
        json.endObject();
        integerRange<std::int32_t>("int32");
        integerRange<std::uint32_t>("uint32");
        integerRange<std::uint8_t>("uint8");
        json.key("group");
        json.beginObject();
        member("description", "A group character; null for an area that was never defined.");
        types("string", "null");
        // Equal bounds ask for exactly one character; they apply to strings only, so they do not
        // rule out null.
        member("minLength", std::int64_t{1});
        member("maxLength", std::int64_t{1});
        json.endObject();
        json.key("triState");
        json.beginObject();
        json.key("enum");
        json.beginArray();
        for (const char* value : {"on", "off", "unset"}) {
            json.string(value);
        }
        json.endArray();
        json.endObject();
        json.key("hexBytes");
        json.beginObject();
        member("description", "Bytes as upper-case hexadecimal digits, two per byte.");
        member("type", "string");
        // Digits must come in pairs: 0AFF matches, 0AF does not, and an empty text does.
        member("pattern", "^([0-9A-F]{2})*$");
        json.endObject();
        // std::type_identity hands over the type alone, so no record has to be built. Config is
        // left out because document() has already described it at the top level.
        forEachRecordType([&]<class Record>(std::type_identity<Record>) {
            if constexpr (!std::is_same_v<Record, Config>) {
                json.key(definitionName<Record>());
                json.beginObject();
                recordMembers<Record>();
                json.endObject();
            }
        });
        json.endObject();
    }

    // Field is a different type for each record, so one pointer can serve them all only as const
    // void, good for comparing addresses.
    const void* writing_ = nullptr;  // the field whose schema is being written
};

}  // namespace

// Exits with 1 for wrong usage and 2 when the file cannot be written, so a build step can tell the
// two apart.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Use - write_schema FILE\n");
        return 1;
    }
    namespace platform = lantern::platform;
    // Without a stream the writer keeps the whole document, so the file is opened only once the
    // text is complete.
    JsonWriter json(JsonWriter::Layout::indented);
    SchemaWriter(json).document();
    const std::unique_ptr<platform::File> file =
        platform::hostFileSystem().open(argv[1], platform::OpenMode::write);
    // The steps run in this order and stop at the first that fails; the result of close() counts
    // too, as a write may fail only then.
    if (!file || !file->write(json.document() + "\n") || !file->close()) {
        std::fprintf(stderr, "Could not write %s: %s\n", argv[1],
                     platform::lastErrorText().c_str());
        return 2;
    }
    return 0;
}
