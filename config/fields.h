#pragma once

// Every field of every record, described once: the name a dump prints and the member. The
// member's type gives its kind (config/field_traits.h), except where a description says more:
// a secret, a path, a flag, or the table a reference points into. The dump, the schema, the C
// interface, the summary, the keyword table and the tests walk these descriptions instead of
// spelling the fields again; so can any other reader of a record.
//
//   forEachRecordType(f)         f(std::type_identity<R>{}) for every described record R
//   RecordDescription<R>::name   "Config", "Link", ...
//   fieldsOf<R>()                R's fields in declared order
//   findField<R>(name)           the field printed as name, or nullptr
//   fieldFor(&R::member)         the field that describes a member, or nullptr
//   forEachField(record, f)      f(field, value) for every field; value is the member itself
//   visitField(record, field, f) f(value) for one field
//   visitFieldTraits(record, field, f)  f(traits, value), traits the FieldTraits of its kind
//   tableSize(record, field)     the number of elements of a table
//   tableName(table)             the name of a table of Config that references point into
//
// A table is a std::vector of texts, addresses or described records, and a nested record (the
// dupe and bad areas) is described too. A member added to a record without a line here, or a
// member of a type that no FieldTraits entry holds, stops the build (config/fields.cpp).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "config.h"  // relative, like every installed header
#include "field_traits.h"

namespace lantern {

// A described member of Record: its kind, which names the FieldTraits entry that reads it, and
// the member itself.
template <FieldKind Kind, class Record, class T>
struct Member {
    T Record::*pointer;

