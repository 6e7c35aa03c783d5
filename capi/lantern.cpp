#include "capi/lantern.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "common/text.h"
#include "config/fields.h"
#include "config/links.h"
#include "config/load.h"
#include "platform/file_system.h"
#include "platform/memory_stream.h"

namespace {

using namespace lantern;

// The kinds of the C interface are those of the field descriptions, in the same order.
constexpr bool sameKind(lantern_kind kind, FieldKind described) {
    return static_cast<int>(kind) == static_cast<int>(described);
}
static_assert(sameKind(LANTERN_KIND_TEXT, FieldKind::text) &&
              sameKind(LANTERN_KIND_SECRET, FieldKind::secret) &&
              sameKind(LANTERN_KIND_PATH, FieldKind::path) &&
              sameKind(LANTERN_KIND_NUMBER, FieldKind::number) &&
              sameKind(LANTERN_KIND_FLAG, FieldKind::flag) &&
              sameKind(LANTERN_KIND_TRISTATE, FieldKind::triState) &&
              sameKind(LANTERN_KIND_REFERENCE, FieldKind::reference) &&
              sameKind(LANTERN_KIND_ADDRESS, FieldKind::address) &&
              sameKind(LANTERN_KIND_BYTES, FieldKind::bytes) &&
              sameKind(LANTERN_KIND_RECORD, FieldKind::record) &&
              sameKind(LANTERN_KIND_TABLE, FieldKind::table));

// A pointer to any described record.
template <class Records>
struct RecordPointerOf;
template <class... Records>
struct RecordPointerOf<std::tuple<Records...>> {
    using type = std::variant<const Records*...>;
};
using RecordPointer = RecordPointerOf<DescribedRecords>::type;

}  // namespace

struct lantern_record {
    const lantern_config* owner;
    RecordPointer record;
};

struct lantern_config {
    lantern_status status = LANTERN_NO_RECORD;
    std::unique_ptr<Config> config;
    std::string messages;
    // The records handed out, made once each, so that a record handle lasts as long as this.
    // Reading makes them, so they change under a const handle.
    mutable std::deque<lantern_record> records;
    mutable std::map<std::pair<std::size_t, const void*>, const lantern_record*> recordAt;
};

namespace {

// The handle of a record of this configuration.
template <class Record>
const lantern_record* recordOf(const lantern_config& owner, const Record& record) {
    const RecordPointer pointer{&record};
    const auto key = std::make_pair(pointer.index(), static_cast<const void*>(&record));
    const auto found = owner.recordAt.find(key);
    if (found != owner.recordAt.end()) {
        return found->second;
    }
    const lantern_record* made = &owner.records.emplace_back(lantern_record{&owner, pointer});
    owner.recordAt.emplace(key, made);
    return made;
}

// Runs body, turning what it throws into a status: nothing of C++ leaves this interface.
template <class Body>
lantern_status guarded(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return LANTERN_NO_MEMORY;
    } catch (...) {
        return LANTERN_INTERNAL_ERROR;
    }
}

lantern_address addressOf(const NetAddress& address) {
    return {address.zone, address.net, address.node, address.point,
            address.domain ? address.domain->c_str() : nullptr};
}

