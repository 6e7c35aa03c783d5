#include "config/fields.h"

namespace lantern {

// Converts to any member type, so that a record can be brace-initialised from a row of them;
// a member that cannot be copied (the text store) is moved. Only named in unevaluated checks,
// so never defined (and not internal, so no compiler asks).
struct AnyMember {
    template <class T>
    requires std::is_copy_constructible_v<T>
    operator T&() const noexcept;
    template <class T>
    operator T&&() const noexcept;
};

namespace {

template <class T, std::size_t... I>
constexpr bool initialisableFrom(std::index_sequence<I...>) {
    return requires {
        T{(void(I), AnyMember{})...};
    };
}

// The number of members of an aggregate: the most initialisers its braces take.
template <class T, std::size_t count = 0>
constexpr std::size_t memberCount() {
    if constexpr (initialisableFrom<T>(std::make_index_sequence<count + 1>{})) {
        return memberCount<T, count + 1>();
    } else {
        return count;
    }
}

template <class Record>
constexpr bool membersDistinct() {
    const auto fields = fieldsOf<Record>();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        for (std::size_t j = i + 1; j < fields.size(); ++j) {
            if (fields[i].member == fields[j].member || fields[i].name == fields[j].name) {
                return false;
            }
        }
    }
    return true;
}

// The members that are not the file's content: the store of the record's texts, wherever it is.
template <class Record>
constexpr std::size_t undescribedMembers() {
    return requires(Record & record) {
        requires std::is_same_v<decltype(record.texts), TextStore>;
    }
    ? 1 : 0;
}

// A member added to a record without a description, or described twice, stops the build here.
template <class Record>
constexpr bool everyMemberDescribedOnce() {
    return memberCount<Record>() == fieldsOf<Record>().size() + undescribedMembers<Record>() &&
           membersDistinct<Record>();
}

template <class... Records>
constexpr bool everyRecordDescribedOnce(std::tuple<Records...>*) {
    return (everyMemberDescribedOnce<Records>() && ...);
}
static_assert(everyRecordDescribedOnce(static_cast<DescribedRecords*>(nullptr)),
              "describe each member of every record once");

// Every record that a field can hold, nested or in a table, is among the described records.
template <class T>
constexpr bool recordDescribed() {
    if constexpr (requires { typename T::value_type; }) {
        return recordDescribed<typename T::value_type>();
    } else if constexpr (std::is_class_v<T> && !std::is_same_v<T, Text> &&
                         !std::is_same_v<T, TriState>) {
        return DescribedRecord<T>;
    } else {
        return true;
    }
}
template <class... Held>
constexpr bool everyRecordHeldIsDescribed(TypeList<Held...>) {
    return (recordDescribed<Held>() && ...);
}
static_assert(everyRecordHeldIsDescribed(FieldTraits<FieldKind::record>::Holds{}) &&
                  everyRecordHeldIsDescribed(FieldTraits<FieldKind::table>::Holds{}) &&
                  everyRecordHeldIsDescribed(FieldTraits<FieldKind::address>::Holds{}),
              "a record held by a field is missing from DescribedRecords");

// The tables of a carbon rule's area follow AreaRef::Table.
static_assert(areaTables[static_cast<std::size_t>(AreaRef::Table::echoAreas)] ==
                  ReferencedTable(&Config::echoAreas) &&
              areaTables[static_cast<std::size_t>(AreaRef::Table::localAreas)] ==
                  ReferencedTable(&Config::localAreas) &&
              areaTables[static_cast<std::size_t>(AreaRef::Table::netMailAreas)] ==
                  ReferencedTable(&Config::netMailAreas) &&
              areaTables[static_cast<std::size_t>(AreaRef::Table::badArea)] ==
                  ReferencedTable(&Config::badArea));

}  // namespace

}  // namespace lantern
