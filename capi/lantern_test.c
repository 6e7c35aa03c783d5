/* The C interface as a C program sees it. The argument is the folder of the test's
   configurations, which stands for drive c:. */
#define _POSIX_C_SOURCE 200809L

#include <lantern/lantern.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* CHECK raises this count and goes on, so one run reports each failed check it reaches; main turns
   a count above zero into exit status 1. */
static int failures = 0;

/* The do-while makes a use one statement that takes its own semicolon, even under an if without
   braces. The condition is evaluated once, so it may contain a call with effects. A failure does
   not leave the test function, so the lines after it run with whatever the outputs then hold. */
#define CHECK(condition)                                                            \
    do {                                                                            \
        if (!(condition)) {                                                         \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                             \
        }                                                                           \
    } while (0)

/* Expected status first, then the call. The call is evaluated once, so loads can stand inside it. */
#define CHECK_STATUS(expected, call) CHECK((call) == (expected))

/* A null text counts as a mismatch, so a value that is missing fails its check instead of reaching
   strcmp. The expected text itself must not be null. */
static int same_text(const char* text, const char* expected) {
    return text != NULL && strcmp(text, expected) == 0;
}

/* For configurations that must load without a fault. The caller owns the result and hands it to
   lantern_free. The NULL in the call is the stream for messages, which are then just kept in the
   configuration. */
static lantern_config* load_ok(const char* path) {
    lantern_config* config = NULL;
    CHECK_STATUS(LANTERN_OK, lantern_load_file(path, NULL, &config));
    CHECK(config != NULL);
    return config;
}

/* The record belongs to the configuration: no test frees one, and none is read after lantern_free. */
static const lantern_record* root_of(const lantern_config* config) {
    const lantern_record* root = NULL;
    CHECK_STATUS(LANTERN_OK, lantern_root(config, &root));
    return root;
}

/* Positions count from 0. If the read fails, the NULL from the start is the likely result, and
   reading a field of it fails the next check instead of being followed. */
static const lantern_record* element_of(const lantern_record* record, const char* table,
                                        size_t position) {
    const lantern_record* element = NULL;
    CHECK_STATUS(LANTERN_OK, lantern_table_record(record, table, position, &element));
    return element;
}

/* For fields that must hold a value: LANTERN_ABSENT fails here, so the tests of absent fields call
   lantern_text themselves. */
static const char* text_of(const lantern_record* record, const char* field) {
    const char* text = NULL;
    CHECK_STATUS(LANTERN_OK, lantern_text(record, field, &text));
    return text;
}

/* The start value -1 is also what logOwnerUser is expected to hold, so the status check, not the
   number, is what tells a failed read. */
static int64_t number_of(const lantern_record* record, const char* field) {
    int64_t value = -1;
    CHECK_STATUS(LANTERN_OK, lantern_number(record, field, &value));
    return value;
}

/* Declared ahead because the walk is recursive: walk_record calls read_field, which calls
   walk_record for a nested record and walk_table for a table, which calls walk_record for its
   elements. */
static void walk_record(const lantern_record* record, size_t* tables, size_t* kinds_seen);

/* Every element of a table, read as what it holds. */
static void walk_table(const lantern_record* record, const char* table, size_t* tables,
                       size_t* kinds_seen) {
    size_t size = 0;
    size_t i;
    CHECK_STATUS(LANTERN_OK, lantern_table_size(record, table, &size));
    /* Nested tables are counted too, such as the areaLinks of each area, so the total can exceed
       the number of tables in Config. */
    ++*tables;
    for (i = 0; i < size; ++i) {
        const lantern_record* element = NULL;
        const char* text = NULL;
        lantern_address address;
        /* The elements' kind is found by trying: record, then text, then address, and the last try
           must succeed. The order matters for tables like addr, whose elements can be read both as
           records and as addresses: they are walked as records. */
        if (lantern_table_record(record, table, i, &element) == LANTERN_OK) {
            walk_record(element, tables, kinds_seen);
        } else if (lantern_table_text(record, table, i, &text) == LANTERN_OK) {
            CHECK(text != NULL);
        } else {
            CHECK_STATUS(LANTERN_OK, lantern_table_address(record, table, i, &address));
        }
    }
    {
        const lantern_record* past = NULL;
        const char* text = NULL;
        lantern_address address;
        /* The position equal to the size is the first one outside, which is position 0 for an
           empty table. A table without records may answer LANTERN_WRONG_KIND here before it looks
           at the position; then reading it as text or as addresses must report the range. */
        const lantern_status status = lantern_table_record(record, table, size, &past);
        CHECK(status == LANTERN_OUT_OF_RANGE ||
              (status == LANTERN_WRONG_KIND &&
               (lantern_table_text(record, table, size, &text) == LANTERN_OUT_OF_RANGE ||
                lantern_table_address(record, table, size, &address) == LANTERN_OUT_OF_RANGE)));
    }
}

