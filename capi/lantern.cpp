/*
 * Presents a loaded configuration to C callers through opaque handles and status codes. A load
 * becomes a lantern_config, which owns the Config, its messages and its record handles. From the
 * root handle the readers find a field by name or id, visit its typed value and give back a plain
 * value or the handle of another record. Child handles and the address and name lookups are made
 * on first use, behind a lock or a once flag, so that several threads may read one configuration.
 * Record handles point into the lantern_config and end with lantern_free.
 */
#include "capi/adopt.h"

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "common/format.h"
#include "config/fields.h"
#include "config/load.h"
#include "config/lookups.h"

namespace {

using namespace lantern;

// The kinds of the C interface are those of the field descriptions, in the same order.
constexpr bool sameKind(lantern_kind kind, FieldKind described) {
    return static_cast<int>(kind) == static_cast<int>(described);
}
// readFieldKind casts one enum to the other by number, so a kind moved in only one of them would
// be reported as another kind. This stops the build instead.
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
// A std::tuple<A, B> becomes std::variant<const A*, const B*>, so the variant keeps the order of
// DescribedRecords.
template <class... Records>
struct RecordPointerOf<std::tuple<Records...>> {
    using type = std::variant<const Records*...>;
};
using RecordPointer = RecordPointerOf<DescribedRecords>::type;

}  // namespace

namespace {
// Declared ahead because the two types refer to each other: a handle points to its slots, and a
// slot holds an array of handles.
struct Children;
}  // namespace

// A handle owns nothing: its three pointers lead into the lantern_config it belongs to, and it is
// good only as long as that lives.
struct lantern_record {
    // Lets a function that is given only a record reach the lock and the tables of the whole
    // configuration.
    const lantern_config* owner = nullptr;
    // Holds a null pointer of the first type until it is set. The root of a load without a record
    // stays that way, and recordStatus keeps it from being handed out.
    RecordPointer record;
    // One slot for each field that holds records: a nested record or a table of them.
    Children* children = nullptr;
};

namespace {

// The handles of one nested record, or of the records of one table, of a record: made on first
// use, once, so that any number of threads may read a configuration at the same time. Once they
// are made, finding them is one load of made.
struct Children {
    // Null until the handles are made. It is stored last, so a thread that sees it set also sees
    // the finished arrays.
    std::atomic<const lantern_record*> made{nullptr};
    // Never resized or replaced once made, so a handle keeps its address until the configuration
    // is freed.
    std::unique_ptr<lantern_record[]> records;
    std::unique_ptr<Children[]> theirChildren;  // the slots of every record, one after another
};

template <class T>
constexpr bool isVector = false;
// A vector of bytes is left out because it is read as one value, by readBytes, and not as a table
// with elements.
template <class T>
constexpr bool isVector<std::vector<T>> = !std::is_same_v<T, std::uint8_t>;

// True for a field whose records get handles of their own.
template <class Record>
constexpr bool holdsRecords(const Field<Record>& field) {
    // The answer depends on the type of the member, which the visit brings out of the field's
    // description. It is worked out while compiling, for the arrays of ChildSlots.
    return std::visit(
        [&](auto member) {
            using Value =
                std::remove_cvref_t<decltype(std::declval<const Record&>().*member.pointer)>;
            // A described type is not enough here: the field must also be described as a record,
            // since a member of such a type may be described as another kind of value.
            if constexpr (DescribedRecord<Value>) {
                return field.kind == FieldKind::record;
            } else if constexpr (isVector<Value>) {
                // A table counts by its element type alone, so a table of strings gets no slot.
                return DescribedRecord<typename Value::value_type>;
            } else {
                return false;
            }
        },
        field.member);
}

// The slot of each field of Record that holds records, and how many there are.
template <class Record>
struct ChildSlots {
    static constexpr std::size_t fieldCount = fieldsOf<Record>().size();
    // Fields without records get fieldCount, which is no valid slot. Four fields that are a text,
    // a nested record, a number and a table of records give {4, 0, 4, 1}, and count is then 2.
    static constexpr std::array<std::size_t, fieldCount> slotOf = [] {
        std::array<std::size_t, fieldCount> slots{};
        std::size_t next = 0;
        for (std::size_t i = 0; i < fieldCount; ++i) {
            slots[i] = holdsRecords(fieldsOf<Record>()[i]) ? next++ : fieldCount;
        }
        return slots;
    }();
    // The number of slots that one handle of Record needs; the arrays of Children are sized by it.
    static constexpr std::size_t count = [] {
        std::size_t count = 0;
        for (const Field<Record>& field : fieldsOf<Record>()) {
            count += holdsRecords(field) ? 1u : 0u;
        }
        return count;
    }();
};

// The position of Record among the described records, which is its position in RecordPointer.
template <class Record, std::size_t I = 0>
constexpr std::size_t recordIndex() {
    // Tries one position after another. A type that is not among the described records runs past
    // the end of the tuple and does not compile.
    if constexpr (std::is_same_v<std::tuple_element_t<I, DescribedRecords>, Record>) {
        return I;
    } else {
        return recordIndex<Record, I + 1>();
    }
}

}  // namespace

