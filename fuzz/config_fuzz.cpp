// The configuration reader on arbitrary bytes. The input is the main file and is also found
// under the names that an "include" line of it may give, so that it can include itself, once
// or in a cycle; a few directories and a file exist for the statements that look for them.
// Every reference of the record it builds, sound or faulty, must lead into its table: the tools
// follow them without a check. The record is then walked whole through the C interface, every
// field of every record of every table read as what it holds, and the lookups asked for every
// area name and link address it has; every call must answer with a status that fits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "capi/adopt.h"
#include "capi/lantern.h"
#include "common/text.h"
#include "config/fields.h"
#include "config/links.h"
#include "config/load.h"
#include "fuzz/null_stream.h"
#include "platform/memory_file_system.h"

namespace {

constexpr const char* mainFile = "config";
constexpr const char* includedNames[] = {"self.cfg", "c:\\fido\\carbons.cfg"};
constexpr const char* directories[] = {"c:\\fido\\in", "c:\\fido\\in\\", "sub"};
constexpr const char* otherFile = "c:\\fido\\tab.chs";

using lantern::Config;
using lantern::Index;
using lantern::LoadResult;

// A reference leads to an element of its table, or to the one record it names.
void requireInto(const Config& config, const lantern::ReferencedPosition& reference) {
    const bool inside = std::visit(
        [&](auto table) {
            if constexpr (std::is_same_v<decltype(table), std::monostate>) {
                return false;
            } else if constexpr (requires { (config.*table).size(); }) {
                return reference.position < (config.*table).size();
            } else {
                return reference.position == 0;
            }
        },
        reference.table);
    if (!inside) {
        std::abort();
    }
}

// Every reference of every record the configuration holds, found through the field
// descriptions, so that a new reference is checked as soon as it is described.
struct ReferenceCheck {
    const Config& config;