/* Reads one field by its kind: the value is there, or it was not given. */
static void read_field(const lantern_record* record, const char* field, lantern_kind kind,
                       size_t* tables, size_t* kinds_seen) {
    const char* text = NULL;
    int64_t number = 0;
    lantern_tristate tristate = LANTERN_TRISTATE_UNSET;
    const lantern_record* target = NULL;
    const char* table = NULL;
    size_t position = 0;
    lantern_address address;
    const unsigned char* bytes = NULL;
    size_t size = 0;
    /* Each kind met sets the bit of its enum value in kinds_seen, so that the caller can tell
       afterwards whether the fixture covered them all. */
    lantern_status status = LANTERN_OK;
    *kinds_seen |= (size_t)1 << kind;
    switch (kind) {
        case LANTERN_KIND_TEXT:
        case LANTERN_KIND_SECRET:
        case LANTERN_KIND_PATH:
            status = lantern_text(record, field, &text);
            /* Two outcomes pass: LANTERN_OK with a text, or LANTERN_ABSENT with the pointer still
               or again null. Any other status fails. */
            CHECK(status == LANTERN_OK ? text != NULL : status == LANTERN_ABSENT && text == NULL);
            /* The kind is judged apart from the value: the wrong getter must answer
               LANTERN_WRONG_KIND even where the text was not given. */
            CHECK_STATUS(LANTERN_WRONG_KIND, lantern_number(record, field, &number));
            break;
        case LANTERN_KIND_NUMBER:
        case LANTERN_KIND_FLAG:
            /* Flags are read through the number getter. Numbers and flags have no absent state
               here, so LANTERN_OK is the one status accepted. */
            CHECK_STATUS(LANTERN_OK, lantern_number(record, field, &number));
            CHECK_STATUS(LANTERN_WRONG_KIND, lantern_text(record, field, &text));
            break;
        case LANTERN_KIND_TRISTATE:
            /* A tristate that was not given still reads as LANTERN_OK; being unset is one of its
               values, not a status. */
            CHECK_STATUS(LANTERN_OK, lantern_tristate_field(record, field, &tristate));
            break;
        case LANTERN_KIND_REFERENCE:
            status = lantern_reference(record, field, &table, &position);
            CHECK(status == LANTERN_OK || status == LANTERN_ABSENT);
            /* Both views of a reference must agree: the place (table and position) and the record
               itself give the same status, and a reference that is set must lead to a record. The
               target is not walked, so records that refer to each other cannot send the walk in
               circles. */
            CHECK_STATUS(status, lantern_reference_target(record, field, &target));
            CHECK(status == LANTERN_ABSENT || target != NULL);
            break;
        case LANTERN_KIND_ADDRESS:
            CHECK_STATUS(LANTERN_OK, lantern_address_field(record, field, &address));
            break;
        case LANTERN_KIND_BYTES:
            CHECK_STATUS(LANTERN_OK, lantern_bytes(record, field, &bytes, &size));
            break;
        case LANTERN_KIND_RECORD:
            CHECK_STATUS(LANTERN_OK, lantern_nested(record, field, &target));
            /* A nested record is part of its owner, unlike a reference's target, so its fields are
               walked here. */
            walk_record(target, tables, kinds_seen);
            break;
        case LANTERN_KIND_TABLE:
            walk_table(record, field, tables, kinds_seen);
            break;
    }
}

/* A field read by its id reads as by its name. */
static void read_by_id(const lantern_record* record, const char* field, lantern_kind kind) {
    lantern_field id = 0;
    lantern_kind kind_by_id = LANTERN_KIND_TABLE;
    const char* text = NULL;
    const char* text_by_id = NULL;
    int64_t number = 0;
    /* The by-id variables for numbers and sizes start different from their by-name partners, so a
       pair of calls that wrote nothing could not pass as equal. */
    int64_t number_by_id = 1;
    size_t size = 0;
    size_t size_by_id = 1;
    /* An id is looked up by the type's name and the field's name together, here with the type
       taken from the record itself. */
    CHECK_STATUS(LANTERN_OK, lantern_field_id(lantern_record_type(record), field, &id));
    CHECK_STATUS(LANTERN_OK, lantern_field_kind_by_id(record, id, &kind_by_id));
    CHECK(kind_by_id == kind);
    /* All three getters are called for every kind, so the two ways must also agree on their
       refusals, such as LANTERN_WRONG_KIND for a table read as text. */
    CHECK(lantern_text_by_id(record, id, &text_by_id) == lantern_text(record, field, &text));
    /* Pointers are compared, not contents: both ways must lead to the very same stored text, or
       both to null. */
    CHECK(text_by_id == text);
    CHECK(lantern_number_by_id(record, id, &number_by_id) ==
          lantern_number(record, field, &number));
    /* For other kinds the getter may refuse and leave the differing start values 0 and 1, so the
       numbers are compared just for this kind; the sizes below are guarded in the same way. */
    CHECK(kind != LANTERN_KIND_NUMBER || number_by_id == number);
    CHECK(lantern_table_size_by_id(record, id, &size_by_id) ==
          lantern_table_size(record, field, &size));
    CHECK(kind != LANTERN_KIND_TABLE || size_by_id == size);
}

