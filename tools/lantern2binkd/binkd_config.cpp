/*
 * Turns a loaded configuration into the text of a binkd configuration, plus a warning for each
 * thing it had to leave out. Writer first gathers the distinct domains of our addresses, then
 * appends the node, domain, address, inbound and link lines to one result. That list of domains
 * settles the spelling used in every address, and its first member gets the main outbound. Values
 * from the configuration pass through binkdWord before they reach a line. The public functions
 * each run a new Writer and hand out the text, the warnings or both.
 */
#include "tools/lantern2binkd/binkd_config.h"

#include <optional>

#include "platform/host_path.h"
#include "tools/generator/generated_area.h"

namespace lantern {

namespace {

constexpr std::string_view tool = "lantern2binkd";
constexpr std::string_view defaultDomain = "fidonet";

// One domain of our addresses: its name as first written and its default zone.
struct Domain {
    std::string name;
    // The zone of the first address in this domain. Later addresses do not change it:
    // 1:2/3@FidoNet followed by 2:3/4@fidonet gives zone 1.
    std::uint32_t zone = 0;
};

// Changes ASCII letters only and does not depend on the locale.
char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// binkd knows a domain by its name whatever its case.
bool sameDomainName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerCase(a[i]) != lowerCase(b[i])) {
            return false;
        }
    }
    return true;
}

// A missing domain and an empty one both mean the default. The view may point into the address, so
// it must not outlive the configuration.
std::string_view domainOf(const NetAddress& address) {
    return address.domain && !address.domain->empty() ? std::string_view(*address.domain)
                                                      : defaultDomain;
}

// Keeps the order of the addresses, which matters later: the first domain is the one placed in the
// main outbound.
std::vector<Domain> domainsOf(const Config& config) {
    std::vector<Domain> domains;
    for (const NetAddress& address : config.addr) {
        const std::string_view name = domainOf(address);
        bool known = false;
        for (const Domain& domain : domains) {
            known = known || sameDomainName(domain.name, name);
        }
        if (!known) {
            domains.push_back({std::string(name), address.zone});
        }
    }
    return domains;
}

// The spelling of the domain lines for a domain name, so that every address names its domain
// as its domain line does.
std::string domainName(const std::vector<Domain>& domains, std::string_view name) {
    for (const Domain& domain : domains) {
        if (sameDomainName(domain.name, name)) {
            return domain.name;
        }
    }
    // A link may be in a domain that none of our addresses has; its name is then kept as written.
    return std::string(name);
}

// A directory of the configuration as binkd reads it: a host path without its final slash.
std::string hostDirectory(std::string_view path) {
    std::string host = platform::hostPath(path);
    // The size check keeps a lone "/" from becoming an empty path.
    while (host.size() > 1 && host.back() == '/') {
        host.pop_back();
    }
    return host;
}

// Expects a path without a final slash, as hostDirectory gives it; with one the result would be
// empty.
std::string_view lastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Keeps the slash, so a folder name can be appended directly: "/out" gives "/". Without a slash
// the result is empty and the folder stays relative.
std::string_view parentOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// The outbound of another domain is a folder beside the main one, named after the domain; binkd
// takes no '.' in that name, nor can a name hold '/'.
std::string domainFolder(std::string_view name) {
    std::string folder;
    for (const char c : name) {
        folder += c == '.' || c == '/' ? '_' : c;
    }
    return folder;
}

std::string addressWord(const NetAddress& address, std::string_view domain) {
    // Domain and address are escaped together, because binkd must read them as one word.
    return binkdWord(pointAddressText(address) + '@' + std::string(domain));
}

// binkd's flavour letters; normal mail needs none.
std::optional<char> flavourLetter(std::uint8_t flavour) {
    switch (flavour) {
        case flavourHold:
            return 'h';
        case flavourCrash:
            return 'c';
        case flavourDirect:
            return 'd';
        case flavourImmediate:
            return 'i';
        default:
            return std::nullopt;
    }
}

// Holds a reference to the configuration, which must outlive it. One Writer serves one call of
// write, since that call moves the result away.
class Writer {
  public:
    Writer(const Config& config, LinkHosts hosts)
        : config_(config), hosts_(hosts), domains_(domainsOf(config)) {}

    BinkdConfig write() {
        writeNode();
        writeDomains();
        writeAddresses();
        writeInbounds();
        for (const Link& link : config_.links) {
            writeLink(link);
        }
        return std::move(result_);
    }

  private:
    // Appends words as they are, so callers must have escaped each value already.
    void line(std::string_view keyword, std::string_view words) {
        result_.text += keyword;
        result_.text += ' ';
        result_.text += words;
        result_.text += '\n';
    }

    void warn(const std::string& text) {
        result_.warnings.push_back(std::string(tool) + ": " + text + '\n');
    }

    // keyword is binkd's name for the value and statement the configuration's, as with sysname and
    // name. An empty value is treated like a missing one.
    void requiredLine(std::string_view keyword, const Text& value, std::string_view statement) {
        if (!value || value->empty()) {
            warn("the configuration has no " + std::string(statement) + ": no " +
                 std::string(keyword) + " line, which binkd needs");
            return;
        }
        line(keyword, binkdWord(*value));
    }

