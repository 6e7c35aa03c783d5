// Every described field of every record, read through each of its consumers on one loaded
// configuration: the JSON dump (lanterncheck --json), its JSON Schema and the C interface must
// say the same thing about it: the same kind, the same value, and "no value" alike.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <type_traits>
#include <variant>

#include "capi/lantern.h"
#include "config/every_statement_fixture.h"
#include "config/fields.h"
#include "tests/harness.h"

namespace lantern::testing {
namespace {

using nlohmann::json;

// A text as the dump writes it: every byte one code point, so bytes above 127 read as UTF-8.
std::string asDumped(std::string_view text) {
    std::string utf8;
    for (const char c : text) {
        // A plain char may be signed, and a byte such as 0xE4 would then be negative and pass for
        // ASCII in the comparison below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else {
            // The top two bits go into the first byte and the low six into the second: 0xE4
            // becomes 0xC3 0xA4. Two bytes are enough, as no code point here is above 255.
            utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return utf8;
}

// The library's type_name() says "number" for integers and fractions alike, while JSON Schema has
// a type name of its own for integers, so those are told apart first.
std::string jsonType(const json& value) {
    if (value.is_number_integer()) {
        return "integer";
    }
    return value.type_name();
}

// Whether the schema allows value, for the few keywords the schema uses.
bool schemaAllows(const json& schema, const json& defs, const json& value) {
    // A reference is followed by the name behind its prefix: "#/$defs/address" looks up "address".
    // The definition must exist, since operator[] on a const json does not tolerate a missing key.
    // Keywords beside the $ref are not looked at.
    if (schema.contains("$ref")) {
        const std::string name =
            schema["$ref"].get<std::string>().substr(std::string("#/$defs/").size());
        return schemaAllows(defs[name], defs, value);
    }
    // Exactly one branch must fit: a value that two branches allow is refused just like one that
    // none allows. As with $ref, the result is returned at once, so keywords beside oneOf have no
    // say.
    if (schema.contains("oneOf")) {
        int matches = 0;
        for (const json& branch : schema["oneOf"]) {
            matches += schemaAllows(branch, defs, value) ? 1 : 0;
        }
        return matches == 1;
    }
    if (schema.contains("const") && schema["const"] != value) {
        return false;
    }
    if (schema.contains("enum") &&
        std::find(schema["enum"].begin(), schema["enum"].end(), value) == schema["enum"].end()) {
        return false;
    }
    // The keyword holds either one type name or a list of them, such as ["string", "null"] for a
    // value that may be absent; one match in the list is enough.
    if (schema.contains("type")) {
        const json& types = schema["type"];
        const bool typed =
            types.is_array() ? std::find(types.begin(), types.end(), jsonType(value)) != types.end()
                             : types == jsonType(value);
        if (!typed) {
            return false;
        }
    }
    // A pattern restricts strings alone, so null passes here and is left to the type keyword. It
    // is searched for rather than matched whole, because JSON Schema does not anchor patterns by
    // itself.
    if (value.is_string() && schema.contains("pattern") &&
        !std::regex_search(value.get<std::string>(),
                           std::regex(schema["pattern"].get<std::string>()))) {
        return false;
    }
    if (value.is_array() && schema.contains("items")) {
        for (const json& element : value) {
            if (!schemaAllows(schema["items"], defs, element)) {
                return false;
            }
        }
    }
    // Reaching this point means that no keyword handled above objected. Properties of an object
    // are not descended into here; Walk::record checks them one by one.
    return true;
}

// The domain pointer may be null, which becomes JSON null; it has to be tested before asDumped, as
// a string_view cannot be built from a null pointer.
json addressOf(const lantern_address& address) {
    return {{"zone", address.zone},
            {"net", address.net},
            {"node", address.node},
            {"point", address.point},
            {"domain", address.domain ? json(asDumped(address.domain)) : json(nullptr)}};
}

// Goes down the record tree in step with the dump: record() hands its fields to value(), which
// comes back to record() for a nested record or goes through table() for the elements of a table.
// The definitions are held by reference and must outlive the walk.
struct Walk {
    const json& defs;
    std::map<std::string_view, int> fieldsSeen;  // by record

    // The record's schema: the document itself for Config, its definition for the others.
    template <DescribedRecord Record>
    void record(const lantern_record* handle, const json& dumped, const json& schema,
                const std::string& path) {
        // A failed ASSERT leaves just the function it stands in, so a broken record ends its own
        // checks while the caller goes on with the next field or element. The path in the messages
        // tells where that was.
        ASSERT_NE(handle, nullptr) << path;
        EXPECT_EQ(lantern_record_type(handle), RecordDescription<Record>::name) << path;
        EXPECT_EQ(lantern_field_count(handle), fieldsOf<Record>().size()) << path;
        // With equal sizes and every described name found in the loop below, the dump can hold no
        // key that the description lacks.
        ASSERT_EQ(dumped.size(), fieldsOf<Record>().size()) << path;
        for (const Field<Record>& field : fieldsOf<Record>()) {
            const std::string at = path + "." + std::string(field.name);
            const std::string name(field.name);
            ASSERT_TRUE(dumped.contains(name)) << at;
            ASSERT_TRUE(schema["properties"].contains(name)) << at;
            EXPECT_TRUE(schemaAllows(schema["properties"][name], defs, dumped[name]))
                << at << ": " << dumped[name];
            lantern_kind kind{};
            ASSERT_EQ(lantern_field_kind(handle, name.c_str(), &kind), LANTERN_OK) << at;
            // The C enumeration and FieldKind are separate types whose numbers must stay equal;
            // comparing them as int catches a kind that was added or moved in one of them.
            EXPECT_EQ(static_cast<int>(kind), static_cast<int>(field.kind)) << at;
            // The visit serves to recover the field's C++ type T at compile time from the
            // alternative held in field.member; the member itself is not read. value() needs T to
            // choose between record, table and reference forms.
            std::visit(
                [&]<FieldKind described, class T>(Member<described, Record, T>) {
                    value<T>(handle, name.c_str(), kind, dumped[name], at);
                },
                field.member);
            ++fieldsSeen[RecordDescription<Record>::name];
        }
    }

    // What the C interface reads of one field against what the dump wrote of it.
    template <class T>
    void value(const lantern_record* handle, const char* name, lantern_kind kind,
               const json& dumped, const std::string& at) {
        // The kind reported by the C interface picks the function to read with, while T picks the
        // code where the two must fit together. A kind that differs from the description has
        // already been reported by record().
        switch (kind) {
            case LANTERN_KIND_TEXT:
            case LANTERN_KIND_SECRET:
            case LANTERN_KIND_PATH: {
                const char* text = nullptr;
                const lantern_status status = lantern_text(handle, name, &text);
                // Absence has to coincide: LANTERN_ABSENT on one side and null on the other. The
                // text is compared only once it was read.
                EXPECT_EQ(status == LANTERN_ABSENT, dumped.is_null()) << at;
                if (status == LANTERN_OK) {
                    ASSERT_NE(text, nullptr) << at;
                    EXPECT_EQ(dumped, asDumped(text)) << at;
                }
                break;
            }
            // Flags are read as numbers too, and the dump must write them so: a JSON true does not
            // compare equal to the integer 1.
            case LANTERN_KIND_NUMBER:
            case LANTERN_KIND_FLAG: {
                int64_t number = 0;
                ASSERT_EQ(lantern_number(handle, name, &number), LANTERN_OK) << at;
                EXPECT_EQ(dumped, number) << at;
                break;
            }
            case LANTERN_KIND_TRISTATE: {
                lantern_tristate state{};
                ASSERT_EQ(lantern_tristate_field(handle, name, &state), LANTERN_OK) << at;
                // An unset tristate is a value of its own, written as "unset", and not null as an
                // absent text or reference is.
                EXPECT_EQ(dumped, state == LANTERN_TRISTATE_ON    ? "on"
                                  : state == LANTERN_TRISTATE_OFF ? "off"
                                                                  : "unset")
                    << at;
                break;
            }
            case LANTERN_KIND_REFERENCE: {
                const char* table = nullptr;
                size_t position = 0;
                const lantern_status status = lantern_reference(handle, name, &table, &position);
                EXPECT_EQ(status == LANTERN_ABSENT, dumped.is_null()) << at;
                if (status != LANTERN_OK) {
                    break;
                }
                const lantern_record* target = nullptr;
                EXPECT_EQ(lantern_reference_target(handle, name, &target), LANTERN_OK) << at;
                // A reference to an area is dumped as text because it must name its table as well:
                // either the table alone or table and position, as in "t[3]" for position 3 of a
                // table t. Other references are dumped as the bare position.
                if constexpr (std::is_same_v<T, std::optional<AreaRef>>) {
                    const std::string written = dumped.get<std::string>();
                    EXPECT_TRUE(written == table || written == std::string(table) + "[" +
                                                                   std::to_string(position) + "]")
                        << at;
                } else {
                    EXPECT_EQ(dumped, position) << at;
                }
                break;
            }
            case LANTERN_KIND_ADDRESS: {
                lantern_address address{};
                ASSERT_EQ(lantern_address_field(handle, name, &address), LANTERN_OK) << at;
                EXPECT_EQ(dumped, addressOf(address)) << at;
                break;
            }
            case LANTERN_KIND_BYTES: {
                const unsigned char* bytes = nullptr;
                size_t size = 0;
                ASSERT_EQ(lantern_bytes(handle, name, &bytes, &size), LANTERN_OK) << at;
                static constexpr char digits[] = "0123456789ABCDEF";
                std::string hex;
                for (size_t i = 0; i < size; ++i) {
                    // The high half of the byte comes first and letters are upper case, so 0x1F
                    // gives "1F"; no bytes at all give an empty string.
                    hex += {digits[bytes[i] >> 4], digits[bytes[i] & 0xF]};
                }
                EXPECT_EQ(dumped, hex) << at;
                break;
            }
            case LANTERN_KIND_RECORD:
                // value() is instantiated for the type of every field, and record<T> compiles only
                // for described records, so the call must vanish for the other types. The same
                // holds for the table case and its value_type.
                if constexpr (kindHolds<FieldKind::record, T>) {
                    const lantern_record* nested = nullptr;
                    ASSERT_EQ(lantern_nested(handle, name, &nested), LANTERN_OK) << at;
                    record<T>(nested, dumped, definitionOf<T>(), at);
                }
                break;
            case LANTERN_KIND_TABLE:
                if constexpr (kindHolds<FieldKind::table, T>) {
                    table<typename T::value_type>(handle, name, dumped, at);
                }
                break;
        }
    }

    template <class Element>
    void table(const lantern_record* handle, const char* name, const json& dumped,
               const std::string& at) {
        size_t size = 0;
        ASSERT_EQ(lantern_table_size(handle, name, &size), LANTERN_OK) << at;
        // This must stop the function on a mismatch, as the loop indexes the dump by the size from
        // the C interface and a const json does not check its bounds.
        ASSERT_EQ(dumped.size(), size) << at;
        for (size_t i = 0; i < size; ++i) {
            const std::string element = at + "[" + std::to_string(i) + "]";
            if constexpr (std::is_same_v<Element, std::string>) {
                const char* text = nullptr;
                ASSERT_EQ(lantern_table_text(handle, name, i, &text), LANTERN_OK) << element;
                EXPECT_EQ(dumped[i], asDumped(text)) << element;
            } else if constexpr (std::is_same_v<Element, NetAddress>) {
                lantern_address address{};
                ASSERT_EQ(lantern_table_address(handle, name, i, &address), LANTERN_OK) << element;
                EXPECT_EQ(dumped[i], addressOf(address)) << element;
            } else {
                const lantern_record* nested = nullptr;
                ASSERT_EQ(lantern_table_record(handle, name, i, &nested), LANTERN_OK) << element;
                record<Element>(nested, dumped[i], definitionOf<Element>(), element);
            }
        }
    }

    // As the schema names them: after the record, the address after the kind of its fields.
    template <class Record>
    const json& definitionOf() const {
        // Lowers the first letter alone, so a record named "Area" would be looked up as "area".
        // This relies on the name starting with an ASCII capital.
        std::string name(RecordDescription<Record>::name);
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
        return defs[std::is_same_v<Record, NetAddress> ? "address" : name];
    }
};

// The configurations walked: one that uses every statement, and one that gives almost
// nothing, where most values are absent (an area never defined has no group).
struct Configuration {
    const char* name;
    const char* text;
};
const Configuration configurations[] = {
    {"every statement", everyStatement},
    {"almost nothing", "address 2:5020/1\nmsgbasedir c:\\fido\\in\n"},
};

TEST(FieldConsumers, DumpSchemaAndCInterfaceAgreeOnEveryField) {
    std::ifstream schemaFile(LANTERN_SCHEMA);
    const json schema = json::parse(schemaFile);
    for (const Configuration& configuration : configurations) {
        Sandbox sandbox;
        // These files must be in place before either load, as the configurations refer to paths on
        // drive C, which is mapped to the sandbox below.
        sandbox.makeDirectory("fido/in");
        sandbox.write("fido/tab.chs", "");
        sandbox.write("fido/carbons.cfg", includedStatements);
        sandbox.write("config", configuration.text);
        const std::string drive = sandbox.dir().substr(0, sandbox.dir().size() - 1);
        const std::string file = sandbox.path("config");
        // Secrets must be shown in the dump, since value() compares them in clear with what
        // lantern_text returns.
        const ToolRun run = sandbox.run("lanterncheck", {"--json", "--show-secrets", file},
                                        {{"LANTERN_DRIVE_C", drive}});
        ASSERT_EQ(run.status, 0) << configuration.name << run.err;
        const json dumped = json::parse(run.out);

        // The tool got the drive through its own environment, but lantern_load_file runs in this
        // process. The variable is removed before the status is asserted, so a failure does not
        // leave it set for later tests.
        setenv("LANTERN_DRIVE_C", drive.c_str(), 1);
        lantern_config* loaded = nullptr;
        const lantern_status status = lantern_load_file(file.c_str(), nullptr, &loaded);
        unsetenv("LANTERN_DRIVE_C");
        ASSERT_EQ(status, LANTERN_OK) << configuration.name << lantern_messages(loaded);
        const lantern_record* root = nullptr;
        ASSERT_EQ(lantern_root(loaded, &root), LANTERN_OK);

        Walk walk{schema["$defs"], {}};
        walk.record<Config>(root, dumped, schema, configuration.name);
        // This compares pointers, not texts, which works because the entry was set from the same
        // constant.
        if (configuration.text == everyStatement) {
            // An address is read whole through the C interface rather than as a record.
            forEachRecordType([&]<class Record>(std::type_identity<Record>) {
                // A record type that the fixture gives no instance of would pass the walk
                // unnoticed; here it fails, its count being created as zero by operator[]. The
                // inner parentheses keep the comma of the template arguments from splitting the
                // macro's arguments.
                EXPECT_TRUE((std::is_same_v<Record, NetAddress>) ||
                            walk.fieldsSeen[RecordDescription<Record>::name] > 0)
                    << RecordDescription<Record>::name << " was never reached";
            });
        }
        // Comes after the walk, which reads through root, a record of this configuration.
        lantern_free(loaded);
    }
}

}  // namespace
}  // namespace lantern::testing