/* Visits the fields by position, asks each for its kind, then reads it by name and by id. The
   record must not be null, since an empty field count fails the first check. */
static void walk_record(const lantern_record* record, size_t* tables, size_t* kinds_seen) {
    const size_t count = lantern_field_count(record);
    size_t i;
    CHECK(count > 0);
    CHECK(lantern_record_type(record) != NULL);
    for (i = 0; i < count; ++i) {
        const char* field = lantern_field_name(record, i);
        lantern_kind kind = LANTERN_KIND_TEXT;
        CHECK(field != NULL);
        CHECK_STATUS(LANTERN_OK, lantern_field_kind(record, field, &kind));
        read_field(record, field, kind, tables, kinds_seen);
        read_by_id(record, field, kind);
    }
    /* The position after the last field has no name, so a caller may also loop until the name is
       null. */
    CHECK(lantern_field_name(record, count) == NULL);
}

/* Walks the whole fixture once, then checks that the walk really met each table of Config and each
   kind of field. A new kind or table therefore needs an entry in the fixture, or this test fails. */
static void every_table_and_every_kind(void) {
    lantern_config* config = load_ok("c:\\lantern.cfg");
    const lantern_record* root = root_of(config);
    size_t tables = 0;
    size_t kinds_seen = 0;
    const char* const config_tables[] = {
        "addr",      "publicDirs", "links",       "netMailAreas", "echoAreas", "localAreas",
        "fileAreas", "bbsAreas",   "routes",      "routeFile",    "routeMail", "packs",
        "unpacks",   "carbons",    "configFiles", "remaps",       "nodelists"};
    size_t i;
    /* A load without faults leaves an empty text, not a null pointer. */
    CHECK(same_text(lantern_messages(config), ""));
    CHECK(same_text(lantern_record_type(root), "Config"));
    walk_record(root, &tables, &kinds_seen);
    /* The fixture puts something in every table of Config. */
    for (i = 0; i < sizeof config_tables / sizeof config_tables[0]; ++i) {
        size_t size = 0;
        CHECK_STATUS(LANTERN_OK, lantern_table_size(root, config_tables[i], &size));
        if (size == 0) {
            /* CHECK prints just its condition, "size > 0", so the table's name is written here to
               show which one is empty. */
            fprintf(stderr, "empty table: %s\n", config_tables[i]);
        }
        CHECK(size > 0);
    }
    /* The list has 17 names, and tables inside nested records add to the count, hence at least
       rather than exactly. */
    CHECK(tables >= sizeof config_tables / sizeof config_tables[0]);
    /* All bits from 0 up to LANTERN_KIND_TABLE must be set, which relies on that kind being the
       enum's last. Were its value 10, the mask would be 2048 - 1 = 2047, eleven ones. */
    CHECK(kinds_seen == ((size_t)1 << (LANTERN_KIND_TABLE + 1)) - 1);
    lantern_free(config);
}

/* Compares single values with what the fixture is known to contain, at least one for each kind of
   getter; the walk above checks just statuses and null pointers. A change to lantern.cfg or the
   files it includes can require changes here. */