    void writeNode() {
        requiredLine("sysname", config_.name, "name");
        requiredLine("sysop", config_.sysop, "sysop");
        requiredLine("location", config_.location, "location");
        line("nodeinfo", "TCP,BINKP");
    }

    void writeDomains() {
        // Tested before the outbound, so a configuration without addresses gets no warning about a
        // missing outbound.
        if (domains_.empty()) {
            return;
        }
        if (!config_.outbound) {
            warn("the configuration has no outbound: no domain lines");
            return;
        }
        const std::string outbound = hostDirectory(*config_.outbound);
        // Only the last folder counts; a '.' higher up in the path is accepted.
        if (lastComponent(outbound).find('.') != std::string_view::npos) {
            warn("outbound " + outbound +
                 ": binkd takes no '.' in the outbound's last folder name: no domain lines");
            return;
        }
        for (std::size_t i = 0; i < domains_.size(); ++i) {
            const Domain& domain = domains_[i];
            // With outbound /out, the first domain gets /out itself and a second one named fsxnet
            // gets /fsxnet.
            const std::string path =
                i == 0 ? outbound : std::string(parentOf(outbound)) + domainFolder(domain.name);
            line("domain", binkdWord(domain.name) + ' ' + binkdWord(path) + ' ' +
                               std::to_string(domain.zone));
        }
    }

    void writeAddresses() {
        for (const NetAddress& address : config_.addr) {
            line("address", addressWord(address, domainName(domains_, domainOf(address))));
        }
    }

    void directoryLine(std::string_view keyword, const Text& path) {
        if (path) {
            line(keyword, binkdWord(hostDirectory(*path)));
        }
    }

    // Without a protected inbound every session's mail goes to the one inbound.
    void writeInbounds() {
        // binkd's inbound is for sessions with a password, so the protected directory goes there
        // and the ordinary one to inbound-nonsecure.
        directoryLine("inbound", config_.protInbound ? config_.protInbound : config_.inbound);
        directoryLine("inbound-nonsecure", config_.inbound);
        directoryLine("temp-inbound", config_.tempInbound);
    }

    // A link without a domain of its own is in the domain of our address towards it.
    std::string linkDomain(const Link& link) const {
        if (link.hisAka.domain && !link.hisAka.domain->empty()) {
            return domainName(domains_, *link.hisAka.domain);
        }
        // ourAka is an index into our addresses, checked against their number before use.
        if (link.ourAka && *link.ourAka < config_.addr.size()) {
            return domainName(domains_, domainOf(config_.addr[*link.ourAka]));
        }
        return domainName(domains_, defaultDomain);
    }

    static const Text& sessionPassword(const Link& link) {
        // Presence decides, not content: an empty session password still hides the default one and
        // ends up as no password.
        return link.sessionPwd ? link.sessionPwd : link.defaultPwd;
    }

    // The checks come before any text is built, so a refused link leaves a warning and no partial
    // line. The link must have a name.
    void writeLink(const Link& link) {
        const std::string name(*link.name);
        if (link.hisAka.zone == 0) {
            warn("link " + name + ": its address has no zone, which binkd needs: no node line");
            return;
        }
        const Text& password = sessionPassword(link);
        if (password && password->find(',') != std::string_view::npos) {
            warn("link " + name +
                 ": binkd splits a password at its commas: no node line for a password "
                 "holding one");
            return;
        }
        if (password == std::string_view("-")) {
            warn("link " + name + ": binkd reads the password - as no password: no node line");
            return;
        }
        std::string words = addressWord(link.hisAka, linkDomain(link));
        words += hosts_ == LinkHosts::lookedUp ? " *" : " -";
        words += ' ';
        // The "-" holds the password's place. Without it a flavour letter would be read as the
        // password, and binkdWord would turn an empty password into a pair of quotes.
        words += password && !password->empty() ? binkdWord(*password) : "-";
        if (const std::optional<char> flavour = flavourLetter(link.echoMailFlavour)) {
            words += ' ';
            words += *flavour;
        }
        line("node", words);
    }

    const Config& config_;
    LinkHosts hosts_;
    std::vector<Domain> domains_;
    BinkdConfig result_;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string binkdWord(std::string_view value) {
    std::string word;
    // An empty value needs quotes, or the word would vanish and the following words would move up.
    bool quote = value.empty();
    for (const char c : value) {
        if (c == '\\' || c == '"' || c == '#' || c == '%') {
            word += '\\';
        }
        quote = quote || isBlank(c);
        word += c;
    }
    return quote ? '"' + word + '"' : word;
}

BinkdConfig makeBinkdConfig(const Config& config, LinkHosts hosts) {
    return Writer(config, hosts).write();
}

bool writeBinkdConfig(platform::File& output, const Config& config, LinkHosts hosts) {
    // Writes the text alone; the warnings of this run are dropped and come from
    // reportBinkdWarnings.
    return output.write(makeBinkdConfig(config, hosts).text);
}

void reportBinkdWarnings(const Config& config, std::FILE* warnings) {
    // Any choice of hosts would do, because hosts_ affects just one word of the node line. A
    // warning that depended on it would break this.
    for (const std::string& warning : makeBinkdConfig(config, LinkHosts::none).warnings) {
        std::fputs(warning.c_str(), warnings);
    }
}

}  // namespace lantern
