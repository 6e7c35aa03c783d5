#include "tools/lanterncheck/config_json.h"

#include <vector>

#include "tools/lanterncheck/json_writer.h"

namespace lantern {

namespace {

constexpr Text secretMask = "********";

class ConfigDump {
  public:
    explicit ConfigDump(bool showSecrets) : showSecrets_(showSecrets) {}

    std::string document(const Config& config) {
        writeConfig(config);
        return json_.document();
    }

  private:
    void field(std::string_view name, const Text& value) {
        json_.key(name);
        if (value) {
            json_.string(*value);
        } else {
            json_.null();
        }
    }
    void field(std::string_view name, const std::optional<std::string>& value) {
        json_.key(name);
        json_.text(value);
    }
    void field(std::string_view name, std::int32_t value) {
        json_.key(name);
        json_.number(std::int64_t{value});
    }
    void field(std::string_view name, std::uint32_t value) {
        json_.key(name);
        json_.number(std::uint64_t{value});
    }
    void field(std::string_view name, std::uint8_t value) {
        json_.key(name);
        json_.number(std::uint64_t{value});
    }
    void secret(std::string_view name, const Text& value) {
        field(name, value && !showSecrets_ ? secretMask : value);
    }
    void reference(std::string_view name, const Index& index) {
        json_.key(name);
        if (index) {
            json_.number(std::uint64_t{*index});
        } else {
            json_.null();
        }
    }
    void group(std::string_view name, char value) {
        json_.key(name);
        json_.string(std::string_view(&value, 1));
    }
    void triState(std::string_view name, TriState value) {
        json_.key(name);
        json_.string(value == TriState::on ? "on" : value == TriState::off ? "off" : "unset");
    }
    void hexBytes(std::string_view name, const std::vector<std::uint8_t>& bytes) {
        static constexpr char digits[] = "0123456789ABCDEF";
        std::string hex;
        for (std::uint8_t byte : bytes) {
            hex.push_back(digits[byte >> 4]);
            hex.push_back(digits[byte & 0xF]);
        }
        json_.key(name);
        json_.string(hex);
    }
    void addressObject(const NetAddress& value) {
        json_.beginObject();
        field("zone", value.zone);
        field("net", value.net);
        field("node", value.node);
        field("point", value.point);
        field("domain", value.domain);
        json_.endObject();
    }
    void address(std::string_view name, const NetAddress& value) {
        json_.key(name);
        addressObject(value);
    }
    template <class T, class Write>
    void table(std::string_view name, const std::vector<T>& elements, Write write) {
        json_.key(name);
        json_.beginArray();
        for (const T& element : elements) {
            write(element);
        }
        json_.endArray();
    }
    template <class T, class Write>
    void objects(std::string_view name, const std::vector<T>& elements, Write write) {
        table(name, elements, [&](const T& element) {
            json_.beginObject();
            write(element);
            json_.endObject();
        });
    }

    void areaLinks(const std::vector<AreaLink>& links) {
        objects("areaLinks", links, [&](const AreaLink& link) {
            reference("link", link.link);
            field("export", link.export_);
            field("import", link.import_);
            field("mandatory", link.mandatory);
        });
    }

    void area(std::string_view name, const Area& area) {
        json_.key(name);
        json_.beginObject();
        writeArea(area);
        json_.endObject();
    }

    void writeArea(const Area& a) {
        field("areaName", a.areaName);
        field("fileName", a.fileName);
        field("description", a.description);
        field("msgbType", a.msgbType);
        reference("useAka", a.useAka);
        areaLinks(a.areaLinks);
        field("purge", a.purge);
        field("maxMsgs", a.maxMsgs);
        field("dupeSize", a.dupeSize);
        field("dupeHistory", a.dupeHistory);
        field("keepUnread", a.keepUnread);
        field("killRead", a.killRead);
        field("dupeCheck", a.dupeCheck);
        field("tinySB", a.tinySB);
        field("hFlag", a.hFlag);
        field("noPause", a.noPause);
        field("mandatory", a.mandatory);
        field("dosFile", a.dosFile);
        field("levelRead", a.levelRead);
        field("levelWrite", a.levelWrite);
        group("group", a.group);
        field("lArg", a.lArg);
        field("wArg", a.wArg);
        field("rArg", a.rArg);
        field("ccOff", a.ccOff);
        field("filePerm", a.filePerm);
        field("keepSB", a.keepSB);
    }

    void writeFileArea(const FileArea& a) {
        field("areaName", a.areaName);
        field("pathName", a.pathName);
        field("description", a.description);
        field("passthrough", a.passthrough);
        reference("useAka", a.useAka);
        areaLinks(a.areaLinks);
        field("levelRead", a.levelRead);
        field("levelWrite", a.levelWrite);
        field("mandatory", a.mandatory);
        field("hFlag", a.hFlag);
        field("noPause", a.noPause);
        group("group", a.group);
        field("lArg", a.lArg);
        field("wArg", a.wArg);
        field("rArg", a.rArg);
    }