static void values_of_every_kind(void) {
    lantern_config* config = load_ok("c:\\lantern.cfg");
    const lantern_record* root = root_of(config);
    const lantern_record* hub = element_of(root, "links", 0);
    const lantern_record* echo = element_of(root, "echoAreas", 0);
    const lantern_record* unpacker = element_of(root, "unpacks", 0);
    const lantern_record* carbon = element_of(root, "carbons", 0);
    const lantern_record* target = NULL;
    const lantern_record* dupes = NULL;
    const char* table = NULL;
    const char* text = NULL;
    /* Starts at 9 so that the position 0 expected from the first reference must have been written
       by the call. */
    size_t position = 9;
    lantern_tristate tristate = LANTERN_TRISTATE_UNSET;
    lantern_address address;
    const unsigned char* bytes = NULL;
    size_t size = 0;

    CHECK(same_text(text_of(root, "name"), "Test Node"));
    CHECK(same_text(text_of(hub, "defaultPwd"), "hubpass"));
    /* Paths come back in their drive form, not translated to the folder that stands for drive c:. */
    CHECK(same_text(text_of(root, "inbound"), "c:\\"));
    CHECK(same_text(text_of(echo, "group"), "A"));
    CHECK(number_of(root, "versionMinor") == 15);
    CHECK(number_of(root, "logPerm") == 420);
    CHECK(number_of(root, "logOwnerUser") == -1);
    CHECK(number_of(root, "separateBundles") == 1);
    CHECK_STATUS(LANTERN_OK, lantern_tristate_field(hub, "export", &tristate));
    CHECK(tristate == LANTERN_TRISTATE_OFF);
    /* The variable still holds OFF from the field before, so reading UNSET shows that the call
       stores the value even for a field that was not given. */
    CHECK_STATUS(LANTERN_OK, lantern_tristate_field(hub, "import", &tristate));
    CHECK(tristate == LANTERN_TRISTATE_UNSET);

    /* A reference can be read as a place, here packs at position 0, or as the record found there,
       the packer named zip. */
    CHECK_STATUS(LANTERN_OK, lantern_reference(hub, "packer", &table, &position));
    CHECK(same_text(table, "packs") && position == 0);
    CHECK_STATUS(LANTERN_OK, lantern_reference_target(hub, "packer", &target));
    CHECK(same_text(lantern_record_type(target), "Packer"));
    CHECK(same_text(text_of(target, "name"), "zip"));
    CHECK_STATUS(LANTERN_OK, lantern_reference(carbon, "area", &table, &position));
    CHECK(same_text(table, "localAreas") && position == 0);
    CHECK_STATUS(LANTERN_OK, lantern_reference_target(carbon, "area", &target));
    CHECK(same_text(text_of(target, "areaName"), "local.copies"));

    CHECK_STATUS(LANTERN_OK, lantern_address_field(hub, "hisAka", &address));
    CHECK(address.zone == 2 && address.net == 9999 && address.node == 1 && address.point == 0);
    /* An address written without a domain has a null domain, not an empty one; the second address
       of the node, 21:9/10, has one. */
    CHECK(address.domain == NULL);
    CHECK_STATUS(LANTERN_OK, lantern_table_address(root, "addr", 1, &address));
    CHECK(address.zone == 21 && address.net == 9 && address.node == 10);
    CHECK(same_text(address.domain, "othernet"));
    /* The same address element read as a record: its parts are then fields with names. */
    CHECK(same_text(text_of(element_of(root, "addr", 1), "domain"), "othernet"));

    CHECK_STATUS(LANTERN_OK, lantern_bytes(unpacker, "matchCode", &bytes, &size));
    /* The size is tested first, and && stops there if it differs, so no byte beyond the given ones
       is read. */
    CHECK(size == 4 && bytes[0] == 0x50 && bytes[1] == 0x4b && bytes[2] == 3 && bytes[3] == 4);

    CHECK_STATUS(LANTERN_OK, lantern_nested(root, "dupeArea", &dupes));
    CHECK(same_text(text_of(dupes, "areaName"), "dupes"));

    CHECK_STATUS(LANTERN_OK, lantern_table_size(root, "configFiles", &size));
    CHECK(size == 2);
    CHECK_STATUS(LANTERN_OK, lantern_table_text(root, "configFiles", 1, &text));
    CHECK(same_text(text, "c:\\links.cfg"));
    CHECK_STATUS(LANTERN_OK, lantern_table_size(echo, "areaLinks", &size));
    CHECK(size == 2);
    /* Asking twice for one element gives the same pointer, so callers may compare records by
       pointer, as field_ids does. */
    CHECK(element_of(root, "links", 1) == element_of(root, "links", 1));
    lantern_free(config);
}

/* The lookups a mail processor needs, which spare it the walk through tables: own addresses, a
   link by address, passwords by purpose, and an area by name with its links. */
