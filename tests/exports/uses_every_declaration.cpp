// Uses every function that an installed header declares, built against an installed shared
// library (run.sh): a declaration that is not exported fails the link. Functions whose
// arguments a program cannot make from the public headers (a platform::File, a FileSystem)
// are only referred to. The run loads nothing: it must not fail on a machine without a node.
#include <lantern/common/address.h>
#include <lantern/common/text.h>
#include <lantern/config/config.h>
#include <lantern/config/edit.h>
#include <lantern/config/fields.h>
#include <lantern/config/load.h>
#include <lantern/config/lookups.h>
#include <lantern/config/text_store.h>
#include <lantern/lantern.h>
#include <lantern/lantern_edit.h>
#include <lantern/log/log.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Counts the failed checks of all three groups. main turns it into the exit status.
int failures = 0;

// Reports and goes on, so a single run names every check that fails. Code after a check therefore
// also runs when its condition was false.
void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

// Refers to a function, so that the link needs its symbol.
template <class Function>
void refer(Function* function) {
    volatile const void* address = reinterpret_cast<const void*>(function);
    check(address != nullptr, "a function has an address");
}

// Calls what can be called with plain values and refers to the rest. The address parsed first
// serves again further down, as one that the loaded configuration does not have.
void cppDeclarations() {
    using namespace lantern;
    NetAddress address;
    parseAddress("2:5020/1.3@fidonet", address);
    check(address.point == 3 && address.domain == "fidonet", "parseAddress");
    // The other address has the same zone, net and node, but point 0 against 3 and no domain. The
    // expected 1 says that the first one sorts after it.
    check(compareAddresses(address, NetAddress{2, 5020, 1, 0, {}}) == 1, "compareAddresses");
    AddressKey key;
    std::size_t end = 0;
    // "2:5020/1" has eight characters, so an end of 8 means that the whole text was read.
    check(readPlainAddress("2:5020/1", key, end) && end == 8, "readPlainAddress");

    std::string text = "  Hello";
    // The two calls work on the same string in turn: "  Hello" becomes "Hello", then "hello". The
    // one comparison covers both.
    trimLeading(text, " ");
    lowerCaseInPlace(text);
    check(text == "hello" && lowerCased("ABC") == "abc", "trimLeading, lowerCaseInPlace");
    std::string home = "~/x";
    // The result depends on the home directory of whoever runs this, so there is no fixed text to
    // compare it with.
    expandHomeDir(home);
    check(matchPattern("fido.ger", "fido.*"), "matchPattern");
    check(!directoryExists("/nonexistent/lantern/folder"), "directoryExists");
    // The name is overloaded, and the cast picks the version meant. Without it the compiler could
    // not deduce the template argument of refer.
    refer(static_cast<bool (*)(std::string_view, platform::FileSystem&)>(&directoryExists));

    LoadOptions options;
    // Messages must still reach the result of a load with this set to null: the file that is not
    // there has to leave exactly one in LoadResult.
    options.messages = nullptr;
    check(!configFileCandidates("LANTERN_NO_SUCH_VARIABLE", "config").empty(),
          "configFileCandidates");
    refer(&findConfigFile);
    // Each overload is a symbol of its own, so readConfiguration and loadConfig are each referred
    // to twice, with the full signature spelled out.
    refer(static_cast<LoadResult (*)(const std::string&, const LoadOptions&)>(&readConfiguration));
    refer(static_cast<LoadResult (*)(const std::string&, platform::File&, const LoadOptions&)>(
        &readConfiguration));
    refer(static_cast<std::unique_ptr<Config> (*)(const LoadOptions&,
                                                  const std::optional<std::string>&)>(&loadConfig));
    refer(static_cast<std::unique_ptr<Config> (*)()>(&loadConfig));
    refer(&editConfiguration);
    check(!keywordNames().empty(), "keywordNames");
    const LoadResult missing = loadConfiguration(options, std::string("/nonexistent/config"));
    check(missing.status == LoadStatus::notOpened && missing.messages.size() == 1,
          "loadConfiguration");
    // A small configuration with just what the lookups below need: one address of our own and one
    // echo area. It defines no link, so both forms of findLink must come back empty.
    LoadResult loaded = loadConfigurationText(
        "msgbasedir passthrough\naddress 2:5020/1\n"
        "echoarea Fido.Ger passthrough\n",
        "memory", options);
    check(loaded.status == LoadStatus::loaded, "loadConfigurationText");

    // Needs the load above to have succeeded, as it dereferences the configuration. The lookups
    // are asked only before freeConfig takes the configuration away.
    ConfigLookups lookups(*loaded.config);
    // Move construction and move assignment are declared functions too. The lookups go out to
    // moved and come back, so the checks below also show that they still work after both.
    ConfigLookups moved(std::move(lookups));
    lookups = std::move(moved);
    // The area was written as Fido.Ger, so this also needs a search that ignores case.
    check(lookups.findArea("FIDO.GER") != nullptr, "findArea");
    check(!lookups.findLink("2:5020/1") && !lookups.findLink(address), "findLink");
    // 2:5020/1 is the first address in the text, hence index 0. The parsed address has point 3 and
    // is not one of ours.
    check(lookups.findOurAka("2:5020/1") == Index{0} && !lookups.findOurAka(address), "findOurAka");
    check(findField<Area>("areaName") != nullptr, "findField");
    std::size_t recordTypes = 0;
    // The generic lambda is called once for each record type. The check sets a lower bound, so a
    // new type needs no change here.
    forEachRecordType([&](auto) { ++recordTypes; });
    check(recordTypes > 10, "forEachRecordType");
    TextStore store;
    check(store.keep("kept") == Text("kept"), "TextStore");
    freeConfig(std::move(loaded.config));

    // The folder does not exist, so no channel comes back. logLine and logStop then run with null,
    // which is what a program holds after a log failed to open.
    std::unique_ptr<LogChannel> log = logStart("/nonexistent/lantern.log", "exports", "A", false);
    check(log == nullptr, "logStart");
    logLine(log.get(), 'A', "%s", "nothing");
    logStop(std::move(log));
    const LogChannel channel;
    check(!channel.active, "LogChannel");
}

