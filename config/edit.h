#pragma once

// Edits of the configuration that keep every byte they were not asked to change: the changed
// statement's lines are spliced into the bytes of the one file that holds them, the whole
// configuration is loaded with the new text in memory, and only a sound result replaces the
// file, under its lock file.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lantern/export.h"
#include "load.h"  // relative, like every installed header

namespace lantern {

namespace platform {
class FileSystem;
}  // namespace platform

// A new echo area: "echoarea NAME PATH WORD...". With from, the area comes from that link: it
// goes into the link's autoAreaCreateFile and takes its autoAreaCreateDefaults and the link.
struct AddArea {
    std::string name;
    std::string path;  // a message base, or "passthrough"
    std::vector<std::string> words;
    std::optional<std::string> from;
};

struct RemoveArea {
    std::string name;
};

// A link of an area, with the link flags (-r, -w, -mn) that follow its address.
struct AreaLinkWords {
    std::string address;
    std::vector<std::string> flags;
};

struct LinkArea {
    std::string area;
    std::vector<AreaLinkWords> links;
};

struct UnlinkArea {
    std::string area;
    std::vector<std::string> addresses;
};

// A new link block: "link NAME", "aka AKA", "password PASSWORD", "ouraka OURAKA" and further
// link statements, each a whole line such as "pktpwd secret".
struct AddLink {
    std::string name;
    std::string aka;
    std::string password;
    std::optional<std::string> ourAka;
    std::vector<std::string> statements;
};

struct RemoveLink {
    std::string address;
};

// A statement of one value that belongs to no link or area ("sysop", "inbound", ...).
struct SetStatement {
    std::string keyword;
    std::string value;
};

struct UnsetStatement {
    std::string keyword;
};

using Edit = std::variant<AddArea, RemoveArea, LinkArea, UnlinkArea, AddLink, RemoveLink,
                          SetStatement, UnsetStatement>;

// The tool's exit statuses.
enum class EditStatus {
    done = 0,
    notLoaded = 1,   // no configuration, or it does not load
    refused = 3,     // the edit would make it faulty, or what it names is missing or there
    notWritten = 4,  // the lock was not had, the file changed meanwhile, or a write failed
};

struct EditOptions {
    std::FILE* messages = stdout;                // the loader's messages
    platform::FileSystem* fileSystem = nullptr;  // the host's when none is given
    bool dryRun = false;                         // describe the change in diff, write nothing
    std::chrono::milliseconds lockPatience{0};   // how long a live lock is waited for
};

struct EditResult {
    EditStatus status = EditStatus::done;
    // What was done ("FILE:LINE: added echoarea NAME") or why not, one line each.
    std::vector<std::string> reports;
    // The change as a unified diff (labels a/FILE and b/FILE), given for a dry run.
    std::string diff;
    // Why the configuration did not load, with notLoaded: none was found, or the load's status.
    bool located = true;
    LoadStatus load = LoadStatus::loaded;
};

// Applies edit to the configuration whose main file is path (as the configuration names
// files), or to the one the tools locate when path is empty.
LANTERN_EXPORT EditResult editConfiguration(const std::optional<std::string>& path,
                                            const Edit& edit, const EditOptions& options);

}  // namespace lantern