static void shortcuts_of_a_tosser(void) {
    lantern_config* config = load_ok("c:\\lantern.cfg");
    const lantern_record* link = NULL;
    const lantern_record* area = NULL;
    const char* password = NULL;
    lantern_address address;
    size_t count = 0;

    CHECK_STATUS(LANTERN_OK, lantern_our_address_count(config, &count));
    CHECK(count == 2);
    CHECK_STATUS(LANTERN_OK, lantern_our_address(config, 0, &address));
    CHECK(address.zone == 2 && address.net == 9999 && address.node == 10 && address.point == 0);
    /* Two addresses have positions 0 and 1, so 2 is the first one outside. */
    CHECK_STATUS(LANTERN_OUT_OF_RANGE, lantern_our_address(config, 2, &address));

    CHECK_STATUS(LANTERN_OK, lantern_find_link(config, "2:9999/20", &link));
    CHECK(same_text(text_of(link, "name"), "Point"));
    CHECK_STATUS(LANTERN_OK, lantern_link_password(link, LANTERN_PASSWORD_PACKET, &password));
    CHECK(same_text(password, "pointpkt"));
    /* This link has a packet password but no default one. The call must also clear the pointer,
       which still holds "pointpkt" from the call before. */
    CHECK_STATUS(LANTERN_ABSENT, lantern_link_password(link, LANTERN_PASSWORD_DEFAULT, &password));
    CHECK(password == NULL);
    /* A search without a match clears the link found earlier, so a caller who overlooks the status
       does not go on with the wrong record. */
    CHECK_STATUS(LANTERN_NO_MATCH, lantern_find_link(config, "2:9999/99", &link));
    CHECK(link == NULL);

    /* The hub's own address has no domain, as values_of_every_kind checks, yet a search that names
       one finds it. */
    CHECK_STATUS(LANTERN_OK, lantern_find_link(config, "2:9999/1@fidonet", &link));
    CHECK_STATUS(LANTERN_OK, lantern_link_password(link, LANTERN_PASSWORD_AREAFIX, &password));
    CHECK(same_text(password, "fixhub"));
    CHECK_STATUS(LANTERN_OK, lantern_link_password(link, LANTERN_PASSWORD_SESSION, &password));
    /* The session password is the same text as the hub's defaultPwd, while the areafix password
       above is one of its own. */
    CHECK(same_text(password, "hubpass"));
    {
        /* Values a caller may pass by mistake, beside the enum's own. */
        const int outside[] = {-1, LANTERN_PASSWORD_SESSION + 1, 1000};
        size_t i;
        for (i = 0; i < sizeof outside / sizeof outside[0]; ++i) {
            /* Set anew in each round, so that the null afterwards proves that this very call
               cleared it. */
            password = "unchanged";
            CHECK_STATUS(LANTERN_OUT_OF_RANGE,
                         lantern_link_password(link, (lantern_password)outside[i], &password));
            CHECK(password == NULL);
        }
    }

    /* Area names match without regard to case: "GER.General" finds the area stored as
       "ger.general". */
    CHECK_STATUS(LANTERN_OK, lantern_find_area(config, "GER.General", &area));
    CHECK(same_text(text_of(area, "areaName"), "ger.general"));
    CHECK_STATUS(LANTERN_OK, lantern_area_link_count(area, &count));
    CHECK(count == 2);
    CHECK_STATUS(LANTERN_OK, lantern_area_link(area, 1, &link));
    CHECK(same_text(text_of(link, "name"), "Point"));
    /* The area has two links, at positions 0 and 1. */
    CHECK_STATUS(LANTERN_OUT_OF_RANGE, lantern_area_link(area, 2, &link));
    CHECK_STATUS(LANTERN_OK, lantern_find_area(config, "bad", &area));
    CHECK(same_text(lantern_record_type(area), "Area"));
    CHECK_STATUS(LANTERN_NO_MATCH, lantern_find_area(config, "no.such.area", &area));
    /* The link is looked up again because the failed lantern_area_link above also had it as its
       output. A link is a valid record but not an area, hence the wrong kind below. */
    CHECK_STATUS(LANTERN_OK, lantern_find_link(config, "2:9999/20", &link));
    CHECK_STATUS(LANTERN_WRONG_KIND, lantern_area_link_count(link, &count));
    lantern_free(config);
}

/* One call for each way to fail. Where the output is checked as well, it must have been cleared. */
static void errors(void) {
    lantern_config* config = load_ok("c:\\lantern.cfg");
    const lantern_record* root = root_of(config);
    const lantern_record* element = NULL;
    const char* text = "unchanged";
    int64_t number = 0;
    lantern_kind kind = LANTERN_KIND_TEXT;

    /* The fixture gives no location. The start value "unchanged" makes sure that the null comes
       from the call. */
    CHECK_STATUS(LANTERN_ABSENT, lantern_text(root, "location", &text));
    CHECK(text == NULL);
    CHECK_STATUS(LANTERN_UNKNOWN_FIELD, lantern_text(root, "nosuchfield", &text));
    /* Field names are matched with their case: "name" exists, "Name" does not. */
    CHECK_STATUS(LANTERN_UNKNOWN_FIELD, lantern_field_kind(root, "Name", &kind));
    CHECK_STATUS(LANTERN_WRONG_KIND, lantern_number(root, "name", &number));
    CHECK_STATUS(LANTERN_WRONG_KIND, lantern_table_record(root, "name", 0, &element));
    /* Position 0 exists in configFiles, but its elements are texts, so the refusal is about the
       kind and not the range. */
    CHECK_STATUS(LANTERN_WRONG_KIND, lantern_table_record(root, "configFiles", 0, &element));
    CHECK_STATUS(LANTERN_OUT_OF_RANGE, lantern_table_record(root, "links", 2, &element));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_text(NULL, "name", &text));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_text(root, NULL, &text));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_text(root, "name", NULL));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_root(NULL, &root));
    /* Freed before the next load, since that call overwrites config with null and the handle would
       be lost. From here on root must not be read. */
    lantern_free(config);
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_load_file(NULL, NULL, &config));
    CHECK(config == NULL);
    /* Without a record there are no fields, so a loop over them simply does nothing. */
    CHECK(lantern_field_count(NULL) == 0 && lantern_record_type(NULL) == NULL);
    CHECK(same_text(lantern_status_text(LANTERN_ABSENT), "the value was not given"));
    /* Values just outside the enum on both sides, -1 and one more than LANTERN_INTERNAL_ERROR,
       still give a text that can be printed. */
    CHECK(same_text(lantern_status_text((lantern_status)-1), "unknown status"));
    CHECK(same_text(lantern_status_text((lantern_status)(LANTERN_INTERNAL_ERROR + 1)),
                    "unknown status"));
    CHECK(
        same_text(lantern_status_text(LANTERN_FAULTY), "the configuration has faulty statements"));
    /* Freeing null is allowed, as with free, so callers need no test before it. */
    lantern_free(NULL);
}

static const char faulty_messages[] =
    "Line 1: There is a parameter missing after name!\n"
    "Error 1 (line 1): name\n"
    "Unrecognized line(3): frobnicate yes\n"
    "Line 4: Error in number representation : 9 . 9!\n"
    "Error 1 (line 4): logperm 9\n"
    "Please correct above error(s) first!\n";

