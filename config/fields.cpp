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

static_assert(everyMemberDescribedOnce<Config>(), "describe each member of Config once");
static_assert(everyMemberDescribedOnce<Link>(), "describe each member of Link once");
static_assert(everyMemberDescribedOnce<Area>(), "describe each member of Area once");
static_assert(everyMemberDescribedOnce<FileArea>(), "describe each member of FileArea once");
static_assert(everyMemberDescribedOnce<BbsArea>(), "describe each member of BbsArea once");
static_assert(everyMemberDescribedOnce<AreaLink>(), "describe each member of AreaLink once");
static_assert(everyMemberDescribedOnce<Route>(), "describe each member of Route once");
static_assert(everyMemberDescribedOnce<Packer>(), "describe each member of Packer once");
static_assert(everyMemberDescribedOnce<Unpacker>(), "describe each member of Unpacker once");
static_assert(everyMemberDescribedOnce<CarbonRule>(), "describe each member of CarbonRule once");
static_assert(everyMemberDescribedOnce<Remap>(), "describe each member of Remap once");
static_assert(everyMemberDescribedOnce<Nodelist>(), "describe each member of Nodelist once");
static_assert(everyMemberDescribedOnce<NetAddress>(), "describe each member of NetAddress once");
static_assert(std::tuple_size_v<DescribedRecords> == 13, "a record is missing a line above");

}  // namespace

}  // namespace lantern
