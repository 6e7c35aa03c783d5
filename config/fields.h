#pragma once

// Every field of every record, described once: the name a dump prints, the member, and what
// kind of value it holds. The dump, the summary, the keyword table and the tests walk these
// descriptions instead of spelling the fields again; so can any other reader of a record.
//
//   forEachRecordType(f)         f(std::type_identity<R>{}) for every described record R
//   RecordDescription<R>::name   "Config", "Link", ...
//   fieldsOf<R>()                R's fields in declared order
//   findField<R>(name)           the field printed as name, or nullptr
//   fieldFor(&R::member)         the field that describes a member, or nullptr
//   forEachField(record, f)      f(field, value) for every field; value is the member itself
//   visitField(record, field, f) f(value) for one field
//   tableSize(record, field)     the number of elements of a table
//
// A value is one of the member types below; a table is a std::vector of texts, addresses or
// described records, and a nested record (the dupe and bad areas) is described too. A member
// added to a record without a line here stops the build (config/fields.cpp).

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

namespace lantern {

enum class FieldKind : std::uint8_t {
    text,       // a text (or a single group character)
    secret,     // a password: a text that is not shown unless asked for
    path,       // a text naming a directory or a file
    number,     // an integer
    flag,       // an integer that is 0 (off) or not
    triState,   // a TriState: on, off or not given
    reference,  // a position in another table (refersTo names it), or none
    address,    // a NetAddress
    bytes,      // a std::vector<std::uint8_t>
    record,     // a nested described record
    table,      // a std::vector of texts, addresses or described records
};

// The member types a described field can have.
template <class Record>
using MemberOf = std::variant<
    Text Record::*, std::optional<std::string> Record::*, std::int32_t Record::*,
    std::uint32_t Record::*, std::uint8_t Record::*, char Record::*, TriState Record::*,
    Index Record::*, LinkIndex Record::*, NetAddress Record::*, std::vector<std::uint8_t> Record::*,
    std::optional<AreaRef> Record::*, Area Record::*, std::vector<std::string> Record::*,
    std::vector<NetAddress> Record::*, std::vector<Link> Record::*, std::vector<Area> Record::*,
    std::vector<FileArea> Record::*, std::vector<BbsArea> Record::*,
    std::vector<AreaLink> Record::*, std::vector<Route> Record::*, std::vector<Packer> Record::*,
    std::vector<Unpacker> Record::*, std::vector<CarbonRule> Record::*,
    std::vector<Remap> Record::*, std::vector<Nodelist> Record::*>;

template <class Record>
struct Field {
    std::string_view name;  // as the dump prints it
    FieldKind kind;
    MemberOf<Record> member;
    std::string_view refersTo = {};  // for a reference: the table of Config it points into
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
        if (field.member == MemberOf<Record>(member)) {
            return &field;
        }
    }
    return nullptr;
}

// Calls visit(value) with the member that field describes; const when record is.
template <class Record, class Visit>
constexpr decltype(auto) visitField(Record& record, const Field<std::remove_const_t<Record>>& field,
                                    Visit&& visit) {
    return std::visit([&](auto member) -> decltype(auto) { return visit(record.*member); },
                      field.member);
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

using K = FieldKind;

template <class R>
constexpr Field<R> text(std::string_view name, auto R::*member) {
    return {name, K::text, member};
}
template <class R>
constexpr Field<R> secret(std::string_view name, Text R::*member) {
    return {name, K::secret, member};
}
template <class R>
constexpr Field<R> path(std::string_view name, Text R::*member) {
    return {name, K::path, member};
}
template <class R>
constexpr Field<R> number(std::string_view name, auto R::*member) {
    return {name, K::number, member};
}
template <class R>
constexpr Field<R> flag(std::string_view name, auto R::*member) {
    return {name, K::flag, member};
}
template <class R>
constexpr Field<R> triState(std::string_view name, TriState R::*member) {
    return {name, K::triState, member};
}
template <class R>
constexpr Field<R> reference(std::string_view name, auto R::*member, std::string_view table) {
    return {name, K::reference, member, table};
}
template <class R>
constexpr Field<R> address(std::string_view name, NetAddress R::*member) {
    return {name, K::address, member};
}
template <class R>
constexpr Field<R> bytes(std::string_view name, std::vector<std::uint8_t> R::*member) {
    return {name, K::bytes, member};
}
template <class R>
constexpr Field<R> record(std::string_view name, auto R::*member) {
    return {name, K::record, member};
}
template <class R>
constexpr Field<R> table(std::string_view name, auto R::*member) {
    return {name, K::table, member};
}

}  // namespace describe