// Calls read(field, traits, value) with the named field of record and the FieldTraits entry of
// its kind; read returns the status.
template <class Read>
lantern_status withField(const lantern_record* record, const char* name, Read read) {
    if (record == nullptr || name == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return guarded([&] {
        return std::visit(
            [&](const auto* described) -> lantern_status {
                using Record = std::remove_cvref_t<decltype(*described)>;
                const Field<Record>* field = findField<Record>(name);
                if (field == nullptr) {
                    return LANTERN_UNKNOWN_FIELD;
                }
                return visitFieldTraits(*described, *field, [&](auto traits, const auto& value) {
                    return read(*field, traits, value);
                });
            },
            record->record);
    });
}

// What the C interface reads of a field: the value its FieldTraits entry gives the C interface
// (a text, a number, a record, a table, a reference...), or nothing when the field has none.
// Calls use(value) with that std::optional; use returns LANTERN_WRONG_KIND for a type of value
// it does not read, so that a wrong kind is told before an absent value.
template <class Use>
lantern_status readField(const lantern_record* record, const char* name, Use use) {
    return withField(record, name, [&](const auto& field, auto traits, const auto& value) {
        using Read = decltype(traits.forC(field, value));
        return use(traits.absent(value) ? std::optional<Read>()
                                        : std::optional<Read>(traits.forC(field, value)));
    });
}

template <class T>
constexpr bool isTable = false;
template <class T>
constexpr bool isTable<const std::vector<T>*> = true;

// Calls use(table) with the named table of record.
template <class Use>
lantern_status withTable(const lantern_record* record, const char* name, Use use) {
    return readField(record, name, [&]<class Read>(const std::optional<Read>& table) {
        if constexpr (isTable<Read>) {
            return use(**table);
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

template <class Table>
lantern_status elementAt(const Table& table, std::size_t position,
                         const typename Table::value_type*& found) {
    if (position >= table.size()) {
        return LANTERN_OUT_OF_RANGE;
    }
    found = &table[position];
    return LANTERN_OK;
}

const Config* configOf(const lantern_config* config) {
    return config != nullptr ? config->config.get() : nullptr;
}

lantern_status recordStatus(const lantern_config* config) {
    if (config == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return config->config ? LANTERN_OK : LANTERN_NO_RECORD;
}

// The record that a reference names, in the table of Config it points into.
lantern_status referenced(const lantern_config& owner, const ReferencedPosition& reference,
                          const lantern_record** target) {
    const Config& config = *owner.config;
    return std::visit(
        [&](auto table) -> lantern_status {
            if constexpr (std::is_same_v<decltype(table), std::monostate>) {
                return LANTERN_INTERNAL_ERROR;
            } else if constexpr (isTable<decltype(&(config.*table))>) {
                const auto& elements = config.*table;
                const typename std::remove_cvref_t<decltype(elements)>::value_type* found = nullptr;
                const lantern_status status = elementAt(elements, reference.position, found);
                if (status == LANTERN_OK) {
                    *target = recordOf(owner, *found);
                }
                return status;
            } else {
                *target = recordOf(owner, config.*table);
                return LANTERN_OK;
            }
        },
        reference.table);
}

// Area names are stored in lower case.
const Area* areaNamed(const Config& config, std::string name) {
    lowerCaseInPlace(name);
    for (const std::vector<Area>* table :
         {&config.netMailAreas, &config.echoAreas, &config.localAreas}) {
        for (const Area& area : *table) {
            if (area.areaName == name) {
                return &area;
            }
        }
    }
    for (const Area* area : {&config.dupeArea, &config.badArea}) {
        if (area->areaName == name) {
            return area;
        }
    }
    return nullptr;
}

// Sets found to the handle of the record that find returns from config, or to null.
template <class Find>
lantern_status findRecord(const lantern_config* config, const lantern_record** found, Find find) {
    *found = nullptr;
    const lantern_status status = recordStatus(config);
    if (status != LANTERN_OK) {
        return status;
    }
    return guarded([&] {
        const auto* record = find(*configOf(config));
        if (record == nullptr) {
            return LANTERN_NO_MATCH;
        }
        *found = recordOf(*config, *record);
        return LANTERN_OK;
    });
}

// Whether a caller's enum argument holds one of the enum's values, looked at as the bits that
// were passed: any other value must not be read as the enum itself.
template <class Enum>
bool holdsValue(const Enum& passed, Enum first, Enum last) {
    std::underlying_type_t<Enum> value{};
    std::memcpy(&value, &passed, sizeof value);
    return value >= static_cast<std::underlying_type_t<Enum>>(first) &&
           value <= static_cast<std::underlying_type_t<Enum>>(last);
}

Text Link::*passwordField(lantern_password which) {
    switch (which) {
        case LANTERN_PASSWORD_DEFAULT:
            return &Link::defaultPwd;
        case LANTERN_PASSWORD_PACKET:
            return &Link::pktPwd;
        case LANTERN_PASSWORD_TIC:
            return &Link::ticPwd;
        case LANTERN_PASSWORD_AREAFIX:
            return &Link::areafixPwd;
        case LANTERN_PASSWORD_FILEFIX:
            return &Link::filefixPwd;
        case LANTERN_PASSWORD_BBS:
            return &Link::bbsPwd;
        case LANTERN_PASSWORD_SESSION:
            return &Link::sessionPwd;
    }
    return nullptr;
}

// Calls use(areaLinks) with the link list of a message or file area.
template <class Use>
lantern_status withAreaLinks(const lantern_record* area, Use use) {
    if (area == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    if (const auto* message = std::get_if<const Area*>(&area->record)) {
        return use((*message)->areaLinks);
    }
    if (const auto* file = std::get_if<const FileArea*>(&area->record)) {
        return use((*file)->areaLinks);
    }
    return LANTERN_WRONG_KIND;
}

lantern_status load(const std::optional<std::string>& path, std::FILE* messages,
                    lantern_config** config) {
    if (config == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *config = nullptr;
    return guarded([&] {
        auto loaded = std::make_unique<lantern_config>();
        platform::MemoryStream kept;
        LoadOptions options;
        options.messages = messages != nullptr ? messages : kept.stream();
        if (options.messages == nullptr) {
            return LANTERN_NO_MEMORY;
        }
        const std::optional<std::string> located =
            path ? path : findConfigFile("LANTERN", "config", platform::hostFileSystem());
        if (!located) {
            std::fputs(noConfigFileMessage, options.messages);
            loaded->status = LANTERN_NOT_FOUND;
        } else {
            LoadResult result = readConfiguration(*located, options);
            loaded->config = std::move(result.config);
            loaded->status = result.status == LoadStatus::loaded   ? LANTERN_OK
                             : result.status == LoadStatus::faulty ? LANTERN_FAULTY
                                                                   : LANTERN_NOT_OPENED;
        }
        if (messages == nullptr) {
            loaded->messages = kept.text();
        }
        *config = loaded.release();
        return (*config)->status;
    });
}

}  // namespace

extern "C" {

const char* lantern_status_text(lantern_status status) {
    if (!holdsValue(status, LANTERN_OK, LANTERN_INTERNAL_ERROR)) {
        return "unknown status";
    }
    switch (status) {
        case LANTERN_OK:
            return "no error";
        case LANTERN_NOT_FOUND:
            return "no configuration file was found";
        case LANTERN_NOT_OPENED:
            return "the configuration file did not open";
        case LANTERN_FAULTY:
            return "the configuration has faulty statements";
        case LANTERN_NO_MEMORY:
            return "memory ran out";
        case LANTERN_NO_RECORD:
            return "the load gave no record to read";
        case LANTERN_NULL_ARGUMENT:
            return "a required argument was null";
        case LANTERN_UNKNOWN_FIELD:
            return "the record has no field of that name";
        case LANTERN_WRONG_KIND:
            return "the field holds another kind of value";
        case LANTERN_OUT_OF_RANGE:
            return "the position or value is out of range";
        case LANTERN_ABSENT:
            return "the value was not given";
        case LANTERN_NO_MATCH:
            return "nothing has that address or name";
        case LANTERN_INTERNAL_ERROR:
            return "internal error of the library";
        case LANTERN_EDIT_REFUSED:
            return "the edit was refused";
        case LANTERN_EDIT_NOT_WRITTEN:
            return "the edit was not written";
    }
    return "unknown status";
}

lantern_status lantern_load(FILE* messages, lantern_config** config) {
    return load(std::nullopt, messages, config);
}

lantern_status lantern_load_file(const char* path, FILE* messages, lantern_config** config) {
    if (path == nullptr) {
        if (config != nullptr) {
            *config = nullptr;
        }
        return LANTERN_NULL_ARGUMENT;
    }
    return guarded([&] { return load(std::string(path), messages, config); });
}

lantern_status lantern_load_status(const lantern_config* config) {
    return config != nullptr ? config->status : LANTERN_NULL_ARGUMENT;
}

const char* lantern_messages(const lantern_config* config) {
    return config != nullptr ? config->messages.c_str() : "";
}

lantern_status lantern_write_messages(const lantern_config* config, FILE* stream) {
    if (config == nullptr || stream == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    const std::string& text = config->messages;
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return written ? LANTERN_OK : LANTERN_INTERNAL_ERROR;
}

void lantern_free(lantern_config* config) {
    std::unique_ptr<lantern_config> released(config);
}

lantern_status lantern_root(const lantern_config* config, const lantern_record** record) {
    if (record == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    const lantern_status status = recordStatus(config);
    if (status != LANTERN_OK) {
        return status;
    }
    return guarded([&] {
        *record = recordOf(*config, *config->config);
        return LANTERN_OK;
    });
}

const char* lantern_record_type(const lantern_record* record) {
    if (record == nullptr) {
        return nullptr;
    }
    return std::visit(
        [](const auto* described) {
            using Record = std::remove_cvref_t<decltype(*described)>;
            return RecordDescription<Record>::name.data();
        },
        record->record);
}

size_t lantern_field_count(const lantern_record* record) {
    if (record == nullptr) {
        return 0;
    }
    return std::visit(
        [](const auto* described) {
            using Record = std::remove_cvref_t<decltype(*described)>;
            return fieldsOf<Record>().size();
        },
        record->record);
}

const char* lantern_field_name(const lantern_record* record, size_t position) {
    if (record == nullptr) {
        return nullptr;
    }
    return std::visit(
        [position](const auto* described) -> const char* {
            using Record = std::remove_cvref_t<decltype(*described)>;
            const auto fields = fieldsOf<Record>();
            return position < fields.size() ? fields[position].name.data() : nullptr;
        },
        record->record);
}

lantern_status lantern_field_kind(const lantern_record* record, const char* field,
                                  lantern_kind* kind) {
    if (kind == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return withField(record, field, [&](const auto& described, auto, const auto&) {
        *kind = static_cast<lantern_kind>(described.kind);
        return LANTERN_OK;
    });
}

lantern_status lantern_text(const lantern_record* record, const char* field, const char** text) {
    if (text == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *text = nullptr;
    return readField(record, field, [&]<class Read>(const std::optional<Read>& value) {
        if constexpr (std::is_same_v<Read, const char*>) {
            if (!value) {
                return LANTERN_ABSENT;
            }
            *text = *value;
            return LANTERN_OK;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

lantern_status lantern_number(const lantern_record* record, const char* field, int64_t* value) {
    if (value == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return readField(record, field, [&]<class Read>(const std::optional<Read>& number) {
        if constexpr (std::is_same_v<Read, std::int64_t>) {
            *value = *number;
            return LANTERN_OK;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

lantern_status lantern_tristate_field(const lantern_record* record, const char* field,
                                      lantern_tristate* value) {
    if (value == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return readField(record, field, [&]<class Read>(const std::optional<Read>& state) {
        if constexpr (std::is_same_v<Read, TriState>) {
            *value = *state == TriState::on    ? LANTERN_TRISTATE_ON
                     : *state == TriState::off ? LANTERN_TRISTATE_OFF
                                               : LANTERN_TRISTATE_UNSET;
            return LANTERN_OK;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

lantern_status lantern_address_field(const lantern_record* record, const char* field,
                                     lantern_address* address) {
    if (address == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return readField(record, field, [&]<class Read>(const std::optional<Read>& value) {
        if constexpr (std::is_same_v<Read, std::reference_wrapper<const NetAddress>>) {
            *address = addressOf(value->get());
            return LANTERN_OK;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

lantern_status lantern_bytes(const lantern_record* record, const char* field,
                             const unsigned char** bytes, size_t* size) {
    if (bytes == nullptr || size == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return readField(record, field, [&]<class Read>(const std::optional<Read>& value) {
        if constexpr (std::is_same_v<Read, std::span<const std::uint8_t>>) {
            *bytes = value->data();
            *size = value->size();
            return LANTERN_OK;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

lantern_status lantern_nested(const lantern_record* record, const char* field,
                              const lantern_record** nested) {
    if (nested == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return readField(record, field, [&]<class Read>(const std::optional<Read>& value) {
        if constexpr (std::is_pointer_v<Read> &&
                      DescribedRecord<std::remove_cvref_t<std::remove_pointer_t<Read>>>) {
            *nested = recordOf(*record->owner, **value);
            return LANTERN_OK;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

lantern_status lantern_reference(const lantern_record* record, const char* field,
                                 const char** table, size_t* position) {
    if (table == nullptr || position == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *table = nullptr;
    return readField(record, field, [&]<class Read>(const std::optional<Read>& value) {
        if constexpr (std::is_same_v<Read, ReferencedPosition>) {
            if (!value) {
                return LANTERN_ABSENT;
            }
            *table = tableName(value->table).data();
            *position = value->position;
            return LANTERN_OK;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

lantern_status lantern_reference_target(const lantern_record* record, const char* field,
                                        const lantern_record** target) {
    if (target == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *target = nullptr;
    return readField(record, field, [&]<class Read>(const std::optional<Read>& value) {
        if constexpr (std::is_same_v<Read, ReferencedPosition>) {
            return value ? referenced(*record->owner, *value, target) : LANTERN_ABSENT;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

lantern_status lantern_table_size(const lantern_record* record, const char* table, size_t* size) {
    if (size == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return withTable(record, table, [&](const auto& elements) {
        *size = elements.size();
        return LANTERN_OK;
    });
}

lantern_status lantern_table_record(const lantern_record* record, const char* table,
                                    size_t position, const lantern_record** element) {
    if (element == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return withTable(record, table, [&](const auto& elements) -> lantern_status {
        using Element = typename std::remove_cvref_t<decltype(elements)>::value_type;
        if constexpr (DescribedRecord<Element>) {
            const Element* found = nullptr;
            const lantern_status status = elementAt(elements, position, found);
            if (status == LANTERN_OK) {
                *element = recordOf(*record->owner, *found);
            }
            return status;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

lantern_status lantern_table_text(const lantern_record* record, const char* table, size_t position,
                                  const char** text) {
    if (text == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return withTable(record, table, [&](const auto& elements) -> lantern_status {
        using Element = typename std::remove_cvref_t<decltype(elements)>::value_type;
        if constexpr (std::is_same_v<Element, std::string>) {
            const std::string* found = nullptr;
            const lantern_status status = elementAt(elements, position, found);
            if (status == LANTERN_OK) {
                *text = found->c_str();
            }
            return status;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

lantern_status lantern_table_address(const lantern_record* record, const char* table,
                                     size_t position, lantern_address* address) {
    if (address == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return withTable(record, table, [&](const auto& elements) -> lantern_status {
        using Element = typename std::remove_cvref_t<decltype(elements)>::value_type;
        if constexpr (std::is_same_v<Element, NetAddress>) {
            const NetAddress* found = nullptr;
            const lantern_status status = elementAt(elements, position, found);
            if (status == LANTERN_OK) {
                *address = addressOf(*found);
            }
            return status;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

lantern_status lantern_our_address_count(const lantern_config* config, size_t* count) {
    if (count == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    const lantern_status status = recordStatus(config);
    if (status == LANTERN_OK) {
        *count = configOf(config)->addr.size();
    }
    return status;
}

lantern_status lantern_our_address(const lantern_config* config, size_t position,
                                   lantern_address* address) {
    if (address == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    const lantern_status status = recordStatus(config);
    if (status != LANTERN_OK) {
        return status;
    }
    const std::vector<NetAddress>& addresses = configOf(config)->addr;
    if (position >= addresses.size()) {
        return LANTERN_OUT_OF_RANGE;
    }
    *address = addressOf(addresses[position]);
    return LANTERN_OK;
}

lantern_status lantern_find_link(const lantern_config* config, const char* address,
                                 const lantern_record** link) {
    if (address == nullptr || link == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return findRecord(config, link, [&](const Config& record) -> const Link* {
        const Index found = findLink(record, address);
        return found ? &record.links[*found] : nullptr;
    });
}

lantern_status lantern_find_area(const lantern_config* config, const char* name,
                                 const lantern_record** area) {
    if (name == nullptr || area == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return findRecord(config, area, [&](const Config& record) { return areaNamed(record, name); });
}

lantern_status lantern_link_password(const lantern_record* link, lantern_password which,
                                     const char** password) {
    if (link == nullptr || password == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *password = nullptr;
    if (!holdsValue(which, LANTERN_PASSWORD_DEFAULT, LANTERN_PASSWORD_SESSION)) {
        return LANTERN_OUT_OF_RANGE;
    }
    const auto* described = std::get_if<const Link*>(&link->record);
    Text Link::*field = passwordField(which);
    if (described == nullptr || field == nullptr) {
        return LANTERN_WRONG_KIND;
    }
    const Text& value = (*described)->*field;
    if (!value) {
        return LANTERN_ABSENT;
    }
    *password = value.c_str();
    return LANTERN_OK;
}

lantern_status lantern_area_link_count(const lantern_record* area, size_t* count) {
    if (count == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return withAreaLinks(area, [&](const std::vector<AreaLink>& links) {
        *count = links.size();
        return LANTERN_OK;
    });
}

lantern_status lantern_area_link(const lantern_record* area, size_t position,
                                 const lantern_record** link) {
    if (link == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *link = nullptr;
    return withAreaLinks(area, [&](const std::vector<AreaLink>& links) {
        if (position >= links.size()) {
            return LANTERN_OUT_OF_RANGE;
        }
        const LinkIndex target = links[position].link;
        if (!target) {
            return LANTERN_ABSENT;
        }
        return guarded([&] {
            *link = recordOf(*area->owner, area->owner->config->links[*target]);
            return LANTERN_OK;
        });
    });
}

}  // extern "C"