/* A configuration with faults is still handed out: it can be read, keeps its status and messages,
   and must be freed. The stream receives the messages twice, once on request and once during a
   load, and both copies must be equal. */
static void faulty_configuration(void) {
    lantern_config* config = NULL;
    const lantern_record* root = NULL;
    char written[512] = {0};
    FILE* stream = tmpfile();
    size_t length;

    CHECK_STATUS(LANTERN_FAULTY, lantern_load_file("c:\\faulty.cfg", NULL, &config));
    CHECK_STATUS(LANTERN_FAULTY, lantern_load_status(config));
    CHECK(same_text(lantern_messages(config), faulty_messages));
    /* The record holds what was read before and after the faulty lines. */
    CHECK_STATUS(LANTERN_OK, lantern_root(config, &root));
    CHECK_STATUS(LANTERN_OK, lantern_table_size(root, "addr", &length));
    CHECK(length == 1);
    CHECK(stream != NULL);
    /* The first copy, written after the load from the messages kept in the configuration. */
    CHECK_STATUS(LANTERN_OK, lantern_write_messages(config, stream));
    lantern_free(config);

    /* The same messages, straight to a stream, and kept as well. */
    CHECK_STATUS(LANTERN_FAULTY, lantern_load_file("c:\\faulty.cfg", stream, &config));
    CHECK(same_text(lantern_messages(config), faulty_messages));
    lantern_free(config);
    /* C requires a reposition between writing to a stream and reading from it; this one also goes
       back to the first copy. */
    rewind(stream);
    /* One byte is left unread, so the zeros that fill the array still end the text for strcmp. The
       messages take 222 bytes, and two copies, 444, fit into the 511 that are read. */
    length = fread(written, 1, sizeof written - 1, stream);
    CHECK(length == 2 * strlen(faulty_messages));
    /* The first copy is compared by length because the second follows it directly; the second must
       match up to the end of the text. */
    CHECK(strncmp(written, faulty_messages, strlen(faulty_messages)) == 0);
    CHECK(strcmp(written + strlen(faulty_messages), faulty_messages) == 0);
    fclose(stream);
}

/* The messages as separate entries, with file, line and reason beside the text. An entry's text
   has no newline, unlike the lines in lantern_messages. */
static void message_list(void) {
    lantern_config* config = NULL;
    lantern_message_entry message;
    size_t count = 0;

    CHECK_STATUS(LANTERN_FAULTY, lantern_load_file("c:\\faulty.cfg", NULL, &config));
    CHECK_STATUS(LANTERN_OK, lantern_message_count(config, &count));
    CHECK(count == 6);
    CHECK_STATUS(LANTERN_OK, lantern_message(config, 0, &message));
    CHECK(same_text(message.file, "c:\\faulty.cfg") && message.line == 1 && message.reason == NULL);
    CHECK(same_text(message.text, "Line 1: There is a parameter missing after name!"));
    CHECK_STATUS(LANTERN_OK, lantern_message(config, 4, &message));
    CHECK(same_text(message.file, "c:\\faulty.cfg") && message.line == 4);
    CHECK(same_text(message.text, "Error 1 (line 4): logperm 9"));
    CHECK_STATUS(LANTERN_OK, lantern_message(config, 5, &message));
    /* The closing message concerns no particular line, so it has neither a file nor a line number. */
    CHECK(message.file == NULL && message.line == 0);
    CHECK(same_text(message.text, "Please correct above error(s) first!"));
    CHECK_STATUS(LANTERN_OUT_OF_RANGE, lantern_message(config, 6, &message));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_message(config, 0, NULL));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_message(NULL, 0, &message));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_message_count(NULL, &count));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_message_count(config, NULL));
    lantern_free(config);

    /* A file that does not open is named, with the system's reason. */
    CHECK_STATUS(LANTERN_NOT_OPENED, lantern_load_file("c:\\missing.cfg", NULL, &config));
    CHECK_STATUS(LANTERN_OK, lantern_message_count(config, &count));
    CHECK(count == 1);
    CHECK_STATUS(LANTERN_OK, lantern_message(config, 0, &message));
    CHECK(same_text(message.file, "c:\\missing.cfg") && message.line == 0);
    CHECK(same_text(message.text, "Could not find config-file!"));
    CHECK(same_text(message.reason, "No such file or directory"));
    lantern_free(config);
}

