/*
 * Fills a whole configuration with values that are not defaults, dumps it and parses the text
 * back. The filling and the name check walk the same field descriptions as the dump, so a new
 * described field is covered here once its type has an overload in FillEveryField. The remaining
 * tests pin down the masking of secrets, the form of single kinds of value, the output for an
 * empty record, and that the streamed text equals the one built in memory.
 */
#include "tools/lanterncheck/config_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <vector>

#include "config/fields.h"
#include "platform/memory_stream.h"

namespace lantern {
namespace {

using nlohmann::json;

// Gives every field of a record a value that is not its default, and every table one element
// that is filled the same way.
struct FillEveryField {
    void operator()(Text& value) const { value = "text"; }
    void operator()(std::string& value) const { value = "text"; }
    void operator()(std::optional<std::string>& value) const { value = "text"; }
    void operator()(LinkIndex& value) const { value = 3u; }
    // A char counts as arithmetic too, so it becomes the character with code 7, which a later test
    // expects back.
    template <class Number>
    requires std::is_arithmetic_v<Number>
    void operator()(Number& value) const { value = 7; }
    void operator()(TriState& value) const { value = TriState::on; }
    template <class Position>
    requires std::is_integral_v<Position>
    void operator()(std::optional<Position>& value) const { value = 3; }
    // Index 2 lies beyond the single element that filling gives echoAreas. The dump prints the
    // reference without looking it up, so no such area has to exist.
    void operator()(std::optional<AreaRef>& value) const {
        value = AreaRef{AreaRef::Table::echoAreas, 2};
    }
    // Being no template, this overload wins over the one for tables, which would append a single
    // 7. The byte 0x01 shows that the dump keeps leading zeros.
    void operator()(std::vector<std::uint8_t>& value) const { value = {0xAB, 0x01}; }
    template <DescribedRecord Record>
    void operator()(Record& record) const {
        forEachField(record, [&](const auto&, auto& value) { (*this)(value); });
    }
    template <class T>
    void operator()(std::vector<T>& table) const {
        (*this)(table.emplace_back());
    }
};

// Yields void for whatever is not a vector. Void is no described record, so expectEveryField goes
// no deeper there.
template <class T>
struct ElementOf {
    using type = void;
};
template <class T>
struct ElementOf<std::vector<T>> {
    using type = T;
};

// Every described field of record has its member in object, with a value; nothing else is
// there. Nested records and the elements of tables are checked the same way.
template <DescribedRecord Record>
void expectEveryField(const json& object, const std::string& path) {
    ASSERT_TRUE(object.is_object()) << path;
    // With the lookup by name below, equal counts rule out extra members.
    EXPECT_EQ(object.size(), fieldsOf<Record>().size()) << path;
    // Only the types of its fields matter; its empty tables are never read.
    const Record example{};
    forEachField(example, [&]<class T>(const Field<Record>& field, const T&) {
        const std::string at = path + "." + std::string(field.name);
        ASSERT_TRUE(object.contains(field.name)) << at;
        const json& value = object[std::string(field.name)];
        EXPECT_FALSE(value.is_null()) << at;
        if constexpr (DescribedRecord<T>) {
            expectEveryField<T>(value, at);
        } else if constexpr (DescribedRecord<typename ElementOf<T>::type>) {
            ASSERT_EQ(value.size(), 1u) << at;
            expectEveryField<typename ElementOf<T>::type>(value[0], at + "[0]");
        }
    });
}

TEST(ConfigToJson, NamesEveryFieldOfAFullySetRecord) {
    Config config;
    FillEveryField{}(config);
    expectEveryField<Config>(json::parse(configToJson(config, true)), "Config");
}

TEST(ConfigToJson, MasksEverySecretUnlessAsked) {
    Config config;
    FillEveryField{}(config);
    const json masked = json::parse(configToJson(config, false));
    const json shown = json::parse(configToJson(config, true));
    int secrets = 0;
    for (const Field<Link>& field : fieldsOf<Link>()) {
        if (field.kind == FieldKind::secret) {
            EXPECT_EQ(masked["links"][0][std::string(field.name)], "********") << field.name;
            EXPECT_EQ(shown["links"][0][std::string(field.name)], "text") << field.name;
            ++secrets;
        }
    }
    // Keeps the loop from passing without having met a secret.
    EXPECT_EQ(secrets, 7);
    EXPECT_EQ(masked["fileLocalPwd"], "********");
    EXPECT_EQ(masked["links"][0]["name"], "text");
}

TEST(ConfigToJson, WritesEachKindOfValueAsTheDumpDefinesIt) {
    Config config;
    FillEveryField{}(config);
    config.links[0].import_ = TriState::off;
    const json d = json::parse(configToJson(config, true));
    EXPECT_EQ(d["links"][0]["export"], "on");
    EXPECT_EQ(d["links"][0]["import"], "off");
    EXPECT_EQ(d["links"][0]["ourAka"], 3);
    EXPECT_EQ(d["echoAreas"][0]["group"], "\x07");
    EXPECT_EQ(d["unpacks"][0]["matchCode"], "AB01");
    EXPECT_EQ(d["carbons"][0]["area"], "echoAreas[2]");
    EXPECT_EQ(d["addr"][0]["domain"], "text");
    EXPECT_EQ(d["publicDirs"], json::array({"text"}));
    const json empty = json::parse(configToJson(Config{}, false));
    EXPECT_EQ(empty["links"], json::array());
    EXPECT_EQ(empty["name"], nullptr);
    EXPECT_EQ(empty["dupeArea"]["useAka"], nullptr);
    // The largest 32-bit value has to stay unsigned in the dump, not turn into -1 like the owner
    // below.
    EXPECT_EQ(empty["logPerm"], 4294967295u);
    EXPECT_EQ(empty["logOwnerUser"], -1);
}

TEST(ConfigToJson, StreamsTheSameDocument) {
    Config config;
    FillEveryField{}(config);
    // Keeps the filled area and appends 4999 copies, so that the streamed document is a large one.
    config.echoAreas.resize(5000, config.echoAreas[0]);
    platform::MemoryStream stream;
    ASSERT_TRUE(writeConfigJson(config, false, stream.stream()));
    EXPECT_EQ(stream.text(), configToJson(config, false));
}

}  // namespace
}  // namespace lantern