    friend constexpr bool operator==(const Member&, const Member&) = default;
};

namespace detail {

template <class... Lists>
struct Joined;
template <>
struct Joined<> {
    using type = TypeList<>;
};
template <class... A>
struct Joined<TypeList<A...>> {
    using type = TypeList<A...>;
};
template <class... A, class... B, class... Rest>
struct Joined<TypeList<A...>, TypeList<B...>, Rest...> : Joined<TypeList<A..., B...>, Rest...> {};

template <FieldKind Kind, class Record, class Types>
struct MembersOfKind;
template <FieldKind Kind, class Record, class... T>
struct MembersOfKind<Kind, Record, TypeList<T...>> {
    using type = TypeList<Member<Kind, Record, T>...>;
};

template <class Types>
struct VariantOf;
template <class... T>
struct VariantOf<TypeList<T...>> {
    using type = std::variant<T...>;
};

template <class Record, std::size_t... kinds>
auto memberVariant(std::index_sequence<kinds...>) -> typename VariantOf<typename Joined<
    typename MembersOfKind<FieldKind(kinds), Record,
                           typename FieldTraits<FieldKind(kinds)>::Holds>::type...>::type>::type;

template <class T, class... Held>
constexpr bool holds(TypeList<Held...>) {
    return (std::is_same_v<T, Held> || ...);
}

}  // namespace detail

// Whether the FieldTraits entry of kind holds members of type T.
template <FieldKind kind, class T>
constexpr bool kindHolds = detail::holds<T>(typename FieldTraits<kind>::Holds{});

// The kind a member's type gives when the description says nothing more: the first kind whose
// entry holds it. Secrets, paths and flags are said; so is the table a reference points into.
template <class T>
constexpr std::optional<FieldKind> kindOf = [] {
    return [&]<std::size_t... kinds>(std::index_sequence<kinds...>) {
        std::optional<FieldKind> found;
        ((found = !found && kindHolds<FieldKind(kinds), T> ? FieldKind(kinds) : found), ...);
        return found;
    }
    (std::make_index_sequence<fieldKindCount>{});
}();

// Any described member of Record: one alternative for each kind and member type the
// FieldTraits entries hold.
template <class Record>
using MemberOf =
    decltype(detail::memberVariant<Record>(std::make_index_sequence<fieldKindCount>{}));

template <class Record>
struct Field {
    std::string_view name;  // as the dump prints it
    FieldKind kind;         // the kind of member
    MemberOf<Record> member;
    ReferencedTable refersTo = {};  // for a reference by index: the table of Config it points into
};

// Specialised below for every described record: its name and its fields in declared order.
template <class Record>
struct RecordDescription;

template <class T>
concept DescribedRecord = requires {
    RecordDescription<T>::fields;
};

template <class Record>
constexpr std::span<const Field<Record>> fieldsOf() {
    return RecordDescription<Record>::fields;
}

template <class Record>
constexpr const Field<Record>* findField(std::string_view name) {
    for (const Field<Record>& field : RecordDescription<Record>::fields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

// The description of member, or nullptr for a member that is not described.
template <class Record, class T>
constexpr const Field<Record>* fieldFor(T Record::*member) {
    for (const Field<Record>& field : RecordDescription<Record>::fields) {
        const bool same = std::visit(
            [&]<FieldKind kind, class Described>(Member<kind, Record, Described> described) {
                if constexpr (std::is_same_v<Described, T>) {
                    return described.pointer == member;
                } else {
                    return false;
                }
            },
            field.member);
        if (same) {
            return &field;
        }
    }
    return nullptr;
}

// Calls visit(traits, value) with the member that field describes and the FieldTraits entry of
// its kind; value is const when record is.
template <class Record, class Visit>
constexpr decltype(auto) visitFieldTraits(Record& record,
                                          const Field<std::remove_const_t<Record>>& field,
                                          Visit&& visit) {
    using Plain = std::remove_const_t<Record>;
    return std::visit(
        [&]<FieldKind kind, class T>(Member<kind, Plain, T> member) -> decltype(auto) {
            return visit(FieldTraits<kind>{}, record.*member.pointer);
        },
        field.member);
}

// Calls visit(value) with the member that field describes; const when record is.
template <class Record, class Visit>
constexpr decltype(auto) visitField(Record& record, const Field<std::remove_const_t<Record>>& field,
                                    Visit&& visit) {
    return visitFieldTraits(record, field,
                            [&](auto, auto& value) -> decltype(auto) { return visit(value); });
}

// Calls visit(field, value) for every described field of record, in declared order.
template <class Record, class Visit>
constexpr void forEachField(Record& record, Visit&& visit) {
    for (const auto& field : fieldsOf<std::remove_const_t<Record>>()) {
        visitField(record, field, [&](auto& value) { visit(field, value); });
    }
}

// The number of elements of a table field; 0 for a field of another kind.
template <class Record>
constexpr std::size_t tableSize(const Record& record, const Field<Record>& field) {
    return visitField(record, field, [&](const auto& value) -> std::size_t {
        if constexpr (requires { value.size(); }) {
            return field.kind == FieldKind::table ? value.size() : 0;
        } else {
            return 0;
        }
    });
}

namespace describe {

// A field of the kind its member's type gives.
template <class R, class T>
constexpr Field<R> field(std::string_view name, T R::*member) {
    static_assert(kindOf<T>.has_value(), "a member type that no FieldTraits entry holds");
    static_assert(*kindOf<T> != FieldKind::reference || std::is_same_v<T, std::optional<AreaRef>>,
                  "a reference by index names the table it points into: describe::reference");
    return {name, *kindOf<T>, Member<*kindOf<T>, R, T>{member}};
}

template <FieldKind kind, class R, class T>
constexpr Field<R> ofKind(std::string_view name, T R::*member, ReferencedTable refersTo = {}) {
    static_assert(kindHolds<kind, T>, "the FieldTraits entry of this kind does not hold this type");
    return {name, kind, Member<kind, R, T>{member}, refersTo};
}

template <class R, class T>
constexpr Field<R> secret(std::string_view name, T R::*member) {
    return ofKind<FieldKind::secret>(name, member);
}
template <class R, class T>
constexpr Field<R> path(std::string_view name, T R::*member) {
    return ofKind<FieldKind::path>(name, member);
}
template <class R, class T>
constexpr Field<R> flag(std::string_view name, T R::*member) {
    return ofKind<FieldKind::flag>(name, member);
}
// A position in table, a table of Config.
template <class R, class T, class Table>
constexpr Field<R> reference(std::string_view name, T R::*member, Table Config::*table) {
    return ofKind<FieldKind::reference>(name, member, table);
}

}  // namespace describe

template <>
struct RecordDescription<NetAddress> {
    using R = NetAddress;
    static constexpr std::string_view name = "NetAddress";
    static constexpr std::array fields{
        describe::field("zone", &R::zone),     describe::field("net", &R::net),
        describe::field("node", &R::node),     describe::field("point", &R::point),
        describe::field("domain", &R::domain),
    };
};

template <>
struct RecordDescription<AreaLink> {
    using R = AreaLink;
    static constexpr std::string_view name = "AreaLink";
    static constexpr std::array fields{
        describe::reference("link", &R::link, &Config::links),
        describe::flag("export", &R::export_),
        describe::flag("import", &R::import_),
        describe::flag("mandatory", &R::mandatory),
    };
};

template <>
struct RecordDescription<Area> {
    using R = Area;
    static constexpr std::string_view name = "Area";
    static constexpr std::array fields{
        describe::field("areaName", &R::areaName),
        describe::path("fileName", &R::fileName),
        describe::field("description", &R::description),
        describe::field("msgbType", &R::msgbType),
        describe::reference("useAka", &R::useAka, &Config::addr),
        describe::field("areaLinks", &R::areaLinks),
        describe::field("purge", &R::purge),
        describe::field("maxMsgs", &R::maxMsgs),
        describe::field("dupeSize", &R::dupeSize),
        describe::field("dupeHistory", &R::dupeHistory),
        describe::flag("keepUnread", &R::keepUnread),
        describe::flag("killRead", &R::killRead),
        describe::field("dupeCheck", &R::dupeCheck),
        describe::flag("tinySB", &R::tinySB),
        describe::flag("hFlag", &R::hFlag),
        describe::flag("noPause", &R::noPause),
        describe::flag("mandatory", &R::mandatory),
        describe::flag("dosFile", &R::dosFile),
        describe::field("levelRead", &R::levelRead),
        describe::field("levelWrite", &R::levelWrite),
        describe::field("group", &R::group),
        describe::field("lArg", &R::lArg),
        describe::field("wArg", &R::wArg),
        describe::field("rArg", &R::rArg),
        describe::flag("ccOff", &R::ccOff),
        describe::field("filePerm", &R::filePerm),
        describe::flag("keepSB", &R::keepSB),
    };
};

template <>
struct RecordDescription<FileArea> {
    using R = FileArea;
    static constexpr std::string_view name = "FileArea";
    static constexpr std::array fields{
        describe::field("areaName", &R::areaName),
        describe::path("pathName", &R::pathName),
        describe::field("description", &R::description),
        describe::flag("passthrough", &R::passthrough),
        describe::reference("useAka", &R::useAka, &Config::addr),
        describe::field("areaLinks", &R::areaLinks),
        describe::field("levelRead", &R::levelRead),
        describe::field("levelWrite", &R::levelWrite),
        describe::flag("mandatory", &R::mandatory),
        describe::flag("hFlag", &R::hFlag),
        describe::flag("noPause", &R::noPause),
        describe::field("group", &R::group),
        describe::field("lArg", &R::lArg),
        describe::field("wArg", &R::wArg),
        describe::field("rArg", &R::rArg),
    };
};

template <>
struct RecordDescription<BbsArea> {
    using R = BbsArea;
    static constexpr std::string_view name = "BbsArea";
    static constexpr std::array fields{
        describe::field("areaName", &R::areaName),
        describe::path("pathName", &R::pathName),
        describe::field("description", &R::description),
    };
};

template <>
struct RecordDescription<Link> {
    using R = Link;
    static constexpr std::string_view name = "Link";
    static constexpr std::array fields{
        describe::field("hisAka", &R::hisAka),
        describe::reference("ourAka", &R::ourAka, &Config::addr),
        describe::field("name", &R::name),
        describe::secret("defaultPwd", &R::defaultPwd),
        describe::secret("pktPwd", &R::pktPwd),
        describe::secret("ticPwd", &R::ticPwd),
        describe::secret("areafixPwd", &R::areafixPwd),
        describe::secret("filefixPwd", &R::filefixPwd),
        describe::secret("bbsPwd", &R::bbsPwd),
        describe::secret("sessionPwd", &R::sessionPwd),
        describe::field("handle", &R::handle),
        describe::field("email", &R::email),
        describe::flag("autoAreaCreate", &R::autoAreaCreate),
        describe::flag("autoFileCreate", &R::autoFileCreate),
        describe::flag("areaFix", &R::areaFix),
        describe::flag("fileFix", &R::fileFix),
        describe::flag("forwardRequests", &R::forwardRequests),
        describe::flag("frequestFromUplink", &R::frequestFromUplink),
        describe::field("allowEmptyPktPwd", &R::allowEmptyPktPwd),
        describe::field("forwardPkts", &R::forwardPkts),
        describe::reference("packer", &R::packer, &Config::packs),
        describe::field("echoMailFlavour", &R::echoMailFlavour),
        describe::field("fileEchoFlavour", &R::fileEchoFlavour),
        describe::field("linkGrp", &R::linkGrp),
        describe::field("accessGrp", &R::accessGrp),
        describe::field("autoAreaCreateFile", &R::autoAreaCreateFile),
        describe::field("autoFileCreateFile", &R::autoFileCreateFile),
        describe::field("autoAreaCreateDefaults", &R::autoAreaCreateDefaults),
        describe::field("autoFileCreateDefaults", &R::autoFileCreateDefaults),
        describe::path("forwardRequestFile", &R::forwardRequestFile),
        describe::field("remoteRobotName", &R::remoteRobotName),
        describe::flag("pause", &R::pause),
        describe::field("autoPause", &R::autoPause),
        describe::field("level", &R::level),
        describe::field("arcmailSize", &R::arcmailSize),
        describe::field("export", &R::export_),
        describe::field("import", &R::import_),
        describe::field("mandatory", &R::mandatory),
        describe::field("optGrp", &R::optGrp),
    };
};

template <>
struct RecordDescription<Route> {
    using R = Route;
    static constexpr std::string_view name = "Route";
    static constexpr std::array fields{
        describe::field("flavour", &R::flavour),
        describe::flag("enc", &R::enc),
        describe::reference("target", &R::target, &Config::links),
        describe::field("routeVia", &R::routeVia),
        describe::field("pattern", &R::pattern),
    };
};

template <>
struct RecordDescription<Packer> {
    using R = Packer;
    static constexpr std::string_view name = "Packer";
    static constexpr std::array fields{
        describe::field("name", &R::name),
        describe::field("call", &R::call),
    };
};

template <>
struct RecordDescription<Unpacker> {
    using R = Unpacker;
    static constexpr std::string_view name = "Unpacker";
    static constexpr std::array fields{
        describe::field("offset", &R::offset), describe::field("matchCode", &R::matchCode),
        describe::field("mask", &R::mask),     describe::field("codeSize", &R::codeSize),
        describe::field("call", &R::call),
    };
};

template <>
struct RecordDescription<CarbonRule> {
    using R = CarbonRule;
    static constexpr std::string_view name = "CarbonRule";
    static constexpr std::array fields{
        describe::field("type", &R::type),          describe::field("text", &R::text),
        describe::field("reason", &R::reason),      describe::field("area", &R::area),
        describe::field("areaName", &R::areaName),  describe::flag("isEcho", &R::isEcho),
        describe::flag("isNetMail", &R::isNetMail), describe::flag("move", &R::move),
        describe::flag("external", &R::external),
    };
};

template <>
struct RecordDescription<Remap> {
    using R = Remap;
    static constexpr std::string_view name = "Remap";
    static constexpr std::array fields{
        describe::field("oldAddress", &R::oldAddress),
        describe::field("newAddress", &R::newAddress),
        describe::field("toName", &R::toName),
    };
};

template <>
struct RecordDescription<Nodelist> {
    using R = Nodelist;
    static constexpr std::string_view name = "Nodelist";
    static constexpr std::array fields{
        describe::field("nodelistName", &R::nodelistName),
        describe::field("diffUpdate", &R::diffUpdate),
        describe::field("fullUpdate", &R::fullUpdate),
        describe::field("defaultZone", &R::defaultZone),
        describe::field("format", &R::format),
    };
};

template <>
struct RecordDescription<Config> {
    using R = Config;
    static constexpr std::string_view name = "Config";
    static constexpr std::array fields{
        describe::field("versionMajor", &R::versionMajor),
        describe::field("versionMinor", &R::versionMinor),
        describe::field("name", &R::name),
        describe::field("location", &R::location),
        describe::field("sysop", &R::sysop),
        describe::field("addr", &R::addr),
        describe::field("publicDirs", &R::publicDirs),
        describe::field("links", &R::links),
        describe::path("inbound", &R::inbound),
        describe::path("outbound", &R::outbound),
        describe::path("protInbound", &R::protInbound),
        describe::path("listInbound", &R::listInbound),
        describe::path("localInbound", &R::localInbound),
        describe::path("tempInbound", &R::tempInbound),
        describe::path("logFileDir", &R::logFileDir),
        describe::path("dupeHistoryDir", &R::dupeHistoryDir),
        describe::path("nodelistDir", &R::nodelistDir),
        describe::path("msgBaseDir", &R::msgBaseDir),
        describe::path("magic", &R::magic),
        describe::path("areafixHelp", &R::areafixHelp),
        describe::path("filefixHelp", &R::filefixHelp),
        describe::path("tempOutbound", &R::tempOutbound),
        describe::path("ticOutbound", &R::ticOutbound),
        describe::path("fileAreaBaseDir", &R::fileAreaBaseDir),
        describe::path("passFileAreaDir", &R::passFileAreaDir),
        describe::path("semaDir", &R::semaDir),
        describe::path("badFilesDir", &R::badFilesDir),
        describe::field("logLevels", &R::logLevels),
        describe::field("dupeArea", &R::dupeArea),
        describe::field("badArea", &R::badArea),
        describe::field("netMailAreas", &R::netMailAreas),
        describe::field("echoAreas", &R::echoAreas),
        describe::field("localAreas", &R::localAreas),
        describe::field("fileAreas", &R::fileAreas),
        describe::field("bbsAreas", &R::bbsAreas),
        describe::field("routes", &R::routes),
        describe::field("routeFile", &R::routeFile),
        describe::field("routeMail", &R::routeMail),
        describe::field("packs", &R::packs),
        describe::field("unpacks", &R::unpacks),
        describe::path("intab", &R::intab),
        describe::path("outtab", &R::outtab),
        describe::field("echoTossLog", &R::echoTossLog),
        describe::field("importLog", &R::importLog),
        describe::field("linkWithImportLog", &R::linkWithImportLog),
        describe::field("lockFile", &R::lockFile),
        describe::field("logOwnerUser", &R::logOwnerUser),
        describe::field("logOwnerGroup", &R::logOwnerGroup),
        describe::field("logPerm", &R::logPerm),
        describe::path("fileAreasLog", &R::fileAreasLog),
        describe::path("longNameList", &R::longNameList),
        describe::path("fileNewAreasLog", &R::fileNewAreasLog),
        describe::path("fileArcList", &R::fileArcList),
        describe::path("filePassList", &R::filePassList),
        describe::path("fileDupeList", &R::fileDupeList),
        describe::path("msgIdFile", &R::msgIdFile),
        describe::field("carbons", &R::carbons),
        describe::flag("carbonAndQuit", &R::carbonAndQuit),
        describe::flag("carbonKeepSb", &R::carbonKeepSb),
        describe::field("configFiles", &R::configFiles),
        describe::field("remaps", &R::remaps),
        describe::flag("areafixFromPkt", &R::areafixFromPkt),
        describe::flag("areafixKillReports", &R::areafixKillReports),
        describe::flag("areafixKillRequests", &R::areafixKillRequests),
        describe::field("areafixMsgSize", &R::areafixMsgSize),
        describe::field("areafixSplitStr", &R::areafixSplitStr),
        describe::field("publicGroup", &R::publicGroup),
        describe::field("reportTo", &R::reportTo),
        describe::flag("logEchoToScreen", &R::logEchoToScreen),
        describe::flag("separateBundles", &R::separateBundles),
        describe::field("defArcmailSize", &R::defArcmailSize),
        describe::flag("ignoreCapWord", &R::ignoreCapWord),
        describe::field("afterUnpack", &R::afterUnpack),
        describe::field("beforePack", &R::beforePack),
        describe::flag("createDirs", &R::createDirs),
        describe::flag("longDirNames", &R::longDirNames),
        describe::flag("splitDirs", &R::splitDirs),
        describe::flag("addDlc", &R::addDlc),
        describe::flag("fileSingleDescLine", &R::fileSingleDescLine),
        describe::flag("fileCheckDest", &R::fileCheckDest),
        describe::flag("filefixKillReports", &R::filefixKillReports),
        describe::flag("filefixKillRequests", &R::filefixKillRequests),
        describe::field("fileDescPos", &R::fileDescPos),
        describe::field("dlcDigits", &R::dlcDigits),
        describe::field("fileMaxDupeAge", &R::fileMaxDupeAge),
        describe::field("fileFileUMask", &R::fileFileUMask),
        describe::field("fileDirUMask", &R::fileDirUMask),
        describe::secret("fileLocalPwd", &R::fileLocalPwd),
        describe::field("fileLDescString", &R::fileLDescString),
        describe::field("nodelists", &R::nodelists),
        describe::field("fidoUserList", &R::fidoUserList),
    };
};

// Every described record, the whole configuration first.
using DescribedRecords = std::tuple<Config, Link, Area, FileArea, BbsArea, AreaLink, Route, Packer,
                                    Unpacker, CarbonRule, Remap, Nodelist, NetAddress>;

template <class Visit>
constexpr void forEachRecordType(Visit&& visit) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (visit(std::type_identity<std::tuple_element_t<I, DescribedRecords>>{}), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<DescribedRecords>>{});
}

constexpr std::string_view tableName(const ReferencedTable& table) {
    return std::visit(
        [](auto member) -> std::string_view {
            if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                return {};
            } else {
                return fieldFor(member)->name;
            }
        },
        table);
}

}  // namespace lantern