// Walks one loaded configuration through the C interface. Results that follow from the text are
// checked. The other calls ignore their status, as it is enough that they link and return.
void cDeclarations() {
    lantern_config* config = nullptr;
    const lantern_record* root = nullptr;
    const lantern_record* record = nullptr;
    const char* text = nullptr;
    const char* table = nullptr;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::int64_t number = 0;
    lantern_kind kind = LANTERN_KIND_TEXT;
    lantern_tristate tristate = LANTERN_TRISTATE_UNSET;
    lantern_address address{};
    lantern_message_entry message{};
    lantern_field field = 0;
    char buffer[64];
    // The link and the area refer to each other through 2:5020/10, so the calls below have a link
    // to find, an area to find and a link within that area.
    static const char configuration[] =
        "msgbasedir passthrough\naddress 2:5020/1\nlink Hub\naka 2:5020/10\n"
        "echoarea Fido.Ger passthrough 2:5020/10\n";

    check(lantern_status_text(LANTERN_OK) != nullptr, "lantern_status_text");
    check(lantern_version(nullptr, nullptr, nullptr) != nullptr, "lantern_version");
    check(lantern_format_address(&address, buffer, sizeof buffer, &size) == LANTERN_OK,
          "lantern_format_address");
    // The status is left unchecked, and whatever was stored in config is freed before the variable
    // is used again.
    lantern_load(nullptr, &config);
    lantern_free(config);
    check(lantern_load_file("/nonexistent/config", nullptr, &config) == LANTERN_NOT_OPENED,
          "lantern_load_file");
    // A load that failed is followed by a free as well, before the next load overwrites the
    // handle.
    lantern_free(config);
    // The size leaves out the zero that ends the string literal.
    check(lantern_load_buffer(configuration, sizeof configuration - 1, "memory", nullptr,
                              &config) == LANTERN_OK,
          "lantern_load_buffer");
    check(lantern_load_status(config) == LANTERN_OK, "lantern_load_status");
    check(lantern_messages(config) != nullptr, "lantern_messages");
    check(lantern_message_count(config, &size) == LANTERN_OK, "lantern_message_count");
    // Index 0 being out of range means that this text loads without a single message.
    check(lantern_message(config, 0, &message) == LANTERN_OUT_OF_RANGE, "lantern_message");
    // A file from tmpfile disappears when it is closed, so nothing stays behind.
    std::FILE* discard = std::tmpfile();
    check(lantern_write_messages(config, discard) == LANTERN_OK, "lantern_write_messages");
    std::fclose(discard);
    check(lantern_root(config, &root) == LANTERN_OK, "lantern_root");
    check(lantern_record_type(root) != nullptr && lantern_field_count(root) > 0 &&
              lantern_field_name(root, 0) != nullptr,
          "lantern_record_type, lantern_field_count, lantern_field_name");
    check(lantern_field_kind(root, "name", &kind) == LANTERN_OK, "lantern_field_kind");
    lantern_text(root, "name", &text);
    lantern_number(root, "logPerm", &number);
    // The next two calls read fields of a link, so they need the record found here.
    check(lantern_find_link(config, "2:5020/10", &record) == LANTERN_OK, "lantern_find_link");
    lantern_tristate_field(record, "export", &tristate);
    lantern_address_field(record, "hisAka", &address);
    lantern_nested(root, "dupeArea", &record);
    lantern_table_size(root, "addr", &size);
    lantern_table_address(root, "addr", 0, &address);
    lantern_table_text(root, "configFiles", 0, &text);
    check(lantern_find_area(config, "fido.ger", &record) == LANTERN_OK, "lantern_find_area");
    lantern_reference(record, "useAka", &table, &size);
    // The same variable is input and output. Its value is passed before the call can write to it,
    // so the step leads from the area to what useAka refers to.
    lantern_reference_target(record, "useAka", &record);
    lantern_table_record(root, "links", 0, &record);
    lantern_link_password(record, LANTERN_PASSWORD_DEFAULT, &text);
    // record has moved on to a link by now. The two calls that follow need an area, so it is
    // looked up again.
    check(lantern_find_area(config, "fido.ger", &record) == LANTERN_OK, "lantern_find_area");
    lantern_area_link_count(record, &size);
    lantern_area_link(record, 0, &record);
    lantern_our_address_count(config, &size);
    lantern_our_address(config, 0, &address);
    lantern_find_our_address(config, "2:5020/1", &size);
    // The id belongs to a field of Unpacker, while the calls below pass it with the root record.
    // None of their results is checked.
    check(lantern_field_id("Unpacker", "matchCode", &field) == LANTERN_OK, "lantern_field_id");
    lantern_bytes(root, "name", &bytes, &size);
    lantern_bytes_by_id(root, field, &bytes, &size);
    lantern_field_kind_by_id(root, field, &kind);
    lantern_text_by_id(root, field, &text);
    lantern_number_by_id(root, field, &number);
    lantern_tristate_by_id(root, field, &tristate);
    lantern_address_by_id(root, field, &address);
    lantern_nested_by_id(root, field, &record);
    lantern_reference_by_id(root, field, &table, &size);
    lantern_reference_target_by_id(root, field, &record);
    lantern_table_size_by_id(root, field, &size);
    lantern_table_record_by_id(root, field, 0, &record);
    lantern_table_text_by_id(root, field, 0, &text);
    lantern_table_address_by_id(root, field, 0, &address);
    // Comes last, because root and the records were obtained from this configuration.
    lantern_free(config);
}