    void writeBbsArea(const BbsArea& a) {
        field("areaName", a.areaName);
        field("pathName", a.pathName);
        field("description", a.description);
    }

    void writeLink(const Link& l) {
        address("hisAka", l.hisAka);
        reference("ourAka", l.ourAka);
        field("name", l.name);
        secret("defaultPwd", l.defaultPwd);
        secret("pktPwd", l.pktPwd);
        secret("ticPwd", l.ticPwd);
        secret("areafixPwd", l.areafixPwd);
        secret("filefixPwd", l.filefixPwd);
        secret("bbsPwd", l.bbsPwd);
        secret("sessionPwd", l.sessionPwd);
        field("handle", l.handle);
        field("email", l.email);
        field("autoAreaCreate", l.autoAreaCreate);
        field("autoFileCreate", l.autoFileCreate);
        field("areaFix", l.areaFix);
        field("fileFix", l.fileFix);
        field("forwardRequests", l.forwardRequests);
        field("frequestFromUplink", l.frequestFromUplink);
        field("allowEmptyPktPwd", l.allowEmptyPktPwd);
        field("forwardPkts", l.forwardPkts);
        reference("packer", l.packer);
        field("echoMailFlavour", l.echoMailFlavour);
        field("fileEchoFlavour", l.fileEchoFlavour);
        field("linkGrp", l.linkGrp);
        field("accessGrp", l.accessGrp);
        field("autoAreaCreateFile", l.autoAreaCreateFile);
        field("autoFileCreateFile", l.autoFileCreateFile);
        field("autoAreaCreateDefaults", l.autoAreaCreateDefaults);
        field("autoFileCreateDefaults", l.autoFileCreateDefaults);
        field("forwardRequestFile", l.forwardRequestFile);
        field("remoteRobotName", l.remoteRobotName);
        field("pause", l.pause);
        field("autoPause", l.autoPause);
        field("level", l.level);
        field("arcmailSize", l.arcmailSize);
        triState("export", l.export_);
        triState("import", l.import_);
        triState("mandatory", l.mandatory);
        field("optGrp", l.optGrp);
    }

    void routes(std::string_view name, const std::vector<Route>& routes) {
        objects(name, routes, [&](const Route& r) {
            field("flavour", r.flavour);
            field("enc", r.enc);
            reference("target", r.target);
            field("routeVia", r.routeVia);
            field("pattern", r.pattern);
        });
    }

    void carbonArea(const std::optional<AreaRef>& area) {
        json_.key("area");
        if (!area) {
            json_.null();
            return;
        }
        const char* table = "badArea";
        switch (area->table) {
            case AreaRef::Table::echoAreas:
                table = "echoAreas";
                break;
            case AreaRef::Table::localAreas:
                table = "localAreas";
                break;
            case AreaRef::Table::netMailAreas:
                table = "netMailAreas";
                break;
            case AreaRef::Table::badArea:
                json_.string("badArea");
                return;
        }
        json_.string(std::string(table) + "[" + std::to_string(area->index) + "]");
    }