static void loaded_from_memory(const char* folder) {
    static const char text[] = "name Memory Node\ninclude links.cfg\nsysop";
    lantern_config* config = NULL;
    lantern_message_entry message;
    const lantern_record* link = NULL;
    size_t count = 0;
    char here[4096];

    /* Its includes are found from the current directory. */
    CHECK(getcwd(here, sizeof here) != NULL);
    CHECK(chdir(folder) == 0);
    CHECK_STATUS(LANTERN_FAULTY, lantern_load_buffer(text, strlen(text), "memory", NULL, &config));
    /* Goes back before anything else, because the folder given to the program may be relative, and
       the later tests find drive c: through it. */
    CHECK(chdir(here) == 0);
    CHECK(same_text(text_of(root_of(config), "name"), "Memory Node"));
    /* This link stands in the included file, so finding it shows that the include was read. */
    CHECK_STATUS(LANTERN_OK, lantern_find_link(config, "2:9999/20", &link));
    /* The include's own faults come first, then the last line's and the closing line. */
    CHECK_STATUS(LANTERN_OK, lantern_message_count(config, &count));
    /* Counted from the end, because the number of faults in the include is not fixed here. The
       last line gives two messages and the closing line one, so the first of these three is at
       count - 3; with 8 messages, at 5. */
    CHECK_STATUS(LANTERN_OK, lantern_message(config, count - 3, &message));
    /* The name passed with the buffer stands in for a file name in its messages. */
    CHECK(same_text(message.file, "memory") && message.line == 3);
    CHECK(same_text(message.text, "Line 3: There is a parameter missing after sysop!"));
    lantern_free(config);

    /* Only the given bytes count. */
    CHECK_STATUS(LANTERN_OK,
                 lantern_load_buffer("msgbasedir passthrough\nname X", 22, NULL, NULL, &config));
    /* The first 22 bytes are exactly "msgbasedir passthrough" (10 + 1 + 11), so the name on the
       next line must not have been read. The member text of message merely serves as a pointer to
       write to. */
    CHECK_STATUS(LANTERN_ABSENT, lantern_text(root_of(config), "name", &message.text));
    lantern_free(config);
    /* A null buffer is refused even with length 0, and the handle is cleared. */
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_load_buffer(NULL, 0, "memory", NULL, &config));
    CHECK(config == NULL);
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_load_buffer(text, 1, "memory", NULL, NULL));
}

/* An id is looked up once by type and field name and then serves for any record of that type,
   which saves the search by name in loops. */
static void field_ids(void) {
    lantern_config* config = load_ok("c:\\lantern.cfg");
    const lantern_record* root = root_of(config);
    const lantern_record* echo = element_of(root, "echoAreas", 0);
    const lantern_record* element = NULL;
    const char* text = NULL;
    lantern_field area_name = 0;
    lantern_field echo_areas = 0;
    size_t size = 0;

    CHECK_STATUS(LANTERN_OK, lantern_field_id("Area", "areaName", &area_name));
    CHECK_STATUS(LANTERN_OK, lantern_field_id("Config", "echoAreas", &echo_areas));
    CHECK_STATUS(LANTERN_OK, lantern_table_size_by_id(root, echo_areas, &size));
    CHECK_STATUS(LANTERN_OK, lantern_table_record_by_id(root, echo_areas, 0, &element));
    /* By id and by name, the same element is the same pointer. */
    CHECK(element == echo);
    CHECK_STATUS(LANTERN_OUT_OF_RANGE,
                 lantern_table_record_by_id(root, echo_areas, size, &element));
    CHECK_STATUS(LANTERN_OK, lantern_text_by_id(echo, area_name, &text));
    CHECK(same_text(text, "ger.general"));
    /* An id belongs to its record type; made-up ids name no field. */
    CHECK_STATUS(LANTERN_UNKNOWN_FIELD, lantern_text_by_id(root, area_name, &text));
    CHECK_STATUS(LANTERN_UNKNOWN_FIELD, lantern_text_by_id(echo, area_name + 1000, &text));
    CHECK_STATUS(LANTERN_UNKNOWN_FIELD, lantern_text_by_id(echo, 0, &text));
    CHECK_STATUS(LANTERN_UNKNOWN_FIELD, lantern_text_by_id(echo, 0xFFFFFFFFu, &text));
    CHECK_STATUS(LANTERN_UNKNOWN_FIELD, lantern_field_id("Area", "nosuchfield", &area_name));
    CHECK_STATUS(LANTERN_UNKNOWN_FIELD, lantern_field_id("NoSuchType", "areaName", &area_name));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_field_id(NULL, "areaName", &area_name));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_field_id("Area", NULL, &area_name));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_field_id("Area", "areaName", NULL));
    /* The null argument must be reported whatever the failed lookups above left in area_name. */
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_text_by_id(NULL, area_name, &text));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_text_by_id(echo, area_name, NULL));
    lantern_free(config);
}

