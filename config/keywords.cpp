/*
 * Maps the first word of a configuration line to the handler that reads the rest of it, ignoring
 * the case of A-Z. buildTable lists the names with their handlers, and keywordTable builds that
 * list once and shares it. findKeyword lowers the word into a local buffer and looks it up in a
 * KeywordIndex, which is also built once, on the first lookup that needs it. The index stores
 * positions in the table, so the table must neither change nor go away while the index exists.
 */
#include "config/keywords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "common/text.h"
#include "config/areas.h"
#include "config/carbons.h"
#include "config/fileareas.h"
#include "config/links.h"
#include "config/lists.h"
#include "config/load.h"
#include "config/routing.h"
#include "config/simple.h"

namespace lantern {

namespace {

// Builds an entry whose third member is true; the plain entries in the table leave that member at
// its default.
template <class AnyHandler>
Keyword secret(std::string_view name, AnyHandler handler) {
    return Keyword{name, std::move(handler), true};
}

// Names must differ even when case is ignored, and may have at most maxKeywordLength characters,
// or the index cannot hold them properly. Two names may share a target: netMailarea and netarea
// fill the same table, manual and mandatory set the same member, and carbonarea and carboncopy use
// the same handler.
std::vector<Keyword> buildTable() {
    using C = Config;
    using L = Link;
    // A vector made from a braced list copies its elements, so Keyword and the handlers in it have
    // to stay copyable.
    return {
        {"version", parseVersion},
        {"name", textStatement(&C::name)},
        {"location", textStatement(&C::location)},
        {"sysop", textStatement(&C::sysop)},
        {"address", parseOwnAddress},
        {"inbound", pathStatement(&C::inbound)},
        {"protinbound", pathStatement(&C::protInbound)},
        {"listinbound", pathStatement(&C::listInbound)},
        {"localinbound", pathStatement(&C::localInbound)},
        {"tempinbound", pathStatement(&C::tempInbound)},
        {"outbound", pathStatement(&C::outbound)},
        {"ticoutbound", pathStatement(&C::ticOutbound)},
        {"public", parsePublicDir},
        {"logfiledir", pathStatement(&C::logFileDir)},
        {"dupehistorydir", pathStatement(&C::dupeHistoryDir)},
        {"nodelistdir", pathStatement(&C::nodelistDir)},
        {"fileareabasedir", pathStatement(&C::fileAreaBaseDir)},
        {"passfileareadir", pathStatement(&C::passFileAreaDir)},
        {"msgbasedir", parseMsgBaseDir},
        {"magic", pathStatement(&C::magic)},
        {"semadir", pathStatement(&C::semaDir)},
        {"badfilesdir", pathStatement(&C::badFilesDir)},
        {"netMailarea", areaTableStatement(&C::netMailAreas)},
        {"netarea", areaTableStatement(&C::netMailAreas)},
        {"dupearea", singleAreaStatement(&C::dupeArea)},
        {"badarea", singleAreaStatement(&C::badArea)},
        {"echoarea", echoAreaTableStatement()},
        {"filearea", parseFileAreaStatement},
        {"bbsarea", parseBbsAreaStatement},
        {"localarea", areaTableStatement(&C::localAreas)},
        {"remap", parseRemap},
        {"link", parseLink},
        secret("password", linkStatement(parseLinkPassword)),
        {"aka", linkStatement(parseLinkAka)},
        {"ouraka", linkStatement(parseLinkOurAka)},
        {"autoareacreate", linkOnStatement(&L::autoAreaCreate)},
        {"autofilecreate", linkOnStatement(&L::autoFileCreate)},
        {"forwardrequests", linkOnStatement(&L::forwardRequests)},
        {"frequestfromuplink", linkStatement(parseFrequestFromUplink)},
        {"forwardpkts", linkSecureOrOnStatement(&L::forwardPkts)},
        {"allowemptypktpwd", linkSecureOrOnStatement(&L::allowEmptyPktPwd)},
        {"autoareacreatedefaults", linkRestStatement(parseString, &L::autoAreaCreateDefaults)},
        {"autofilecreatedefaults", linkRestStatement(parseString, &L::autoFileCreateDefaults)},
        {"areafix", linkOffStatement(&L::areaFix)},
        {"filefix", linkOffStatement(&L::fileFix)},
        {"pause", linkStatement(parseLinkPause)},
        {"autopause", linkRestStatement(parseDigits, &L::autoPause)},
        {"remoterobotname", linkRestStatement(parseString, &L::remoteRobotName)},
        {"export", linkRestStatement(parseOnOffFlag, &L::export_)},
        {"import", linkRestStatement(parseOnOffFlag, &L::import_)},
        {"mandatory", linkRestStatement(parseOnOffFlag, &L::mandatory)},
        {"manual", linkRestStatement(parseOnOffFlag, &L::mandatory)},
        {"optgrp", linkRestStatement(parseGroupString, &L::optGrp)},
        {"level", linkNumberStatement(&L::level)},
        {"arcmailsize", linkNumberStatement(&L::arcmailSize)},
        secret("pktpwd", linkPasswordStatement(&L::pktPwd)),
        secret("ticpwd", linkPasswordStatement(&L::ticPwd)),
        secret("areafixpwd", linkPasswordStatement(&L::areafixPwd)),
        secret("filefixpwd", linkPasswordStatement(&L::filefixPwd)),
        secret("bbspwd", linkPasswordStatement(&L::bbsPwd)),
        secret("sessionpwd", linkPasswordStatement(&L::sessionPwd)),
        {"handle", linkRestStatement(parseGroupString, &L::handle)},
        {"email", linkRestStatement(parseString, &L::email)},
        {"echomailflavour", linkStatement(parseEchoMailFlavour)},
        {"fileechoflavour", linkStatement(parseFileEchoFlavour)},
        {"route", routeStatement(&C::routes)},
        {"routefile", routeStatement(&C::routeFile)},
        {"routemail", routeStatement(&C::routeMail)},
        {"pack", parsePack},
        {"unpack", parseUnpack},
        {"packer", linkStatement(parsePacker)},
        {"intab", fileStatement(&C::intab)},
        {"outtab", fileStatement(&C::outtab)},
        {"areafixhelp", fileStatement(&C::areafixHelp)},
        {"filefixhelp", fileStatement(&C::filefixHelp)},
        {"forwardrequestfile", linkRestStatement(parseFileName, &L::forwardRequestFile)},
        {"autoareacreatefile", linkRestStatement(parseString, &L::autoAreaCreateFile)},
        {"autofilecreatefile", linkRestStatement(parseString, &L::autoFileCreateFile)},
        {"echotosslog", textStatement(&C::echoTossLog)},
        {"importlog", textStatement(&C::importLog)},
        {"linkwithimportlog", textStatement(&C::linkWithImportLog)},
        {"fileareaslog", fileStatement(&C::fileAreasLog)},
        {"filenewareaslog", fileStatement(&C::fileNewAreasLog)},
        {"longnamelist", fileStatement(&C::longNameList)},
        {"filearclist", fileStatement(&C::fileArcList)},
        {"filepasslist", fileStatement(&C::filePassList)},
        {"filedupelist", fileStatement(&C::fileDupeList)},
        {"msgidfile", fileStatement(&C::msgIdFile)},
        {"loglevels", textStatement(&C::logLevels)},
        {"include", parseInclude},
        {"accessgrp", linkGroupStatement(&L::accessGrp)},
        {"linkgrp", linkGroupStatement(&L::linkGrp)},
        {"carbonto", carbonRuleStatement(carbonTo)},
        {"carbonfrom", carbonRuleStatement(carbonFrom)},
        {"carbonkludge", carbonRuleStatement(carbonKludge)},
        {"carbonsubj", carbonRuleStatement(carbonSubj)},
        {"carbontext", carbonRuleStatement(carbonText)},
        {"carbonarea", carbonStatement(parseCarbonCopy)},
        {"carboncopy", carbonStatement(parseCarbonCopy)},
        {"carbonmove", carbonStatement(parseCarbonMove)},
        {"carbonextern", carbonStatement(parseCarbonExtern)},
        {"carbondelete", carbonStatement(parseCarbonDelete)},
        {"carbonreason", carbonStatement(parseCarbonReason)},
        {"lockfile", textStatement(&C::lockFile)},
        {"tempoutbound", pathStatement(&C::tempOutbound)},
        {"areafixfrompkt", flagStatement(&C::areafixFromPkt)},
        {"areafixkillreports", flagStatement(&C::areafixKillReports)},
        {"areafixkillrequests", flagStatement(&C::areafixKillRequests)},
        {"filefixkillreports", flagStatement(&C::filefixKillReports)},
        {"filefixkillrequests", flagStatement(&C::filefixKillRequests)},
        {"createdirs", flagStatement(&C::createDirs)},
        {"longdirnames", flagStatement(&C::longDirNames)},
        {"splitdirs", flagStatement(&C::splitDirs)},
        {"adddlc", flagStatement(&C::addDlc)},
        {"filesingledescline", flagStatement(&C::fileSingleDescLine)},
        {"filecheckdest", flagStatement(&C::fileCheckDest)},
        {"publicgroup", textStatement(&C::publicGroup)},
        {"logechotoscreen", flagStatement(&C::logEchoToScreen)},
        {"separatebundles", flagStatement(&C::separateBundles)},
        {"carbonandquit", flagStatement(&C::carbonAndQuit)},
        {"carbonkeepsb", flagStatement(&C::carbonKeepSb)},
        {"ignorecapword", flagStatement(&C::ignoreCapWord)},
        {"reportto", textStatement(&C::reportTo)},
        {"defarcmailsize", numberStatement(&C::defArcmailSize, 10)},
        {"areafixmsgsize", numberStatement(&C::areafixMsgSize, 10)},
        {"afterunpack", textStatement(&C::afterUnpack)},
        {"beforepack", textStatement(&C::beforePack)},
        {"areafixsplitstr", textStatement(&C::areafixSplitStr)},
        {"filedescpos", scannedStatement(&C::fileDescPos)},
        {"dlcdigits", scannedStatement(&C::dlcDigits)},
        {"filemaxdupeage", scannedStatement(&C::fileMaxDupeAge)},
        {"filefileumask", scannedOctalStatement(&C::fileFileUMask)},
        {"filedirumask", scannedOctalStatement(&C::fileDirUMask)},
        {"filelocalpwd", textStatement(&C::fileLocalPwd)},
        {"fileldescstring", textStatement(&C::fileLDescString)},
        {"fidouserlist", textStatement(&C::fidoUserList)},
        {"nodelist", parseNodelist},
        {"diffupdate", nodelistStatement(parseDiffUpdate)},
        {"fullupdate", nodelistStatement(parseFullUpdate)},
        {"defaultzone", nodelistStatement(parseDefaultZone)},
        {"nodelistformat", nodelistStatement(parseNodelistFormat)},
        {"logowner", parseLogOwner},
        {"logperm", numberStatement(&C::logPerm, 8)},
    };
}

// A limit for the buffers, not the length of the longest name, which has 22 characters
// (autoareacreatedefaults). A longer name in the table than this would make the KeywordIndex
// constructor dereference an empty optional.
constexpr std::size_t maxKeywordLength = 32;

// The name with A-Z lowered, into buffer; nothing when it is longer than any keyword.
std::optional<std::string_view> foldedName(std::string_view name,
                                           std::array<char, maxKeywordLength>& buffer) {
    // This has to come before the copy, which would otherwise write past the end of buffer.
    // Exactly 32 characters still fit.
    if (name.size() > buffer.size()) {
        return std::nullopt;
    }
    std::transform(name.begin(), name.end(), buffer.begin(), lowerAscii);
    // The view points into the caller's buffer, so it is good only until that buffer is filled
    // again or goes out of scope.
    return std::string_view(buffer.data(), name.size());
}

// The length and a few characters tell the keywords apart well enough for a probe or two, at
// a fraction of the cost of hashing every character (this runs once per line).
std::size_t nameHash(std::string_view name) {
    // For an empty name the size minus one would wrap around and the reads below would be out of
    // range.
    if (name.empty()) {
        return 0;
    }
    // The cast to unsigned char keeps each value between 0 and 255 even where char is signed and
    // the word holds bytes above 127.
    auto at = [&](std::size_t i) {
        return static_cast<std::size_t>(static_cast<unsigned char>(name[i]));
    };
    const std::size_t last = name.size() - 1;
    // For aka this is 3 * 131 + 97 * 31 + 107 * 17 + 97 * 7 + 107 = 6005, which the mask of 511
    // turns into slot 373. In short names the same character may be read more than once, which
    // does no harm. Names that agree in length and in these positions collide and are told apart
    // by the comparison in find.
    return name.size() * 131 + at(0) * 31 + at(last / 2) * 17 + at(last) * 7 + at(last * 3 / 4);
}

// An open-addressing table from lowered names to entries: one probe for almost every line,
// in a table small enough to stay in the cache.
class KeywordIndex {
  public:
    // Places every table entry at the slot its hash selects or at the next free one after it,
    // going from slot 511 back to 0. find follows the same path, so hash, mask and step must be
    // the same in both.
    explicit KeywordIndex(const std::vector<Keyword>& table) : table_(table) {
        slots_.fill(emptySlot);
        std::array<char, maxKeywordLength> buffer;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::string_view name = *foldedName(table[i].name, buffer);
            // The name has to be copied into a string, because the next round overwrites the
            // buffer it points into.
            foldedNames_.emplace_back(name);
            std::size_t slot = nameHash(name) & mask;
            // Equal names are not detected here. The second one would land in a later slot, and
            // find would stop at the first, so its handler would never be reached.
            while (slots_[slot] != emptySlot) {
                slot = (slot + 1) & mask;
            }
            slots_[slot] = static_cast<std::uint16_t>(i);
        }
    }