// Must keep its address once makeRoot has run, because the owner of each handle points back to it.
struct lantern_config {
    // What the load itself gave, kept even when there is no record; reading goes by config being
    // there and not by this.
    lantern_status status = LANTERN_NO_RECORD;
    // Null when the load gave no record; recordStatus tells that as LANTERN_NO_RECORD.
    std::unique_ptr<Config> config;
    // The texts of all messages joined, each ended by a line feed, so that lantern_messages can
    // hand out one C string.
    std::string messages;
    // The same messages one by one, with their file, line and reason; lantern_message lends
    // pointers into them.
    std::vector<LoadMessage> messageList;
    // The handle of the whole record, made with it; the others are made when first asked for.
    lantern_record root;
    // The slots of root, one for each field of Config that holds records.
    std::unique_ptr<Children[]> rootChildren;
    // Held while the handles of a table are made; reading made handles needs no lock.
    mutable std::mutex makingHandles;
    // The lookups, built when first asked for.
    mutable std::once_flag lookupsMade;
    // Built from *config and declared after it, so it is destroyed first.
    mutable std::unique_ptr<const ConfigLookups> lookups;
};

namespace {

// Makes the handles of elements, with their own slots.
template <class Element>
void makeHandles(Children& children, const lantern_config& owner, const Element* elements,
                 std::size_t count) {
    // An element type with no fields that hold records has no slots, and its handles get a null
    // children pointer.
    constexpr std::size_t slots = ChildSlots<Element>::count;
    auto records = std::make_unique<lantern_record[]>(count);
    std::unique_ptr<Children[]> theirChildren;
    if constexpr (slots > 0) {
        theirChildren = std::make_unique<Children[]>(count * slots);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // With 2 slots to an element, element 3 gets those at 6 and 7 of the shared array.
        records[i] = lantern_record{&owner, RecordPointer{&elements[i]},
                                    slots > 0 ? &theirChildren[i * slots] : nullptr};
    }
    // Nothing in children changes before both arrays are complete, so an allocation that throws
    // leaves the slot unmade and a later call can try again.
    children.records = std::move(records);
    children.theirChildren = std::move(theirChildren);
    // Has to come last: handleIn reads made without the lock, and the release order pairs with its
    // acquire so that the handles are seen filled in.
    children.made.store(children.records.get(), std::memory_order_release);
}

// The slot of parent that a field holding records has.
template <class Record>
constexpr std::size_t slotOf(const Field<Record>& field) {
    // Takes the position from the address of field, so field must be the element of
    // fieldsOf<Record>() itself and not a copy. It must also hold records: for others the result
    // is fieldCount, which lies past the parent's slots.
    return ChildSlots<Record>::slotOf[static_cast<std::size_t>(&field - fieldsOf<Record>().data())];
}

// The handle of the element at position of the count elements, the records in slot of parent.
template <class Element>
const lantern_record* handleIn(const lantern_record& parent, std::size_t slot,
                               const Element* elements, std::size_t count, std::size_t position) {
    // The position is not checked here, so callers must bring one below count. They must also pass
    // the same elements and count for a slot each time, as only the call that makes the handles
    // uses them.
    Children& children = parent.children[slot];
    // The usual path once the handles exist: one load and no lock.
    const lantern_record* records = children.made.load(std::memory_order_acquire);
    if (records == nullptr) {
        const std::lock_guard lock(parent.owner->makingHandles);
        // Another thread may have made the handles between the first look and the lock. Without
        // this second look they would be made again, and handles already given out would be freed.
        // The lock gives the ordering, so a relaxed load is enough.
        if (children.made.load(std::memory_order_relaxed) == nullptr) {
            makeHandles(children, *parent.owner, elements, count);
        }
        records = children.records.get();
    }
    return records + position;
}

// The handle of an element of a table of the whole record.
template <auto member>
const lantern_record* rootElement(const lantern_config& owner, std::size_t position) {
    // Worked out while compiling, so that finding the field's description costs nothing at run
    // time.
    static constexpr std::size_t slot = slotOf(*fieldFor(member));
    const auto& table = owner.config.get()->*member;
    return handleIn(owner.root, slot, table.data(), table.size(), position);
}

// The handle of a nested record of the whole record.
template <auto member>
const lantern_record* rootNested(const lantern_config& owner) {
    static constexpr std::size_t slot = slotOf(*fieldFor(member));
    // A nested record is treated as a table of one element, at position 0.
    return handleIn(owner.root, slot, &(owner.config.get()->*member), 1, 0);
}

// Needs config to be set and owner to be at its final address, as both are stored in the root
// handle.
void makeRoot(lantern_config& owner) {
    owner.rootChildren = std::make_unique<Children[]>(ChildSlots<Config>::count);
    owner.root =
        lantern_record{&owner, RecordPointer{owner.config.get()}, owner.rootChildren.get()};
}

const ConfigLookups& lookupsOf(const lantern_config& owner) {
    // The first caller builds the lookups while others wait. If building throws, the flag stays
    // unset and the next call tries again; callers therefore come through guarded. The
    // configuration must have a record.
    std::call_once(owner.lookupsMade,
                   [&] { owner.lookups = std::make_unique<ConfigLookups>(*owner.config); });
    return *owner.lookups;
}

// Runs body, turning what it throws into a status: nothing of C++ leaves this interface.
template <class Body>
lantern_status guarded(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        // Caught apart from the rest so that a caller can tell a lack of memory from a failure
        // inside the library.
        return LANTERN_NO_MEMORY;
    } catch (...) {
        return LANTERN_INTERNAL_ERROR;
    }
}

