#include "config/links.h"

#include "config/arguments.h"

namespace lantern {

namespace {

std::optional<NetAddress> addressOf(std::string_view text) {
    // A text that is not an address leaves this impossible marker in place.
    NetAddress address{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, std::nullopt};
    parseAddress(text, address);
    if (address.zone == 0xFFFFFFFFu && address.net == 0xFFFFFFFFu && address.node == 0xFFFFFFFFu &&
        address.point == 0xFFFFFFFFu) {
        return std::nullopt;
    }
    return address;
}

}  // namespace

std::optional<std::size_t> findLink(const Config& config, std::string_view text) {
    const std::optional<NetAddress> address = addressOf(text);
    if (!address || config.links.empty()) {
        return std::nullopt;
    }
    // Only the last link can still change its address ("aka" acts on the last link), so the
    // index covers all links before it and the last one is compared directly.
    const std::size_t last = config.links.size() - 1;
    config.linkIndex.extendTo(last, [&](std::size_t i) -> const NetAddress& {
        return config.links[i].hisAka;
    });
    if (const std::optional<std::size_t> found = config.linkIndex.find(*address)) {
        return found;
    }
    if (compareAddresses(config.links[last].hisAka, *address) == 0) {
        return last;
    }
    return std::nullopt;
}

std::optional<std::size_t> findOurAka(const Config& config, std::string_view text) {
    const std::optional<NetAddress> address = addressOf(text);
    if (!address) {
        return std::nullopt;
    }
    config.ourAkaIndex.extendTo(config.addr.size(), [&](std::size_t i) -> const NetAddress& {
        return config.addr[i];
    });
    return config.ourAkaIndex.find(*address);
}

Handler linkStatement(LinkHandler handler) {
    return [handler](Statement& statement) {
        if (statement.config.links.empty()) {
            return noLinkError(statement);
        }
        return handler(statement, statement.config.links.back());
    };
}

}  // namespace lantern