template <>
struct RecordDescription<NetAddress> {
    using R = NetAddress;
    static constexpr std::string_view name = "NetAddress";
    static constexpr std::array fields{
        describe::number("zone", &R::zone),   describe::number("net", &R::net),
        describe::number("node", &R::node),   describe::number("point", &R::point),
        describe::text("domain", &R::domain),
    };
};

template <>
struct RecordDescription<AreaLink> {
    using R = AreaLink;
    static constexpr std::string_view name = "AreaLink";
    static constexpr std::array fields{
        describe::reference("link", &R::link, "links"),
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
        describe::text("areaName", &R::areaName),
        describe::path("fileName", &R::fileName),
        describe::text("description", &R::description),
        describe::number("msgbType", &R::msgbType),
        describe::reference("useAka", &R::useAka, "addr"),
        describe::table("areaLinks", &R::areaLinks),
        describe::number("purge", &R::purge),
        describe::number("maxMsgs", &R::maxMsgs),
        describe::number("dupeSize", &R::dupeSize),
        describe::number("dupeHistory", &R::dupeHistory),
        describe::flag("keepUnread", &R::keepUnread),
        describe::flag("killRead", &R::killRead),
        describe::number("dupeCheck", &R::dupeCheck),
        describe::flag("tinySB", &R::tinySB),
        describe::flag("hFlag", &R::hFlag),
        describe::flag("noPause", &R::noPause),
        describe::flag("mandatory", &R::mandatory),
        describe::flag("dosFile", &R::dosFile),
        describe::number("levelRead", &R::levelRead),
        describe::number("levelWrite", &R::levelWrite),
        describe::text("group", &R::group),
        describe::text("lArg", &R::lArg),
        describe::text("wArg", &R::wArg),
        describe::text("rArg", &R::rArg),
        describe::flag("ccOff", &R::ccOff),
        describe::number("filePerm", &R::filePerm),
        describe::flag("keepSB", &R::keepSB),
    };
};

template <>
struct RecordDescription<FileArea> {
    using R = FileArea;
    static constexpr std::string_view name = "FileArea";
    static constexpr std::array fields{
        describe::text("areaName", &R::areaName),
        describe::path("pathName", &R::pathName),
        describe::text("description", &R::description),
        describe::flag("passthrough", &R::passthrough),
        describe::reference("useAka", &R::useAka, "addr"),
        describe::table("areaLinks", &R::areaLinks),
        describe::number("levelRead", &R::levelRead),
        describe::number("levelWrite", &R::levelWrite),
        describe::flag("mandatory", &R::mandatory),
        describe::flag("hFlag", &R::hFlag),
        describe::flag("noPause", &R::noPause),
        describe::text("group", &R::group),
        describe::text("lArg", &R::lArg),
        describe::text("wArg", &R::wArg),
        describe::text("rArg", &R::rArg),
    };
};

template <>
struct RecordDescription<BbsArea> {
    using R = BbsArea;
    static constexpr std::string_view name = "BbsArea";
    static constexpr std::array fields{
        describe::text("areaName", &R::areaName),
        describe::path("pathName", &R::pathName),
        describe::text("description", &R::description),
    };
};

