#include "config/fields.h"

namespace lantern {

// Converts to any member type, so that a record can be brace-initialised from a row of them.
// Only named in unevaluated checks, so never defined (and not internal, so no compiler asks).
struct AnyMember {
    template <class T>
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

// A member added to a record without a description, or described twice, stops the build here.
template <class Record>
constexpr bool everyMemberDescribedOnce() {
    return memberCount<Record>() == fieldsOf<Record>().size() && membersDistinct<Record>();
}

static_assert(everyMemberDescribedOnce<Config>());
static_assert(everyMemberDescribedOnce<Link>());
static_assert(everyMemberDescribedOnce<Area>());
static_assert(everyMemberDescribedOnce<FileArea>());
static_assert(everyMemberDescribedOnce<BbsArea>());
static_assert(everyMemberDescribedOnce<AreaLink>());
static_assert(everyMemberDescribedOnce<Route>());
static_assert(everyMemberDescribedOnce<Packer>());
static_assert(everyMemberDescribedOnce<Unpacker>());
static_assert(everyMemberDescribedOnce<CarbonRule>());
static_assert(everyMemberDescribedOnce<Remap>());
static_assert(everyMemberDescribedOnce<Nodelist>());
static_assert(everyMemberDescribedOnce<NetAddress>());
static_assert(std::tuple_size_v<DescribedRecords> == 13, "a record is missing a line above");

}  // namespace

}  // namespace lantern