    // Expects a word that is already lowered, as findKeyword passes it. Entries are never removed,
    // so the first empty slot proves that the word is not in the table. Each occupied slot on the
    // way is compared in full, because different names can share a hash.
    const Keyword* find(std::string_view foldedWord) const {
        for (std::size_t slot = nameHash(foldedWord) & mask; slots_[slot] != emptySlot;
             slot = (slot + 1) & mask) {
            if (foldedNames_[slots_[slot]] == foldedWord) {
                return &table_[slots_[slot]];
            }
        }
        return nullptr;
    }

  private:
    // The table must always keep at least one slot empty. With all of them taken, a search for an
    // unknown word would circle forever, and so would the insertion of one more entry.
    static constexpr std::size_t slotCount = 512;  // a power of two, well above the 143 keywords
    // Taking the low bits with & equals the remainder only because slotCount is a power of two;
    // 512 gives 511, with all nine low bits set.
    static constexpr std::size_t mask = slotCount - 1;
    // No entry can have this number as its position, since there are far fewer slots than that.
    static constexpr std::uint16_t emptySlot = 0xFFFF;

    // Only a reference is kept, and find returns pointers into this vector, so it must outlive the
    // index and must not be resized.
    const std::vector<Keyword>& table_;
    // Runs parallel to table_: one number from slots_ selects both the lowered name here and the
    // entry there.
    std::vector<std::string> foldedNames_;  // in table order
    std::array<std::uint16_t, slotCount> slots_;
};

}  // namespace

const std::vector<Keyword>& keywordTable() {
    // Being local to the function, the table is built on the first call, so code that runs during
    // static initialization elsewhere can use it too. Later calls return the same object.
    static const std::vector<Keyword> table = buildTable();
    return table;
}

// Gives the names in table order and as they are written there, so netMailarea keeps its capital
// M. The views refer to names held by the shared table and need no copy.
std::vector<std::string_view> keywordNames() {
    std::vector<std::string_view> names;
    names.reserve(keywordTable().size());
    for (const Keyword& keyword : keywordTable()) {
        names.push_back(keyword.name);
    }
    return names;
}

const Keyword* findKeyword(std::string_view word) {
    std::array<char, maxKeywordLength> buffer;
    const std::optional<std::string_view> folded = foldedName(word, buffer);
    // A word that is too long cannot be a keyword, so it gets the same answer as an unknown one.
    if (!folded) {
        return nullptr;
    }
    // The argument is evaluated first, so the table is complete before the index is built and is
    // destroyed after it. The pointer returned below leads into that table, not into buffer, and
    // so stays valid after this call.
    static const KeywordIndex index(keywordTable());
    return index.find(*folded);
}

}  // namespace lantern