static void version_and_addresses(void) {
    lantern_config* config = load_ok("c:\\lantern.cfg");
    /* Starts at 99, like the other two, so that the comparison shows that the call wrote the
       numbers. */
    unsigned major = 99;
    unsigned minor = 99;
    unsigned patch = 99;
    char expected[32];
    char buffer[64];
    size_t length = 0;
    size_t position = 9;
    lantern_address address = {2, 5020, 100, 0, NULL};
    lantern_address point = {2, 5020, 100, 7, "fidonet"};

    /* Built from the header's macros, so the test fails if the header and the linked library are
       of different versions. */
    sprintf(expected, "%d.%d.%d", LANTERN_VERSION_MAJOR, LANTERN_VERSION_MINOR,
            LANTERN_VERSION_PATCH);
    CHECK(same_text(lantern_version(&major, &minor, &patch), expected));
    CHECK(major == LANTERN_VERSION_MAJOR && minor == LANTERN_VERSION_MINOR &&
          patch == LANTERN_VERSION_PATCH);
    /* Each number may be left out by passing null; the text comes back all the same. */
    CHECK(same_text(lantern_version(NULL, NULL, NULL), expected));

    CHECK_STATUS(LANTERN_OK, lantern_format_address(&address, buffer, sizeof buffer, &length));
    /* A point of 0 and a null domain are left out of the text. With both given, ".7" and
       "@fidonet" add 2 + 8 characters to these 10, giving 20. */
    CHECK(same_text(buffer, "2:5020/100") && length == 10);
    CHECK_STATUS(LANTERN_OK, lantern_format_address(&point, buffer, sizeof buffer, &length));
    CHECK(same_text(buffer, "2:5020/100.7@fidonet") && length == 20);
    /* The length does not count the closing zero, so 20 bytes are one too few for 20 characters
       and 21 suffice below. On failure the buffer holds an empty text and the length still tells
       the need, so a caller can try again with length + 1 bytes. */
    CHECK_STATUS(LANTERN_OUT_OF_RANGE, lantern_format_address(&point, buffer, 20, &length));
    CHECK(buffer[0] == '\0' && length == 20);
    CHECK_STATUS(LANTERN_OK, lantern_format_address(&point, buffer, 21, &length));
    CHECK_STATUS(LANTERN_OUT_OF_RANGE, lantern_format_address(&point, buffer, 0, &length));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT,
                 lantern_format_address(NULL, buffer, sizeof buffer, &length));
    /* A null buffer is an error even with size 0; to ask just for the length, pass a real buffer
       with size 0 as above. */
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_format_address(&point, NULL, 0, &length));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT,
                 lantern_format_address(&point, buffer, sizeof buffer, NULL));

    /* Found although the domain asked for differs from the address's own, "othernet". */
    CHECK_STATUS(LANTERN_OK, lantern_find_our_address(config, "21:9/10@any", &position));
    CHECK(position == 1);
    CHECK_STATUS(LANTERN_NO_MATCH, lantern_find_our_address(config, "21:9/11", &position));
    /* A text that is no address simply matches nothing; it has no status of its own. */
    CHECK_STATUS(LANTERN_NO_MATCH, lantern_find_our_address(config, "not an address", &position));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_find_our_address(config, NULL, &position));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_find_our_address(NULL, "21:9/10", &position));
    CHECK_STATUS(LANTERN_NULL_ARGUMENT, lantern_find_link(config, NULL, NULL));
    lantern_free(config);
}

/* Even a load that opened nothing gives a handle, which carries the message and must be freed, but
   there is no record in it to read. */
static void missing_file(void) {
    lantern_config* config = NULL;
    const lantern_record* root = NULL;
    size_t count = 0;

    CHECK_STATUS(LANTERN_NOT_OPENED, lantern_load_file("c:\\missing.cfg", NULL, &config));
    CHECK(same_text(lantern_messages(config), "Could not find config-file!\n"));
    CHECK_STATUS(LANTERN_NO_RECORD, lantern_root(config, &root));
    CHECK_STATUS(LANTERN_NO_RECORD, lantern_our_address_count(config, &count));
    lantern_free(config);
}

/* Here the library finds the file itself, through the environment variable LANTERN. The variable
   is not restored and ends up naming a missing file, so main runs this test last. */
static void located_configuration(void) {
    lantern_config* config = NULL;

    CHECK(setenv("LANTERN", "c:\\lantern.cfg", 1) == 0);
    CHECK_STATUS(LANTERN_OK, lantern_load(NULL, &config));
    CHECK(same_text(text_of(root_of(config), "sysop"), "Jane Doe"));
    lantern_free(config);

    CHECK(setenv("LANTERN", "c:\\nowhere\\lantern.cfg", 1) == 0);
    /* A search that finds no file has its own status and its own wording, apart from the
       LANTERN_NOT_OPENED of a file named by the caller. */
    CHECK_STATUS(LANTERN_NOT_FOUND, lantern_load(NULL, &config));
    CHECK(same_text(lantern_messages(config), "Could not find Config-file\n"));
    lantern_free(config);
}

/* Exit status 0 means that all checks held, 1 that some failed, and 2 that the tests could not be
   started. */
int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FOLDER_OF_THE_CONFIGURATIONS\n", argv[0]);
        return 2;
    }
    if (setenv("LANTERN_DRIVE_C", argv[1], 1) != 0) {
        return 2;
    }
    every_table_and_every_kind();
    values_of_every_kind();
    shortcuts_of_a_tosser();
    errors();
    faulty_configuration();
    missing_file();
    message_list();
    loaded_from_memory(argv[1]);
    field_ids();
    version_and_addresses();
    located_configuration();
    if (failures != 0) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    return 0;
}