    template <lantern::DescribedRecord Record>
    void record(const Record& value) const {
        for (const lantern::Field<Record>& field : lantern::fieldsOf<Record>()) {
            lantern::visitFieldTraits(value, field, [&](auto traits, const auto& member) {
                if constexpr (requires { traits.target(field, member); }) {
                    if (!traits.absent(member)) {
                        requireInto(config, traits.target(field, member));
                    }
                }
                if constexpr (requires { traits.forEachRecord(member, *this); }) {
                    traits.forEachRecord(member, [&](const auto& nested) { record(nested); });
                }
            });
        }
    }
};

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void walkRecord(const lantern_record* record, int depth);

// Reads one field as what its kind says it holds.
void readField(const lantern_record* record, const char* field, int depth) {
    lantern_kind kind = LANTERN_KIND_TEXT;
    require(lantern_field_kind(record, field, &kind) == LANTERN_OK);
    const char* text = nullptr;
    const char* table = nullptr;
    std::int64_t number = 0;
    lantern_tristate tristate = LANTERN_TRISTATE_UNSET;
    lantern_address address{};
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    const lantern_record* target = nullptr;
    lantern_status status = LANTERN_OK;
    switch (kind) {
        case LANTERN_KIND_TEXT:
        case LANTERN_KIND_SECRET:
        case LANTERN_KIND_PATH:
            status = lantern_text(record, field, &text);
            require(status == LANTERN_OK ? text != nullptr : status == LANTERN_ABSENT);
            break;
        case LANTERN_KIND_NUMBER:
        case LANTERN_KIND_FLAG:
            require(lantern_number(record, field, &number) == LANTERN_OK);
            break;
        case LANTERN_KIND_TRISTATE:
            require(lantern_tristate_field(record, field, &tristate) == LANTERN_OK);
            break;
        case LANTERN_KIND_REFERENCE:
            status = lantern_reference(record, field, &table, &position);
            require(status == LANTERN_OK || status == LANTERN_ABSENT);
            require(lantern_reference_target(record, field, &target) == status);
            require(status == LANTERN_ABSENT || target != nullptr);
            break;
        case LANTERN_KIND_ADDRESS:
            require(lantern_address_field(record, field, &address) == LANTERN_OK);
            break;
        case LANTERN_KIND_BYTES:
            require(lantern_bytes(record, field, &bytes, &size) == LANTERN_OK);
            break;
        case LANTERN_KIND_RECORD:
            require(lantern_nested(record, field, &target) == LANTERN_OK);
            walkRecord(target, depth + 1);
            break;
        case LANTERN_KIND_TABLE:
            require(lantern_table_size(record, field, &size) == LANTERN_OK);
            for (std::size_t i = 0; i <= size; ++i) {
                const lantern_status expected = i < size ? LANTERN_OK : LANTERN_OUT_OF_RANGE;
                if (lantern_table_record(record, field, i, &target) == expected) {
                    if (i < size) {
                        walkRecord(target, depth + 1);
                    }
                } else {
                    require(lantern_table_text(record, field, i, &text) == expected ||
                            lantern_table_address(record, field, i, &address) == expected);
                }
            }
            break;
    }
}

// Every field of record, also by its id; nested records and tables go one level deeper.
void walkRecord(const lantern_record* record, int depth) {
    require(depth < 4);
    const char* type = lantern_record_type(record);
    require(type != nullptr);
    const std::size_t count = lantern_field_count(record);
    for (std::size_t i = 0; i < count; ++i) {
        const char* field = lantern_field_name(record, i);
        readField(record, field, depth);
        lantern_field id = 0;
        lantern_kind kind = LANTERN_KIND_TEXT;
        require(lantern_field_id(type, field, &id) == LANTERN_OK);
        require(lantern_field_kind_by_id(record, id, &kind) == LANTERN_OK);
    }
    require(lantern_field_name(record, count) == nullptr);
}

// The first netmail, echo or local area, then the dupe or the bad area, whose name is name
// with A-Z lowered: the search the lookups stand for, one area after the other.
const lantern::Area* areaSearched(const Config& config, std::string name) {
    lantern::lowerCaseInPlace(name);
    for (const std::vector<lantern::Area>* table :
         {&config.netMailAreas, &config.echoAreas, &config.localAreas}) {
        for (const lantern::Area& area : *table) {
            if (area.areaName == name) {
                return &area;
            }
        }
    }
    for (const lantern::Area* area : {&config.dupeArea, &config.badArea}) {
        if (area->areaName == name) {
            return area;
        }
    }
    return nullptr;
}

// Every area's name in capitals and every link's address, found through the lookups, finds
// what a search of the tables finds.
void findEverything(const lantern_config* handle, const lantern_record* root,
                    const Config& config) {
    const lantern_record* found = nullptr;
    // A name with a NUL cannot be asked for in C.
    const auto findArea = [&](const lantern::Area& area) {
        if (!area.areaName || area.areaName->find('\0') != std::string_view::npos) {
            return;
        }
        std::string name(*area.areaName);
        for (char& c : name) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        const lantern::Area* expected = areaSearched(config, name);
        const lantern_status status = lantern_find_area(handle, name.c_str(), &found);
        if (expected == nullptr) {
            require(status == LANTERN_NO_MATCH);
            return;
        }
        const char* foundName = nullptr;
        require(status == LANTERN_OK);
        require(lantern_text(found, "areaName", &foundName) == LANTERN_OK);
        require(foundName == expected->areaName.c_str());
    };
    for (const std::vector<lantern::Area>* table :
         {&config.netMailAreas, &config.echoAreas, &config.localAreas}) {
        for (const lantern::Area& area : *table) {
            findArea(area);
        }
    }
    findArea(config.dupeArea);
    findArea(config.badArea);
    for (const lantern::Link& link : config.links) {
        char text[96];
        std::size_t length = 0;
        const lantern_address address{link.hisAka.zone, link.hisAka.net, link.hisAka.node,
                                      link.hisAka.point, "fidonet"};
        require(lantern_format_address(&address, text, sizeof text, &length) == LANTERN_OK);
        const Index expected = lantern::findLink(config, text);
        const lantern_status status = lantern_find_link(handle, text, &found);
        if (!expected) {
            require(status == LANTERN_NO_MATCH);
            continue;
        }
        const lantern_record* first = nullptr;
        require(lantern_table_record(root, "links", *expected, &first) == LANTERN_OK);
        require(status == LANTERN_OK && found == first);
    }
}

// The record read through the C interface, which takes it over.
void walkThroughC(LoadResult result) {
    const Config* config = result.config.get();
    lantern_config* handle = lantern::capi::adopt(std::move(result));
    const lantern_record* root = nullptr;
    require((lantern_root(handle, &root) == LANTERN_OK) == (config != nullptr));
    if (config != nullptr) {
        walkRecord(root, 0);
        findEverything(handle, root, *config);
    }
    std::size_t count = 0;
    require(lantern_message_count(handle, &count) == LANTERN_OK);
    lantern_free(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lantern;
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::MemoryFileSystem fileSystem;
    fileSystem.files[mainFile] = text;
    for (const char* name : includedNames) {
        fileSystem.files[name] = text;
    }
    fileSystem.directories.insert(std::begin(directories), std::end(directories));
    fileSystem.files[otherFile] = "";

    LoadOptions options;
    options.messages = fuzz::nullStream();
    options.fileSystem = &fileSystem;
    LoadResult result = loadConfiguration(options, std::string(mainFile));
    if (result.config) {
        ReferenceCheck{*result.config}.record(*result.config);
    }
    walkThroughC(std::move(result));
    return 0;
}