// Two steps are needed because # does not expand its operand: LANTERN_TEXT expands the macro
// first. For a major version of 1 it gives "1", where LANTERN_TEXT_OF alone would give
// "LANTERN_VERSION_MAJOR".
#define LANTERN_TEXT_OF(number) #number
#define LANTERN_TEXT(number) LANTERN_TEXT_OF(number)
// Neighbouring literals are joined while compiling, so versions 1, 2 and 3 would give "1.2.3",
// which needs no storage to free.
constexpr const char* versionText = LANTERN_TEXT(LANTERN_VERSION_MAJOR) "." LANTERN_TEXT(
    LANTERN_VERSION_MINOR) "." LANTERN_TEXT(LANTERN_VERSION_PATCH);

// zone:net/node, then .point unless it is 0, then @domain when there is one.
std::string addressText(const lantern_address& address) {
    // Zone 2, net 5020, node 0, point 3 and domain fidonet give 2:5020/0.3@fidonet; with point 0
    // and a null domain the text is 2:5020/0.
    std::string text =
        formatted("%u:%u/%u", static_cast<unsigned>(address.zone),
                  static_cast<unsigned>(address.net), static_cast<unsigned>(address.node));
    if (address.point != 0) {
        text += formatted(".%u", static_cast<unsigned>(address.point));
    }
    if (address.domain != nullptr) {
        text += formatted("@%s", address.domain);
    }
    return text;
}

// The domain is lent and not copied: it points into the NetAddress and is good as long as that is.
// It is null when the address has none.
lantern_address addressOf(const NetAddress& address) {
    return {address.zone, address.net, address.node, address.point,
            address.domain ? address.domain->c_str() : nullptr};
}

// A field is named by its name or by its id.
bool isNull(const char* name) {
    return name == nullptr;
}
// An id cannot be null; one that names nothing, such as 0, is refused later by fieldOf as an
// unknown field.
bool isNull(lantern_field) {
    return false;
}

template <class Record>
const Field<Record>* fieldOf(const char* name) {
    return findField<Record>(name);
}

// An id is the position of its record type plus one, then the position of the field.
constexpr lantern_field fieldIdOf(std::size_t recordType, std::size_t position) {
    // The third field of the second record type, positions 2 and 1, has the id (1 + 1) << 16 | 2 =
    // 131074. The plus one keeps 0 from being the id of a field, and a position has to fit in the
    // lower 16 bits.
    return static_cast<lantern_field>((recordType + 1) << 16 | position);
}

template <class Record>
const Field<Record>* fieldOf(lantern_field id) {
    // The upper half must name this very record type, so that an id taken for another type is
    // refused and does not read whichever field has the same position here.
    const std::size_t position = id & 0xFFFFu;
    if (id >> 16 != recordIndex<Record>() + 1 || position >= fieldsOf<Record>().size()) {
        return nullptr;
    }
    return &fieldsOf<Record>()[position];
}

