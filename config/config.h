#pragma once

// The configuration record and its load and free entry points.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Relative, so that the installed headers find each other under include/lantern/.
#include "../common/address.h"
#include "lantern/export.h"
#include "text_store.h"

namespace lantern {

using Index = std::optional<std::size_t>;  // a reference: a position in another table

// The same for an area's links, in a quarter of the room: a hub's areas hold millions of them,
// and this keeps an area link in 8 bytes. It reads like an Index and converts to one.
class LinkIndex {
  public:
    constexpr LinkIndex() = default;
    constexpr LinkIndex(std::nullopt_t) {}
    constexpr LinkIndex(std::uint32_t position) : position_(position) {}

    constexpr bool has_value() const { return position_ != none; }
    constexpr explicit operator bool() const { return has_value(); }
    // The position; only for an index that has one.
    constexpr std::uint32_t operator*() const { return position_; }
    constexpr void reset() { position_ = none; }
    constexpr operator Index() const { return has_value() ? Index(position_) : std::nullopt; }

    friend constexpr bool operator==(LinkIndex, LinkIndex) = default;

  private:
    static constexpr std::uint32_t none = 0xFFFFFFFFu;  // no table holds this many links

    std::uint32_t position_ = none;
};

enum MsgBaseType : std::int32_t {
    msgBaseMsg = 1,
    msgBaseSquish = 2,
    msgBasePassthrough = 4,
    msgBaseJam = 8
};
enum DupeCheck : std::uint8_t { dupeCheckOff = 0, dupeCheckMove = 1, dupeCheckDel = 2 };
enum Flavour : std::uint8_t {
    flavourNormal = 0,
    flavourHold = 1,
    flavourCrash = 2,
    flavourDirect = 3,
    flavourImmediate = 4
};
enum RouteVia : std::uint8_t {
    routeViaNone = 0,
    routeViaHost = 1,
    routeViaHub = 2,
    routeViaBoss = 3,
    routeViaNoRoute = 4
};
enum CarbonType : std::uint8_t {
    carbonTo = 0,
    carbonFrom = 1,
    carbonKludge = 2,
    carbonSubj = 3,
    carbonText = 4
};
enum class TriState : std::uint8_t { unset, on, off };

struct AreaLink {
    LinkIndex link;            // in Config::links
    std::uint8_t export_ = 0;  // "export" (a reserved word)
    std::uint8_t import_ = 0;
    std::uint8_t mandatory = 0;
};

struct Area {
    Text areaName;
    Text fileName;
    Text description;
    std::int32_t msgbType = 0;
    Index useAka;  // in Config::addr
    std::vector<AreaLink> areaLinks;
    std::int32_t purge = 0;
    std::int32_t maxMsgs = 0;
    std::int32_t dupeSize = 0;
    std::int32_t dupeHistory = 0;
    std::uint8_t keepUnread = 0;
    std::uint8_t killRead = 0;
    std::uint8_t dupeCheck = dupeCheckOff;
    std::uint8_t tinySB = 0;
    std::uint8_t hFlag = 0;
    std::uint8_t noPause = 0;
    std::uint8_t mandatory = 0;
    std::uint8_t dosFile = 0;
    std::int32_t levelRead = 0;
    std::int32_t levelWrite = 0;
    char group = 0;
    Text lArg;
    Text wArg;
    Text rArg;
    std::uint32_t ccOff = 0;
    std::int32_t filePerm = 0;
    std::uint32_t keepSB = 0;
};

struct FileArea {
    Text areaName;
    Text pathName;
    Text description;
    std::uint32_t passthrough = 0;
    Index useAka;  // in Config::addr
    std::vector<AreaLink> areaLinks;
    std::int32_t levelRead = 0;
    std::int32_t levelWrite = 0;
    std::uint8_t mandatory = 0;
    std::uint8_t hFlag = 0;
    std::uint8_t noPause = 0;
    char group = 0;
    Text lArg;
    Text wArg;
    Text rArg;
};

struct BbsArea {
    Text areaName;
    Text pathName;
    Text description;
};

struct Link {
    NetAddress hisAka;
    Index ourAka;  // in Config::addr
    Text name;
    Text defaultPwd;
    Text pktPwd;
    Text ticPwd;
    Text areafixPwd;
    Text filefixPwd;
    Text bbsPwd;
    Text sessionPwd;
    Text handle;
    Text email;
    std::uint32_t autoAreaCreate = 0;
    std::uint32_t autoFileCreate = 0;
    std::uint32_t areaFix = 0;
    std::uint32_t fileFix = 0;
    std::uint32_t forwardRequests = 0;
    std::uint32_t frequestFromUplink = 0;
    std::int32_t allowEmptyPktPwd = 0;
    std::uint8_t forwardPkts = 0;
    Index packer;  // in Config::packs
    std::uint8_t echoMailFlavour = flavourNormal;
    std::uint8_t fileEchoFlavour = flavourNormal;
    Text linkGrp;
    Text accessGrp;
    Text autoAreaCreateFile;
    Text autoFileCreateFile;
    Text autoAreaCreateDefaults;
    Text autoFileCreateDefaults;
    Text forwardRequestFile;
    Text remoteRobotName;
    std::uint32_t pause = 0;
    std::int32_t autoPause = 0;
    std::uint32_t level = 0;
    std::uint32_t arcmailSize = 0;
    TriState export_ = TriState::unset;  // "export" (a reserved word)
    TriState import_ = TriState::unset;
    TriState mandatory = TriState::unset;
    Text optGrp;
};

struct Route {
    std::uint8_t flavour = flavourNormal;
    std::uint8_t enc = 0;
    Index target;  // in Config::links
    std::uint8_t routeVia = routeViaNone;
    Text pattern;
};

struct Packer {
    Text name;
    Text call;
};

struct Unpacker {
    std::int32_t offset = 0;
    std::vector<std::uint8_t> matchCode;
    std::vector<std::uint8_t> mask;
    std::int32_t codeSize = 0;
    Text call;
};

// Where a carbon rule's copies go, found after loading.
struct AreaRef {
    enum class Table : std::uint8_t { echoAreas, localAreas, netMailAreas, badArea };
    Table table = Table::badArea;
    std::size_t index = 0;  // unused for badArea
};

struct CarbonRule {
    std::uint8_t type = carbonTo;
    Text text;
    Text reason;
    std::optional<AreaRef> area;
    Text areaName;
    std::uint32_t isEcho = 0;
    std::uint32_t isNetMail = 0;
    std::uint32_t move = 0;
    std::uint32_t external = 0;
};

struct Remap {
    NetAddress oldAddress;
    NetAddress newAddress;
    Text toName;
};

struct Nodelist {
    Text nodelistName;
    Text diffUpdate;
    Text fullUpdate;
    std::uint32_t defaultZone = 0;
    std::int32_t format = 0;
};

// Everything the configuration file says. Counted tables are vectors; references between
// parts are positions in the table they point into.
struct Config {
    std::int32_t versionMajor = 0;
    std::int32_t versionMinor = 0;
    Text name;
    Text location;
    Text sysop;
    std::vector<NetAddress> addr;
    std::vector<std::string> publicDirs;
    std::vector<Link> links;
    Text inbound;
    Text outbound;
    Text protInbound;
    Text listInbound;
    Text localInbound;
    Text tempInbound;
    Text logFileDir;
    Text dupeHistoryDir;
    Text nodelistDir;
    Text msgBaseDir;
    Text magic;
    Text areafixHelp;
    Text filefixHelp;
    Text tempOutbound;
    Text ticOutbound;
    Text fileAreaBaseDir;
    Text passFileAreaDir;
    Text semaDir;
    Text badFilesDir;
    Text logLevels;
    Area dupeArea;
    Area badArea;
    std::vector<Area> netMailAreas;
    std::vector<Area> echoAreas;
    std::vector<Area> localAreas;
    std::vector<FileArea> fileAreas;
    std::vector<BbsArea> bbsAreas;
    std::vector<Route> routes;
    std::vector<Route> routeFile;
    std::vector<Route> routeMail;
    std::vector<Packer> packs;
    std::vector<Unpacker> unpacks;
    Text intab;
    Text outtab;
    Text echoTossLog;
    Text importLog;
    Text linkWithImportLog;
    Text lockFile;
    std::int32_t logOwnerUser = -1;
    std::int32_t logOwnerGroup = -1;
    std::uint32_t logPerm = 0xFFFFFFFFu;
    Text fileAreasLog;
    Text longNameList;
    Text fileNewAreasLog;
    Text fileArcList;
    Text filePassList;
    Text fileDupeList;
    Text msgIdFile;
    std::vector<CarbonRule> carbons;
    std::uint32_t carbonAndQuit = 0;
    std::uint32_t carbonKeepSb = 0;
    std::vector<std::string> configFiles;
    std::vector<Remap> remaps;
    std::uint32_t areafixFromPkt = 0;
    std::uint32_t areafixKillReports = 0;
    std::uint32_t areafixKillRequests = 0;
    std::uint32_t areafixMsgSize = 0;
    Text areafixSplitStr;
    Text publicGroup;
    Text reportTo;
    std::uint32_t logEchoToScreen = 0;
    std::uint32_t separateBundles = 0;
    std::uint32_t defArcmailSize = 0;
    std::uint32_t ignoreCapWord = 0;
    Text afterUnpack;
    Text beforePack;
    std::uint32_t createDirs = 0;
    std::uint32_t longDirNames = 0;
    std::uint32_t splitDirs = 0;
    std::uint32_t addDlc = 0;
    std::uint32_t fileSingleDescLine = 0;
    std::uint32_t fileCheckDest = 0;
    std::uint32_t filefixKillReports = 0;
    std::uint32_t filefixKillRequests = 0;
    std::uint32_t fileDescPos = 0;
    std::uint32_t dlcDigits = 0;
    std::uint32_t fileMaxDupeAge = 0;
    std::uint32_t fileFileUMask = 0;
    std::uint32_t fileDirUMask = 0;
    Text fileLocalPwd;
    Text fileLDescString;
    std::vector<Nodelist> nodelists;
    Text fidoUserList;

    // Where the texts of the record are kept (not part of the file's content, so not among the
    // described fields).
    TextStore texts;
};

// Locates, reads and checks the configuration, for the tools; a program that must keep control
// uses loadConfiguration() of load.h. Ends the program with status 1 when no file is
// found or when any statement failed; nothing when the located file does not open.
LANTERN_EXPORT std::unique_ptr<Config> loadConfig();

// Ends the life of a record that loadConfig returned.
LANTERN_EXPORT void freeConfig(std::unique_ptr<Config> config);

}  // namespace lantern