template <>
struct RecordDescription<Link> {
    using R = Link;
    static constexpr std::string_view name = "Link";
    static constexpr std::array fields{
        describe::address("hisAka", &R::hisAka),
        describe::reference("ourAka", &R::ourAka, "addr"),
        describe::text("name", &R::name),
        describe::secret("defaultPwd", &R::defaultPwd),
        describe::secret("pktPwd", &R::pktPwd),
        describe::secret("ticPwd", &R::ticPwd),
        describe::secret("areafixPwd", &R::areafixPwd),
        describe::secret("filefixPwd", &R::filefixPwd),
        describe::secret("bbsPwd", &R::bbsPwd),
        describe::secret("sessionPwd", &R::sessionPwd),
        describe::text("handle", &R::handle),
        describe::text("email", &R::email),
        describe::flag("autoAreaCreate", &R::autoAreaCreate),
        describe::flag("autoFileCreate", &R::autoFileCreate),
        describe::flag("areaFix", &R::areaFix),
        describe::flag("fileFix", &R::fileFix),
        describe::flag("forwardRequests", &R::forwardRequests),
        describe::flag("frequestFromUplink", &R::frequestFromUplink),
        describe::number("allowEmptyPktPwd", &R::allowEmptyPktPwd),
        describe::number("forwardPkts", &R::forwardPkts),
        describe::reference("packer", &R::packer, "packs"),
        describe::number("echoMailFlavour", &R::echoMailFlavour),
        describe::number("fileEchoFlavour", &R::fileEchoFlavour),
        describe::text("linkGrp", &R::linkGrp),
        describe::text("accessGrp", &R::accessGrp),
        describe::text("autoAreaCreateFile", &R::autoAreaCreateFile),
        describe::text("autoFileCreateFile", &R::autoFileCreateFile),
        describe::text("autoAreaCreateDefaults", &R::autoAreaCreateDefaults),
        describe::text("autoFileCreateDefaults", &R::autoFileCreateDefaults),
        describe::path("forwardRequestFile", &R::forwardRequestFile),
        describe::text("remoteRobotName", &R::remoteRobotName),
        describe::flag("pause", &R::pause),
        describe::number("autoPause", &R::autoPause),
        describe::number("level", &R::level),
        describe::number("arcmailSize", &R::arcmailSize),
        describe::triState("export", &R::export_),
        describe::triState("import", &R::import_),
        describe::triState("mandatory", &R::mandatory),
        describe::text("optGrp", &R::optGrp),
    };
};

template <>
struct RecordDescription<Route> {
    using R = Route;
    static constexpr std::string_view name = "Route";
    static constexpr std::array fields{
        describe::number("flavour", &R::flavour),
        describe::flag("enc", &R::enc),
        describe::reference("target", &R::target, "links"),
        describe::number("routeVia", &R::routeVia),
        describe::text("pattern", &R::pattern),
    };
};

template <>
struct RecordDescription<Packer> {
    using R = Packer;
    static constexpr std::string_view name = "Packer";
    static constexpr std::array fields{
        describe::text("name", &R::name),
        describe::text("call", &R::call),
    };
};

template <>
struct RecordDescription<Unpacker> {
    using R = Unpacker;
    static constexpr std::string_view name = "Unpacker";
    static constexpr std::array fields{
        describe::number("offset", &R::offset), describe::bytes("matchCode", &R::matchCode),
        describe::bytes("mask", &R::mask),      describe::number("codeSize", &R::codeSize),
        describe::text("call", &R::call),
    };
};

template <>
struct RecordDescription<CarbonRule> {
    using R = CarbonRule;
    static constexpr std::string_view name = "CarbonRule";
    static constexpr std::array fields{
        describe::number("type", &R::type),
        describe::text("text", &R::text),
        describe::text("reason", &R::reason),
        describe::reference("area", &R::area, "netMailAreas, echoAreas, localAreas or badArea"),
        describe::text("areaName", &R::areaName),
        describe::flag("isEcho", &R::isEcho),
        describe::flag("isNetMail", &R::isNetMail),
        describe::flag("move", &R::move),
        describe::flag("external", &R::external),
    };
};

template <>
struct RecordDescription<Remap> {
    using R = Remap;
    static constexpr std::string_view name = "Remap";
    static constexpr std::array fields{
        describe::address("oldAddress", &R::oldAddress),
        describe::address("newAddress", &R::newAddress),
        describe::text("toName", &R::toName),
    };
};

template <>
struct RecordDescription<Nodelist> {
    using R = Nodelist;
    static constexpr std::string_view name = "Nodelist";
    static constexpr std::array fields{
        describe::text("nodelistName", &R::nodelistName),
        describe::text("diffUpdate", &R::diffUpdate),
        describe::text("fullUpdate", &R::fullUpdate),
        describe::number("defaultZone", &R::defaultZone),
        describe::number("format", &R::format),
    };
};

