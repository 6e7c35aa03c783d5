/*
 * Checks the field descriptions three ways: against a configuration loaded from every statement,
 * against the keyword table, and against the records' own member types. The loading test walks the
 * keyword table, finds the field each bound keyword names, and compares that field in two records.
 * The comparison goes through two mutually recursive helpers, one taking values and one taking a
 * described field, so it reaches nested records and tables without naming a member. The other
 * tests look fields up by name or by member pointer and check kinds, references and table sizes.
 */
#include "config/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "config/keywords.h"
#include "config/testing.h"

namespace lantern {
namespace {

template <class Record>
bool sameField(const Record& a, const Record& b, const Field<Record>& field);

// Field by field, through the descriptions.
template <class T>
bool sameValue(const T& a, const T& b) {
    if constexpr (DescribedRecord<T>) {
        bool same = true;
        for (const Field<T>& field : fieldsOf<T>()) {
            same = same && sameField(a, b, field);
        }
        return same;
    } else if constexpr (std::is_same_v<T, std::optional<AreaRef>>) {
        // Once both sides agree on being set, an empty a means an empty b, so neither is
        // dereferenced when unset.
        return a.has_value() == b.has_value() &&
               (!a || (a->table == b->table && a->index == b->index));
    } else if constexpr (requires {
                             a.size();
                             a[0];
                         } &&
                         !std::is_same_v<T, std::string>) {
        // Sizes are compared first because the loop indexes b by a's length; two empty tables are
        // equal.
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameValue(a[i], b[i])) {
                return false;
            }
        }
        return true;
    } else {
        return a == b;
    }
}

template <class Record>
bool sameField(const Record& a, const Record& b, const Field<Record>& field) {
    // The nested visits instantiate the inner lambda for every pair of member types, so the type
    // check is needed for this to compile. At run time both visits use the same field, the types
    // match, and the result is set.
    bool same = false;
    visitField(a, field, [&](const auto& value) {
        visitField(b, field, [&](const auto& other) {
            if constexpr (std::is_same_v<decltype(value), decltype(other)>) {
                same = sameValue(value, other);
            }
        });
    });
    return same;
}

// Each statement that fills one field sets it in the configuration that uses every statement:
// a field of the record differs from its default, and a field of a link differs between the
// first link, which uses every link statement, and the second, which uses almost none.
TEST(FieldDescriptions, EveryStatementThatFillsAFieldSetsIt) {
    const testing::Loaded loaded = testing::loadEveryStatement();
    ASSERT_EQ(loaded.status, LoadStatus::loaded) << loaded.messages;
    const Config& config = *loaded.config;
    ASSERT_EQ(config.links.size(), 2u);
    int bound = 0;
    for (const Keyword& keyword : keywordTable()) {
        if (!keyword.field) {
            continue;
        }
        ++bound;
        const BoundField& field = *keyword.field;
        if (field.record == RecordDescription<Config>::name) {
            // The loaded value has to differ from the default: a statement that repeats the
            // default fails here just like one that sets nothing.
            EXPECT_FALSE(sameField(config, Config{}, *findField<Config>(field.field)))
                << keyword.name;
        } else {
            ASSERT_EQ(field.record, RecordDescription<Link>::name) << keyword.name;
            EXPECT_FALSE(sameField(config.links[0], config.links[1], *findField<Link>(field.field)))
                << keyword.name;
        }
    }
    // Keeps the loop from passing without testing much: at least 91 keywords must be bound to a
    // field.
    EXPECT_GT(bound, 90);
}

TEST(FieldDescriptions, StatementsNameTheFieldTheyFill) {
    const Keyword* name = findKeyword("name");
    ASSERT_TRUE(name->field);
    EXPECT_EQ(name->field->record, "Config");
    EXPECT_EQ(name->field->field, "name");
    EXPECT_EQ(name->field->kind, FieldKind::text);
    const Keyword* pktpwd = findKeyword("pktpwd");
    ASSERT_TRUE(pktpwd->field);
    EXPECT_EQ(pktpwd->field->record, "Link");
    EXPECT_EQ(pktpwd->field->field, "pktPwd");
    // Both members are texts, yet this kind is secret where name's is text, because the
    // description overrides the kind the type gives.
    EXPECT_EQ(pktpwd->field->kind, FieldKind::secret);
    EXPECT_EQ(findKeyword("echoarea")->field->field, "echoAreas");
    EXPECT_FALSE(findKeyword("link")->field);
}

// What a reader from outside the library relies on: names to find fields by, references that
// name a table of the record, tables whose elements are texts, addresses or described records.
TEST(FieldDescriptions, DescribeEveryRecordSoundly) {
    std::vector<std::string_view> records;
    forEachRecordType([&]<class Record>(std::type_identity<Record>) {
        records.push_back(RecordDescription<Record>::name);
        const Record example{};
        forEachField(example, [&]<class T>(const Field<Record>& field, const T&) {
            const std::string at =
                std::string(RecordDescription<Record>::name) + "." + std::string(field.name);
            EXPECT_FALSE(field.name.empty()) << at;
            // The search returns the first match, so comparing addresses also catches a second
            // field with the same name.
            EXPECT_EQ(findField<Record>(field.name), &field) << at;
            // A reference by index names its table; a carbon rule's area names it in its value.
            const bool byIndex = std::is_same_v<T, Index> || std::is_same_v<T, LinkIndex>;
            EXPECT_EQ(byIndex, !std::holds_alternative<std::monostate>(field.refersTo)) << at;
            if (byIndex) {
                const Field<Config>* table = findField<Config>(tableName(field.refersTo));
                // A failed assertion leaves only this lambda, so the remaining fields are still
                // visited.
                ASSERT_NE(table, nullptr) << at;
                EXPECT_EQ(table->kind, FieldKind::table) << at;
            }
            if (field.kind == FieldKind::secret || field.kind == FieldKind::path) {
                EXPECT_TRUE((std::is_same_v<T, Text>)) << at;
            }
            const bool nested = field.kind == FieldKind::record || field.kind == FieldKind::address;
            EXPECT_EQ(nested, DescribedRecord<T>) << at;
        });
    });
    // Only the name is checked, not the kind, since badArea is a single nested record and not a
    // table.
    for (const ReferencedTable& table : areaTables) {
        EXPECT_NE(findField<Config>(tableName(table)), nullptr);
    }
    EXPECT_EQ(records.front(), "Config");
    EXPECT_EQ(records.size(), std::tuple_size_v<DescribedRecords>);
}

TEST(FieldDescriptions, ReadAndCountTablesByName) {
    Config config;
    config.links.resize(3);
    config.routeMail.resize(2);
    config.name = "Node";
    EXPECT_EQ(tableSize(config, *findField<Config>("links")), 3u);
    EXPECT_EQ(tableSize(config, *findField<Config>("routeMail")), 2u);
    // A field that is not a table counts as 0, even when its text is set.
    EXPECT_EQ(tableSize(config, *findField<Config>("name")), 0u);
    EXPECT_EQ(findField<Config>("nothing"), nullptr);
    std::string read;
    visitField(config, *findField<Config>("name"), [&](const auto& value) {
        // The lambda is compiled for every member type of Config, so the assignment must be
        // limited to texts.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, Text>) {
            read = value.value_or("");
        }
    });
    EXPECT_EQ(read, "Node");
    // The printed name can differ from the member's: export_ is printed as export.
    EXPECT_EQ(fieldFor(&Link::export_)->name, "export");
    EXPECT_EQ(fieldFor(&Config::nodelists)->kind, FieldKind::table);
}

}  // namespace
}  // namespace lantern