// Calls read(field, traits, value) with the field of record named by key and the FieldTraits
// entry of its kind; read returns the status.
template <class Key, class Read>
lantern_status withField(const lantern_record* record, Key key, Read read) {
    // The readers of single fields and tables all come through here, so a null record, a null name
    // and an unknown field get the same statuses from each of them.
    if (record == nullptr || isNull(key)) {
        return LANTERN_NULL_ARGUMENT;
    }
    return guarded([&] {
        // Turns the run-time type of the record into a compile-time one. The lambda is compiled
        // for each described type, and the key is looked up among the fields of that type only.
        return std::visit(
            [&](const auto* described) -> lantern_status {
                using Record = std::remove_cvref_t<decltype(*described)>;
                const Field<Record>* field = fieldOf<Record>(key);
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
template <class Key, class Use>
lantern_status readField(const lantern_record* record, Key key, Use use) {
    return withField(record, key, [&](const auto& field, auto traits, const auto& value) {
        using Read = decltype(traits.forC(field, value));
        // forC is called only on a value that is there. An empty optional still carries the type
        // Read, and from that type use can tell a wrong kind even when the value is absent.
        return use(traits.absent(value) ? std::optional<Read>()
                                        : std::optional<Read>(traits.forC(field, value)));
    });
}

template <class T>
constexpr bool isTable = false;
// forC gives a table as a pointer to a const vector, and this type is what marks a field as a
// table.
template <class T>
constexpr bool isTable<const std::vector<T>*> = true;

// Calls use(field, table) with the table of record named by key.
template <class Key, class Use>
lantern_status withTable(const lantern_record* record, Key key, Use use) {
    return withField(record, key,
                     [&](const auto& field, auto traits, const auto& value) -> lantern_status {
                         using Read = decltype(traits.forC(field, value));
                         // The lambda is compiled for each kind of field, so the choice has to be
                         // made by type: use would not compile with a value that is no table. The
                         // table is passed by reference and not copied.
                         if constexpr (isTable<Read>) {
                             return use(field, *traits.forC(field, value));
                         } else {
                             return LANTERN_WRONG_KIND;
                         }
                     });
}

template <class Table>
lantern_status elementAt(const Table& table, std::size_t position,
                         const typename Table::value_type*& found) {
    // The position is unsigned, so one bound is enough, and an empty table refuses each position.
    // On failure found is left as it was.
    if (position >= table.size()) {
        return LANTERN_OUT_OF_RANGE;
    }
    found = &table[position];
    return LANTERN_OK;
}

// Null for a null handle as well as for a load without a record, so callers ask recordStatus
// first, which tells the two apart.
const Config* configOf(const lantern_config* config) {
    return config != nullptr ? config->config.get() : nullptr;
}

lantern_status recordStatus(const lantern_config* config) {
    if (config == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    // Goes by the record and not by the load's status, so that what a faulty load still gave can
    // be read.
    return config->config ? LANTERN_OK : LANTERN_NO_RECORD;
}

// The record that a reference names, in the table of Config it points into.
lantern_status referenced(const lantern_config& owner, const ReferencedPosition& reference,
                          const lantern_record** target) {
    const Config& config = *owner.config;
    // The reference carries a pointer to a member of Config, and its type decides what happens. A
    // std::monostate names no table, a vector is indexed by the position, and a single record of
    // Config is handled as a table of one, its position unused.
    return std::visit(
        [&](auto table) -> lantern_status {
            if constexpr (std::is_same_v<decltype(table), std::monostate>) {
                return LANTERN_INTERNAL_ERROR;
            } else if constexpr (isTable<decltype(&(config.*table))>) {
                const auto& elements = config.*table;
                // A position past the end must be stopped here, because handleIn would compute a
                // handle outside the array.
                if (reference.position >= elements.size()) {
                    return LANTERN_OUT_OF_RANGE;
                }
                *target = handleIn(owner.root, slotOf(*fieldFor(table)), elements.data(),
                                   elements.size(), reference.position);
                return LANTERN_OK;
            } else {
                *target = handleIn(owner.root, slotOf(*fieldFor(table)), &(config.*table), 1, 0);
                return LANTERN_OK;
            }
        },
        reference.table);
}

// The handle of an area of the record.
const lantern_record* areaHandle(const lantern_config& owner, const Area* area) {
    // A lookup gives a bare pointer, so the table that holds the area is found by comparing
    // addresses. A pointer to echoAreas[7] falls in the range of that table, and the subtraction
    // gives position 7.
    const Config& config = *owner.config;
    const auto in = [&](const std::vector<Area>& table) {
        // std::less orders pointers into different arrays, which the built-in < need not do. The
        // range excludes its end, so an empty table holds nothing.
        return std::less_equal<>()(table.data(), area) &&
               std::less<>()(area, table.data() + table.size());
    };
    if (in(config.netMailAreas)) {
        return rootElement<&Config::netMailAreas>(
            owner, static_cast<std::size_t>(area - config.netMailAreas.data()));
    }
    if (in(config.echoAreas)) {
        return rootElement<&Config::echoAreas>(
            owner, static_cast<std::size_t>(area - config.echoAreas.data()));
    }
    if (in(config.localAreas)) {
        return rootElement<&Config::localAreas>(
            owner, static_cast<std::size_t>(area - config.localAreas.data()));
    }
    // What is in none of the three tables and is not dupeArea is taken to be badArea, without a
    // test. A new place for areas in Config needs its own branch before this line.
    return area == &config.dupeArea ? rootNested<&Config::dupeArea>(owner)
                                    : rootNested<&Config::badArea>(owner);
}

// Sets found to the handle that find returns for config, or to null.
template <class Find>
lantern_status findRecord(const lantern_config* config, const lantern_record** found, Find find) {
    *found = nullptr;
    // found is already null at this point, so a caller sees null after each failure, including one
    // that throws in find.
    const lantern_status status = recordStatus(config);
    if (status != LANTERN_OK) {
        return status;
    }
    return guarded([&] {
        *found = find(*config);
        // A null from find is no error of the library but a search without a result.
        return *found != nullptr ? LANTERN_OK : LANTERN_NO_MATCH;
    });
}

// Whether a caller's enum argument holds one of the enum's values, looked at as the bits that
// were passed: any other value must not be read as the enum itself.
template <class Enum>
bool holdsValue(const Enum& passed, Enum first, Enum last) {
    std::underlying_type_t<Enum> value{};
    // Copies the bytes into the underlying integer, so the enum itself is not read before its
    // value is known to be in range. Both ends count as valid, and so would a gap between them.
    std::memcpy(&value, &passed, sizeof value);
    return value >= static_cast<std::underlying_type_t<Enum>>(first) &&
           value <= static_cast<std::underlying_type_t<Enum>>(last);
}

// Gives a pointer to a member, so that choosing the password stays apart from reading it. Callers
// check the range first with holdsValue and still test for null.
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
    // Message and file areas are different record types with a list of the same name; a handle of
    // another type gives LANTERN_WRONG_KIND. Nothing is guarded here, so a use that may throw has
    // to guard itself.
    if (const auto* message = std::get_if<const Area*>(&area->record)) {
        return use((*message)->areaLinks);
    }
    if (const auto* file = std::get_if<const FileArea*>(&area->record)) {
        return use((*file)->areaLinks);
    }
    return LANTERN_WRONG_KIND;
}

lantern_status statusOf(LoadStatus status) {
    switch (status) {
        case LoadStatus::loaded:
            return LANTERN_OK;
        case LoadStatus::faulty:
            return LANTERN_FAULTY;
        case LoadStatus::notFound:
            return LANTERN_NOT_FOUND;
        case LoadStatus::notOpened:
        // A file that did not open and one that could not be read share one status in the C
        // interface.
        case LoadStatus::unreadable:
            break;
    }
    return LANTERN_NOT_OPENED;
}

// The handle of what a load gave.
std::unique_ptr<lantern_config> handleOf(LoadResult result) {
    auto loaded = std::make_unique<lantern_config>();
    loaded->status = statusOf(result.status);
    loaded->config = std::move(result.config);
    // The joined text has to be built before the list is moved away below. Messages a and b become
    // "a\nb\n".
    for (const LoadMessage& message : result.messages) {
        loaded->messages += message.text;
        loaded->messages += '\n';
    }
    loaded->messageList = std::move(result.messages);
    if (loaded->config) {
        // The object is already at its place on the heap, so the pointers back to it stay right
        // when the unique_ptr is moved or released.
        makeRoot(*loaded);
    }
    return loaded;
}

// Sets *config to the handle of what load(options) gives, whatever happens; messages go to
// messages as well unless it is null.
template <class Load>
lantern_status loadWith(std::FILE* messages, lantern_config** config, Load load) {
    if (config == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *config = nullptr;
    // If the load or the making of the handle throws, *config stays null and the caller has
    // nothing to free.
    return guarded([&] {
        LoadOptions options;
        options.messages = messages;
        *config = handleOf(load(options)).release();
        // A load that failed without throwing still leaves a handle, so that its messages can be
        // read. The caller must therefore free *config whatever the status is.
        return (*config)->status;
    });
}

}  // namespace

// Ownership passes to the caller. Unlike a load through the C functions this one is not guarded,
// so an exception reaches the C++ caller.
lantern_config* lantern::capi::adopt(LoadResult result) {
    return handleOf(std::move(result)).release();
}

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
    return loadWith(messages, config,
                    [](const LoadOptions& options) { return loadConfiguration(options); });
}

lantern_status lantern_load_file(const char* path, FILE* messages, lantern_config** config) {
    if (path == nullptr) {
        // The null path is refused before loadWith is reached, so *config has to be cleared here
        // for callers that look at it or free it after a failure.
        if (config != nullptr) {
            *config = nullptr;
        }
        return LANTERN_NULL_ARGUMENT;
    }
    return loadWith(messages, config, [&](const LoadOptions& options) {
        // The copy of the path is made inside loadWith's guard, where running out of memory
        // becomes a status.
        return loadConfiguration(options, std::string(path));
    });
}

lantern_status lantern_load_buffer(const char* text, size_t size, const char* name, FILE* messages,
                                   lantern_config** config) {
    // A null text is refused even with size 0; an empty buffer needs a pointer that is not null.
    if (text == nullptr) {
        if (config != nullptr) {
            *config = nullptr;
        }
        return LANTERN_NULL_ARGUMENT;
    }
    return loadWith(messages, config, [&](const LoadOptions& options) {
        // The size bounds the text, so it needs no terminating zero. The name stands where a
        // file's path would, with (buffer) for a caller that gives none.
        return loadConfigurationText(std::string_view(text, size),
                                     name != nullptr ? name : "(buffer)", options);
    });
}

const char* lantern_version(unsigned* major, unsigned* minor, unsigned* patch) {
    // Each of the three numbers is optional; a caller that wants only the text passes null for all
    // of them.
    if (major != nullptr) {
        *major = LANTERN_VERSION_MAJOR;
    }
    if (minor != nullptr) {
        *minor = LANTERN_VERSION_MINOR;
    }
    if (patch != nullptr) {
        *patch = LANTERN_VERSION_PATCH;
    }
    return versionText;
}

lantern_status lantern_load_status(const lantern_config* config) {
    return config != nullptr ? config->status : LANTERN_NULL_ARGUMENT;
}

const char* lantern_messages(const lantern_config* config) {
    // Never null, so the result can be printed directly. The text belongs to the handle and ends
    // with it.
    return config != nullptr ? config->messages.c_str() : "";
}

lantern_status lantern_message_count(const lantern_config* config, size_t* count) {
    if (config == nullptr || count == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *count = config->messageList.size();
    return LANTERN_OK;
}

lantern_status lantern_message(const lantern_config* config, size_t position,
                               lantern_message_entry* message) {
    if (config == nullptr || message == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    if (position >= config->messageList.size()) {
        return LANTERN_OUT_OF_RANGE;
    }
    const LoadMessage& kept = config->messageList[position];
    // The entry lends pointers into the kept message, valid until the handle is freed. An empty
    // file or reason is told as null, so C callers test the pointer and not the length.
    message->file = kept.file.empty() ? nullptr : kept.file.c_str();
    message->line = kept.line;
    message->text = kept.text.c_str();
    message->reason = kept.reason.empty() ? nullptr : kept.reason.c_str();
    return LANTERN_OK;
}

lantern_status lantern_write_messages(const lantern_config* config, FILE* stream) {
    if (config == nullptr || stream == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    const std::string& text = config->messages;
    // With no messages both sides are 0 and the call succeeds; a short write counts as a failure.
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return written ? LANTERN_OK : LANTERN_INTERNAL_ERROR;
}

void lantern_free(lantern_config* config) {
    // The destructor of released deletes the configuration with its handles, lookups and messages;
    // null does nothing. Afterwards no record handle or message text taken from it may be used.
    std::unique_ptr<lantern_config> released(config);
}

lantern_status lantern_root(const lantern_config* config, const lantern_record** record) {
    if (record == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    const lantern_status status = recordStatus(config);
    if (status == LANTERN_OK) {
        *record = &config->root;
    }
    return status;
}

const char* lantern_record_type(const lantern_record* record) {
    if (record == nullptr) {
        return nullptr;
    }
    return std::visit(
        [](const auto* described) {
            using Record = std::remove_cvref_t<decltype(*described)>;
            // Handed out as a C string, so the name in a description has to end in a zero, as a
            // string literal does. The same holds for the field names below.
            return RecordDescription<Record>::name.data();
        },
        record->record);
}

size_t lantern_field_count(const lantern_record* record) {
    if (record == nullptr) {
        // 0 for a null record, so a loop over its fields simply does not run.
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
            // Null past the last field, so a caller may also go on until it gets null and not ask
            // for the count.
            return position < fields.size() ? fields[position].name.data() : nullptr;
        },
        record->record);
}

lantern_status lantern_field_id(const char* record_type, const char* name, lantern_field* id) {
    if (record_type == nullptr || name == nullptr || id == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    // Stays so when no record type has that name as well as when the type has no such field.
    lantern_status status = LANTERN_UNKNOWN_FIELD;
    std::size_t recordType = 0;
    forEachRecordType([&](auto type) {
        using Record = typename decltype(type)::type;
        if (RecordDescription<Record>::name == record_type) {
            if (const Field<Record>* field = findField<Record>(name)) {
                *id = fieldIdOf(recordType,
                                static_cast<std::size_t>(field - fieldsOf<Record>().data()));
                status = LANTERN_OK;
            }
        }
        // Counted for each type visited, matching or not. The visiting order has to be that of
        // DescribedRecords, because fieldOf checks the id against recordIndex.
        ++recordType;
    });
    return status;
}

}  // extern "C"

namespace {

template <class Key>
lantern_status readFieldKind(const lantern_record* record, Key field, lantern_kind* kind) {
    if (kind == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    // Reads only the description, so the kind is told for an absent value too.
    return withField(record, field, [&](const auto& described, auto, const auto&) {
        *kind = static_cast<lantern_kind>(described.kind);
        return LANTERN_OK;
    });
}

template <class Key>
lantern_status readText(const lantern_record* record, Key field, const char** text) {
    if (text == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *text = nullptr;
    return readField(record, field, [&]<class Read>(const std::optional<Read>& value) {
        // Compiled once for each type a field can give, so the kind is settled before the value is
        // looked at: a number asked for as a text is LANTERN_WRONG_KIND and not LANTERN_ABSENT. In
        // both cases *text stays null.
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

template <class Key>
lantern_status readNumber(const lantern_record* record, Key field, int64_t* value) {
    if (value == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return readField(record, field, [&]<class Read>(const std::optional<Read>& number) {
        // Only fields that give the C interface a std::int64_t pass; for others *value is left
        // alone.
        if constexpr (std::is_same_v<Read, std::int64_t>) {
            *value = *number;
            return LANTERN_OK;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

template <class Key>
lantern_status readTriState(const lantern_record* record, Key field, lantern_tristate* value) {
    if (value == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return readField(record, field, [&]<class Read>(const std::optional<Read>& state) {
        // Translated value by value and not cast, so the two enums need not number their values
        // alike.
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

template <class Key>
lantern_status readAddress(const lantern_record* record, Key field, lantern_address* address) {
    if (address == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return readField(record, field, [&]<class Read>(const std::optional<Read>& value) {
        // The wrapper lets the optional carry a reference, so no NetAddress is copied on the way;
        // the domain in the result points into the record.
        if constexpr (std::is_same_v<Read, std::reference_wrapper<const NetAddress>>) {
            *address = addressOf(value->get());
            return LANTERN_OK;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

template <class Key>
lantern_status readBytes(const lantern_record* record, Key field, const unsigned char** bytes,
                         size_t* size) {
    if (bytes == nullptr || size == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return readField(record, field, [&]<class Read>(const std::optional<Read>& value) {
        // The bytes are lent and not copied. With size 0 the pointer may be null.
        if constexpr (std::is_same_v<Read, std::span<const std::uint8_t>>) {
            *bytes = value->data();
            *size = value->size();
            return LANTERN_OK;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

template <class Key>
lantern_status readNested(const lantern_record* record, Key field, const lantern_record** nested) {
    if (nested == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    // Uses withField and not readField because it needs the field's description to find the slot
    // that keeps the handle. Asking again gives the same handle.
    return withField(
        record, field,
        [&](const auto& described, auto traits, const auto& value) -> lantern_status {
            using Read = decltype(traits.forC(described, value));
            if constexpr (std::is_pointer_v<Read> &&
                          DescribedRecord<std::remove_cvref_t<std::remove_pointer_t<Read>>>) {
                *nested = handleIn(*record, slotOf(described), traits.forC(described, value), 1, 0);
                return LANTERN_OK;
            } else {
                return LANTERN_WRONG_KIND;
            }
        });
}

template <class Key>
lantern_status readReference(const lantern_record* record, Key field, const char** table,
                             size_t* position) {
    if (table == nullptr || position == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *table = nullptr;
    return readField(record, field, [&]<class Read>(const std::optional<Read>& value) {
        if constexpr (std::is_same_v<Read, ReferencedPosition>) {
            // Table and position are given as they stand in the record; that the position lies
            // within the table is checked only when readReferenceTarget follows it.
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

template <class Key>
lantern_status readReferenceTarget(const lantern_record* record, Key field,
                                   const lantern_record** target) {
    if (target == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *target = nullptr;
    return readField(record, field, [&]<class Read>(const std::optional<Read>& value) {
        if constexpr (std::is_same_v<Read, ReferencedPosition>) {
            // The handle comes from the slot of the root that belongs to the referenced table. It
            // is therefore the very pointer that walking that table from the root gives, and two
            // handles can be compared by address.
            return value ? referenced(*record->owner, *value, target) : LANTERN_ABSENT;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

template <class Key>
lantern_status readTableSize(const lantern_record* record, Key table, size_t* size) {
    if (size == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    // Works for a table with elements of any type, unlike the element readers below, which each
    // take one kind.
    return withTable(record, table, [&](const auto&, const auto& elements) {
        *size = elements.size();
        return LANTERN_OK;
    });
}

template <class Key>
lantern_status readTableRecord(const lantern_record* record, Key table, size_t position,
                               const lantern_record** element) {
    if (element == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return withTable(record, table, [&](const auto& field, const auto& elements) -> lantern_status {
        using Element = typename std::remove_cvref_t<decltype(elements)>::value_type;
        if constexpr (DescribedRecord<Element>) {
            // Has to come before handleIn, which does not check. The first request makes the
            // handles of the whole table, so asking for one of 50,000 areas makes 50,000 handles
            // and later requests make none.
            if (position >= elements.size()) {
                return LANTERN_OUT_OF_RANGE;
            }
            *element = handleIn(*record, slotOf(field), elements.data(), elements.size(), position);
            return LANTERN_OK;
        } else {
            return LANTERN_WRONG_KIND;
        }
    });
}

template <class Key>
lantern_status readTableText(const lantern_record* record, Key table, size_t position,
                             const char** text) {
    if (text == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return withTable(record, table, [&](const auto&, const auto& elements) -> lantern_status {
        using Element = typename std::remove_cvref_t<decltype(elements)>::value_type;
        // Decided before the position is looked at, so a table of records gives LANTERN_WRONG_KIND
        // even for a position past its end.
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

template <class Key>
lantern_status readTableAddress(const lantern_record* record, Key table, size_t position,
                                lantern_address* address) {
    if (address == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return withTable(record, table, [&](const auto&, const auto& elements) -> lantern_status {
        using Element = typename std::remove_cvref_t<decltype(elements)>::value_type;
        // Only the fixed part of the address is copied out; its domain is lent from the element.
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

}  // namespace

extern "C" {

// The functions from here to lantern_table_address_by_id come in pairs that differ only in the
// type of Key. A name is searched for on each call, while an id leads straight to the position of
// the field, which pays in long loops.
lantern_status lantern_field_kind(const lantern_record* record, const char* field,
                                  lantern_kind* kind) {
    return readFieldKind(record, field, kind);
}

lantern_status lantern_field_kind_by_id(const lantern_record* record, lantern_field field,
                                        lantern_kind* kind) {
    return readFieldKind(record, field, kind);
}

lantern_status lantern_text(const lantern_record* record, const char* field, const char** text) {
    return readText(record, field, text);
}

lantern_status lantern_text_by_id(const lantern_record* record, lantern_field field,
                                  const char** text) {
    return readText(record, field, text);
}

lantern_status lantern_number(const lantern_record* record, const char* field, int64_t* value) {
    return readNumber(record, field, value);
}

lantern_status lantern_number_by_id(const lantern_record* record, lantern_field field,
                                    int64_t* value) {
    return readNumber(record, field, value);
}

lantern_status lantern_tristate_field(const lantern_record* record, const char* field,
                                      lantern_tristate* value) {
    return readTriState(record, field, value);
}

lantern_status lantern_tristate_by_id(const lantern_record* record, lantern_field field,
                                      lantern_tristate* value) {
    return readTriState(record, field, value);
}

lantern_status lantern_address_field(const lantern_record* record, const char* field,
                                     lantern_address* address) {
    return readAddress(record, field, address);
}

lantern_status lantern_address_by_id(const lantern_record* record, lantern_field field,
                                     lantern_address* address) {
    return readAddress(record, field, address);
}

lantern_status lantern_bytes(const lantern_record* record, const char* field,
                             const unsigned char** bytes, size_t* size) {
    return readBytes(record, field, bytes, size);
}

lantern_status lantern_bytes_by_id(const lantern_record* record, lantern_field field,
                                   const unsigned char** bytes, size_t* size) {
    return readBytes(record, field, bytes, size);
}

lantern_status lantern_nested(const lantern_record* record, const char* field,
                              const lantern_record** nested) {
    return readNested(record, field, nested);
}

lantern_status lantern_nested_by_id(const lantern_record* record, lantern_field field,
                                    const lantern_record** nested) {
    return readNested(record, field, nested);
}

lantern_status lantern_reference(const lantern_record* record, const char* field,
                                 const char** table, size_t* position) {
    return readReference(record, field, table, position);
}

lantern_status lantern_reference_by_id(const lantern_record* record, lantern_field field,
                                       const char** table, size_t* position) {
    return readReference(record, field, table, position);
}

lantern_status lantern_reference_target(const lantern_record* record, const char* field,
                                        const lantern_record** target) {
    return readReferenceTarget(record, field, target);
}

lantern_status lantern_reference_target_by_id(const lantern_record* record, lantern_field field,
                                              const lantern_record** target) {
    return readReferenceTarget(record, field, target);
}

lantern_status lantern_table_size(const lantern_record* record, const char* table, size_t* size) {
    return readTableSize(record, table, size);
}

lantern_status lantern_table_size_by_id(const lantern_record* record, lantern_field table,
                                        size_t* size) {
    return readTableSize(record, table, size);
}

lantern_status lantern_table_record(const lantern_record* record, const char* table,
                                    size_t position, const lantern_record** element) {
    return readTableRecord(record, table, position, element);
}

lantern_status lantern_table_record_by_id(const lantern_record* record, lantern_field table,
                                          size_t position, const lantern_record** element) {
    return readTableRecord(record, table, position, element);
}

lantern_status lantern_table_text(const lantern_record* record, const char* table, size_t position,
                                  const char** text) {
    return readTableText(record, table, position, text);
}

lantern_status lantern_table_text_by_id(const lantern_record* record, lantern_field table,
                                        size_t position, const char** text) {
    return readTableText(record, table, position, text);
}

lantern_status lantern_table_address(const lantern_record* record, const char* table,
                                     size_t position, lantern_address* address) {
    return readTableAddress(record, table, position, address);
}

lantern_status lantern_table_address_by_id(const lantern_record* record, lantern_field table,
                                           size_t position, lantern_address* address) {
    return readTableAddress(record, table, position, address);
}

lantern_status lantern_our_address_count(const lantern_config* config, size_t* count) {
    if (count == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    const lantern_status status = recordStatus(config);
    // recordStatus has ruled out a null handle and a missing record, so configOf cannot give null
    // here.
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
    return findRecord(config, link, [&](const lantern_config& owner) -> const lantern_record* {
        // The lookup gives a position in Config::links, and the handle comes from that table's
        // slot: the same handle that lantern_table_record gives for links at that position.
        const Index found = lookupsOf(owner).findLink(std::string_view(address));
        return found ? rootElement<&Config::links>(owner, *found) : nullptr;
    });
}

lantern_status lantern_find_area(const lantern_config* config, const char* name,
                                 const lantern_record** area) {
    if (name == nullptr || area == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    return findRecord(config, area, [&](const lantern_config& owner) -> const lantern_record* {
        // The area found may be in any of the area tables or be one of the two single areas, so
        // areaHandle has to work out where it is.
        const Area* found = lookupsOf(owner).findArea(name);
        return found != nullptr ? areaHandle(owner, found) : nullptr;
    });
}

lantern_status lantern_find_our_address(const lantern_config* config, const char* address,
                                        size_t* position) {
    if (address == nullptr || position == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    const lantern_status status = recordStatus(config);
    if (status != LANTERN_OK) {
        return status;
    }
    // Guarded because the first search builds the lookups, which may run out of memory.
    return guarded([&] {
        const Index found = lookupsOf(*config).findOurAka(std::string_view(address));
        if (!found) {
            return LANTERN_NO_MATCH;
        }
        *position = *found;
        return LANTERN_OK;
    });
}

lantern_status lantern_link_password(const lantern_record* link, lantern_password which,
                                     const char** password) {
    if (link == nullptr || password == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *password = nullptr;
    // Comes before passwordField so that a number outside the enum is not switched on.
    if (!holdsValue(which, LANTERN_PASSWORD_DEFAULT, LANTERN_PASSWORD_SESSION)) {
        return LANTERN_OUT_OF_RANGE;
    }
    // Null when the handle is of another record type; only a Link has these passwords.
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
        // The position of the link in Config::links, not yet a handle.
        const LinkIndex target = links[position].link;
        if (!target) {
            return LANTERN_ABSENT;
        }
        // The first request makes the handles of all links and may run out of memory;
        // withAreaLinks does not catch that.
        return guarded([&] {
            *link = rootElement<&Config::links>(*area->owner, *target);
            return LANTERN_OK;
        });
    });
}

lantern_status lantern_format_address(const lantern_address* address, char* buffer, size_t size,
                                      size_t* length) {
    if (address == nullptr || buffer == nullptr || length == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    const std::string text = addressText(*address);
    *length = text.size();
    // The buffer needs room for the terminating zero: 2:5020/0 has 8 characters and takes a size
    // of 9. With 8 the call fails but still sets *length to 8, so the caller can try again with
    // one more than that.
    if (text.size() >= size) {
        // A buffer too small is left as an empty string and not a cut address; with size 0 there
        // is no byte to write.
        if (size > 0) {
            buffer[0] = '\0';
        }
        return LANTERN_OUT_OF_RANGE;
    }
    // The one added copies the terminating zero along with the text.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return LANTERN_OK;
}

}  // extern "C"