template <>
struct RecordDescription<Config> {
    using R = Config;
    static constexpr std::string_view name = "Config";
    static constexpr std::array fields{
        describe::number("versionMajor", &R::versionMajor),
        describe::number("versionMinor", &R::versionMinor),
        describe::text("name", &R::name),
        describe::text("location", &R::location),
        describe::text("sysop", &R::sysop),
        describe::table("addr", &R::addr),
        describe::table("publicDirs", &R::publicDirs),
        describe::table("links", &R::links),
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
        describe::text("logLevels", &R::logLevels),
        describe::record("dupeArea", &R::dupeArea),
        describe::record("badArea", &R::badArea),
        describe::table("netMailAreas", &R::netMailAreas),
        describe::table("echoAreas", &R::echoAreas),
        describe::table("localAreas", &R::localAreas),
        describe::table("fileAreas", &R::fileAreas),
        describe::table("bbsAreas", &R::bbsAreas),
        describe::table("routes", &R::routes),
        describe::table("routeFile", &R::routeFile),
        describe::table("routeMail", &R::routeMail),
        describe::table("packs", &R::packs),
        describe::table("unpacks", &R::unpacks),
        describe::path("intab", &R::intab),
        describe::path("outtab", &R::outtab),
        describe::text("echoTossLog", &R::echoTossLog),
        describe::text("importLog", &R::importLog),
        describe::text("linkWithImportLog", &R::linkWithImportLog),
        describe::text("lockFile", &R::lockFile),
        describe::number("logOwnerUser", &R::logOwnerUser),
        describe::number("logOwnerGroup", &R::logOwnerGroup),
        describe::number("logPerm", &R::logPerm),
        describe::path("fileAreasLog", &R::fileAreasLog),
        describe::path("longNameList", &R::longNameList),
        describe::path("fileNewAreasLog", &R::fileNewAreasLog),
        describe::path("fileArcList", &R::fileArcList),
        describe::path("filePassList", &R::filePassList),
        describe::path("fileDupeList", &R::fileDupeList),
        describe::path("msgIdFile", &R::msgIdFile),
        describe::table("carbons", &R::carbons),
        describe::flag("carbonAndQuit", &R::carbonAndQuit),
        describe::flag("carbonKeepSb", &R::carbonKeepSb),
        describe::table("configFiles", &R::configFiles),
        describe::table("remaps", &R::remaps),
        describe::flag("areafixFromPkt", &R::areafixFromPkt),
        describe::flag("areafixKillReports", &R::areafixKillReports),
        describe::flag("areafixKillRequests", &R::areafixKillRequests),
        describe::number("areafixMsgSize", &R::areafixMsgSize),
        describe::text("areafixSplitStr", &R::areafixSplitStr),
        describe::text("publicGroup", &R::publicGroup),
        describe::text("reportTo", &R::reportTo),
        describe::flag("logEchoToScreen", &R::logEchoToScreen),
        describe::flag("separateBundles", &R::separateBundles),
        describe::number("defArcmailSize", &R::defArcmailSize),
        describe::flag("ignoreCapWord", &R::ignoreCapWord),
        describe::text("afterUnpack", &R::afterUnpack),
        describe::text("beforePack", &R::beforePack),
        describe::flag("createDirs", &R::createDirs),
        describe::flag("longDirNames", &R::longDirNames),
        describe::flag("splitDirs", &R::splitDirs),
        describe::flag("addDlc", &R::addDlc),
        describe::flag("fileSingleDescLine", &R::fileSingleDescLine),
        describe::flag("fileCheckDest", &R::fileCheckDest),
        describe::flag("filefixKillReports", &R::filefixKillReports),
        describe::flag("filefixKillRequests", &R::filefixKillRequests),
        describe::number("fileDescPos", &R::fileDescPos),
        describe::number("dlcDigits", &R::dlcDigits),
        describe::number("fileMaxDupeAge", &R::fileMaxDupeAge),
        describe::number("fileFileUMask", &R::fileFileUMask),
        describe::number("fileDirUMask", &R::fileDirUMask),
        describe::secret("fileLocalPwd", &R::fileLocalPwd),
        describe::text("fileLDescString", &R::fileLDescString),
        describe::table("nodelists", &R::nodelists),
        describe::text("fidoUserList", &R::fidoUserList),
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

}  // namespace lantern