    void writeConfig(const Config& c) {
        json_.beginObject();
        field("versionMajor", c.versionMajor);
        field("versionMinor", c.versionMinor);
        field("name", c.name);
        field("location", c.location);
        field("sysop", c.sysop);
        table("addr", c.addr, [&](const NetAddress& a) { addressObject(a); });
        table("publicDirs", c.publicDirs, [&](const std::string& dir) { json_.string(dir); });
        objects("links", c.links, [&](const Link& l) { writeLink(l); });
        field("inbound", c.inbound);
        field("outbound", c.outbound);
        field("protInbound", c.protInbound);
        field("listInbound", c.listInbound);
        field("localInbound", c.localInbound);
        field("tempInbound", c.tempInbound);
        field("logFileDir", c.logFileDir);
        field("dupeHistoryDir", c.dupeHistoryDir);
        field("nodelistDir", c.nodelistDir);
        field("msgBaseDir", c.msgBaseDir);
        field("magic", c.magic);
        field("areafixHelp", c.areafixHelp);
        field("filefixHelp", c.filefixHelp);
        field("tempOutbound", c.tempOutbound);
        field("ticOutbound", c.ticOutbound);
        field("fileAreaBaseDir", c.fileAreaBaseDir);
        field("passFileAreaDir", c.passFileAreaDir);
        field("semaDir", c.semaDir);
        field("badFilesDir", c.badFilesDir);
        field("logLevels", c.logLevels);
        area("dupeArea", c.dupeArea);
        area("badArea", c.badArea);
        objects("netMailAreas", c.netMailAreas, [&](const Area& a) { writeArea(a); });
        objects("echoAreas", c.echoAreas, [&](const Area& a) { writeArea(a); });
        objects("localAreas", c.localAreas, [&](const Area& a) { writeArea(a); });
        objects("fileAreas", c.fileAreas, [&](const FileArea& a) { writeFileArea(a); });
        objects("bbsAreas", c.bbsAreas, [&](const BbsArea& a) { writeBbsArea(a); });
        routes("routes", c.routes);
        routes("routeFile", c.routeFile);
        routes("routeMail", c.routeMail);
        objects("packs", c.packs, [&](const Packer& p) {
            field("name", p.name);
            field("call", p.call);
        });
        objects("unpacks", c.unpacks, [&](const Unpacker& u) {
            field("offset", u.offset);
            hexBytes("matchCode", u.matchCode);
            hexBytes("mask", u.mask);
            field("codeSize", u.codeSize);
            field("call", u.call);
        });
        field("intab", c.intab);
        field("outtab", c.outtab);
        field("echoTossLog", c.echoTossLog);
        field("importLog", c.importLog);
        field("linkWithImportLog", c.linkWithImportLog);
        field("lockFile", c.lockFile);
        field("logOwnerUser", c.logOwnerUser);
        field("logOwnerGroup", c.logOwnerGroup);
        field("logPerm", c.logPerm);
        field("fileAreasLog", c.fileAreasLog);
        field("longNameList", c.longNameList);
        field("fileNewAreasLog", c.fileNewAreasLog);
        field("fileArcList", c.fileArcList);
        field("filePassList", c.filePassList);
        field("fileDupeList", c.fileDupeList);
        field("msgIdFile", c.msgIdFile);
        objects("carbons", c.carbons, [&](const CarbonRule& r) {
            field("type", r.type);
            field("text", r.text);
            field("reason", r.reason);
            carbonArea(r.area);
            field("areaName", r.areaName);
            field("isEcho", r.isEcho);
            field("isNetMail", r.isNetMail);
            field("move", r.move);
            field("external", r.external);
        });
        field("carbonAndQuit", c.carbonAndQuit);
        field("carbonKeepSb", c.carbonKeepSb);
        table("configFiles", c.configFiles, [&](const std::string& file) { json_.string(file); });
        objects("remaps", c.remaps, [&](const Remap& r) {
            address("oldAddress", r.oldAddress);
            address("newAddress", r.newAddress);
            field("toName", r.toName);
        });
        field("areafixFromPkt", c.areafixFromPkt);
        field("areafixKillReports", c.areafixKillReports);
        field("areafixKillRequests", c.areafixKillRequests);
        field("areafixMsgSize", c.areafixMsgSize);
        field("areafixSplitStr", c.areafixSplitStr);
        field("publicGroup", c.publicGroup);
        field("reportTo", c.reportTo);
        field("logEchoToScreen", c.logEchoToScreen);
        field("separateBundles", c.separateBundles);
        field("defArcmailSize", c.defArcmailSize);
        field("ignoreCapWord", c.ignoreCapWord);
        field("afterUnpack", c.afterUnpack);
        field("beforePack", c.beforePack);
        field("createDirs", c.createDirs);
        field("longDirNames", c.longDirNames);
        field("splitDirs", c.splitDirs);
        field("addDlc", c.addDlc);
        field("fileSingleDescLine", c.fileSingleDescLine);
        field("fileCheckDest", c.fileCheckDest);
        field("filefixKillReports", c.filefixKillReports);
        field("filefixKillRequests", c.filefixKillRequests);
        field("fileDescPos", c.fileDescPos);
        field("dlcDigits", c.dlcDigits);
        field("fileMaxDupeAge", c.fileMaxDupeAge);
        field("fileFileUMask", c.fileFileUMask);
        field("fileDirUMask", c.fileDirUMask);
        secret("fileLocalPwd", c.fileLocalPwd);
        field("fileLDescString", c.fileLDescString);
        objects("nodelists", c.nodelists, [&](const Nodelist& n) {
            field("nodelistName", n.nodelistName);
            field("diffUpdate", n.diffUpdate);
            field("fullUpdate", n.fullUpdate);
            field("defaultZone", n.defaultZone);
            field("format", n.format);
        });
        field("fidoUserList", c.fidoUserList);
        json_.endObject();
    }

    JsonWriter json_;
    bool showSecrets_;
};

}  // namespace

std::string configToJson(const Config& config, bool showSecrets) {
    return ConfigDump(showSecrets).document(config);
}

}  // namespace lantern