// The edits, each on a file that does not exist, as a dry run.
void cEdits() {
    const char* path = "/nonexistent/lantern/config";
    const char* const words[] = {"2:5020/1"};
    lantern_edit* edit = nullptr;
    // The edit call is an argument, so it has run and set edit before this body starts. Each edit
    // must fail, as its file does not exist. If it still gave a handle, its texts are read, and
    // then the handle is released and reset for the next call.
    const auto done = [&](lantern_status status, const char* what) {
        check(status != LANTERN_OK, what);
        if (edit != nullptr) {
            check(lantern_edit_messages(edit) != nullptr && lantern_edit_diff(edit) != nullptr,
                  "lantern_edit_messages, lantern_edit_diff");
            // Report 0 is asked for only when there is one.
            if (lantern_edit_report_count(edit) > 0) {
                check(lantern_edit_report(edit, 0) != nullptr, "lantern_edit_report");
            }
        }
        lantern_edit_free(edit);
        edit = nullptr;
    };
    done(lantern_edit_add_area(path, "a", "passthrough", words, 1, nullptr, 1, &edit),
         "lantern_edit_add_area");
    done(lantern_edit_remove_area(path, "a", 1, &edit), "lantern_edit_remove_area");
    done(lantern_edit_link(path, "a", words, 1, 1, &edit), "lantern_edit_link");
    done(lantern_edit_unlink(path, "a", words, 1, 1, &edit), "lantern_edit_unlink");
    done(lantern_edit_add_link(path, "Hub", "2:5020/1", "pw", nullptr, 1, &edit),
         "lantern_edit_add_link");
    done(lantern_edit_remove_link(path, "2:5020/1", 1, &edit), "lantern_edit_remove_link");
    done(lantern_edit_set(path, "sysop", "Joe", 1, &edit), "lantern_edit_set");
    done(lantern_edit_unset(path, "sysop", 1, &edit), "lantern_edit_unset");
}

}  // namespace

// All three groups run even if an earlier one failed, and the closing line is printed only when no
// check did.
int main() {
    cppDeclarations();
    cDeclarations();
    cEdits();
    if (failures != 0) {
        return 1;
    }
    std::puts("every public declaration links and runs");
    return 0;
}
