#ifndef LANTERN_LANTERN_H
#define LANTERN_LANTERN_H

/*
 * The configuration of a lantern node for C programs (C99).
 *
 * lantern_load() or lantern_load_file() gives a configuration handle, whatever happened; its
 * status and the loader's messages say how the load went. Every table can be walked and every
 * field of every record read by the name a dump prints ("echoAreas", "areaName", ...); a few
 * shortcuts answer what a tosser asks most. Every function reports through a lantern_status.
 *
 * Records, texts and addresses handed out belong to the configuration: they stay valid until
 * lantern_free(). Passwords are returned as they are; keeping them from view is the caller's
 * task.
 *
 * A loaded configuration may be read from any number of threads at the same time, through every
 * call here but lantern_free(), which must come after the last read. Finding an area, a link or
 * one of our addresses takes the same time however large the configuration; a field read
 * through its id (lantern_field_id()) saves looking up its name on every read.
 */

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "lantern/export.h"
#include "lantern/version.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum lantern_status {
    LANTERN_OK = 0,
    LANTERN_NOT_FOUND,       /* no configuration file was found */
    LANTERN_NOT_OPENED,      /* the configuration file did not open */
    LANTERN_FAULTY,          /* statements failed (the messages name them); the record holds
                                what was read */
    LANTERN_NO_MEMORY,       /* memory ran out */
    LANTERN_NO_RECORD,       /* the load gave no record to read */
    LANTERN_NULL_ARGUMENT,   /* a handle, name or result pointer was null */
    LANTERN_UNKNOWN_FIELD,   /* the record has no field of that name */
    LANTERN_WRONG_KIND,      /* the field holds another kind of value */
    LANTERN_OUT_OF_RANGE,    /* a position at or past the end, or a value outside its enum */
    LANTERN_ABSENT,          /* the value was not given */
    LANTERN_NO_MATCH,        /* nothing has that address or name */
    LANTERN_INTERNAL_ERROR,  /* a fault of the library itself */
    LANTERN_EDIT_REFUSED,    /* the edit would make the configuration faulty, or what it names
                                does not exist or exists already (lantern/lantern_edit.h) */
    LANTERN_EDIT_NOT_WRITTEN /* the lock was not had, the file changed meanwhile, or a write
                                failed; the file is as it was */
} lantern_status;

/* What a field holds. */
typedef enum lantern_kind {
    LANTERN_KIND_TEXT,      /* a text (an area's group: a text of one character) */
    LANTERN_KIND_SECRET,    /* a password: a text */
    LANTERN_KIND_PATH,      /* a text naming a directory or a file */
    LANTERN_KIND_NUMBER,    /* an integer */
    LANTERN_KIND_FLAG,      /* an integer, 0 for off */
    LANTERN_KIND_TRISTATE,  /* not given, on or off */
    LANTERN_KIND_REFERENCE, /* a record of another table, or none */
    LANTERN_KIND_ADDRESS,   /* a network address */
    LANTERN_KIND_BYTES,     /* a counted run of bytes */
    LANTERN_KIND_RECORD,    /* a record held inside this one */
    LANTERN_KIND_TABLE      /* a table of texts, addresses or records */
} lantern_kind;

typedef enum lantern_tristate {
    LANTERN_TRISTATE_UNSET = 0,
    LANTERN_TRISTATE_ON = 1,
    LANTERN_TRISTATE_OFF = 2
} lantern_tristate;

typedef enum lantern_password {
    LANTERN_PASSWORD_DEFAULT, /* "password" */
    LANTERN_PASSWORD_PACKET,  /* "pktpwd" */
    LANTERN_PASSWORD_TIC,
    LANTERN_PASSWORD_AREAFIX,
    LANTERN_PASSWORD_FILEFIX,
    LANTERN_PASSWORD_BBS,
    LANTERN_PASSWORD_SESSION
} lantern_password;

/* zone:net/node.point@domain; domain is null when the address has none. */
typedef struct lantern_address {
    uint32_t zone;
    uint32_t net;
    uint32_t node;
    uint32_t point;
    const char* domain;
} lantern_address;

typedef struct lantern_config lantern_config; /* one load and what it gave */
typedef struct lantern_record lantern_record; /* one record of a configuration */

/* A field of one record type, found once by lantern_field_id(). */
typedef uint32_t lantern_field;

/* One line of the loader's messages and what it is about. */
typedef struct lantern_message_entry {
    const char* file;   /* the file, as it was named; null for the load as a whole */
    int line;           /* the line of that file; 0 for the file as a whole */
    const char* text;   /* the line, without its line feed */
    const char* reason; /* the system's reason when a file did not open or read; else null */
} lantern_message_entry;

/* A text for the status, such as "the value was not given". */
LANTERN_EXPORT const char* lantern_status_text(lantern_status status);

/* The version of the library, such as "0.2.0", and its numbers in major, minor and patch
   (each may be null); the macros LANTERN_VERSION_MAJOR, _MINOR and _PATCH give the headers'. */
LANTERN_EXPORT const char* lantern_version(unsigned* major, unsigned* minor, unsigned* patch);

/* Writes address as zone:net/node, .point unless the point is 0, and @domain when it has one,
   with a closing NUL, into buffer of size bytes; *length receives the length of the text.
   LANTERN_OUT_OF_RANGE, with an empty buffer, when the text and its NUL do not fit. */
LANTERN_EXPORT lantern_status lantern_format_address(const lantern_address* address, char* buffer,
                                                     size_t size, size_t* length);

/*
 * Loads the configuration that the tools find (the file named by LANTERN, c:\fido\config, or
 * config beside the named file), or the file at path. The loader's messages go to messages,
 * or, when it is null, are kept for lantern_messages(). With LANTERN_OK, LANTERN_NOT_FOUND,
 * LANTERN_NOT_OPENED and LANTERN_FAULTY, *config receives a handle to give to lantern_free();
 * with any other status it is null. The program never ends inside a load.
 */
LANTERN_EXPORT lantern_status lantern_load(FILE* messages, lantern_config** config);
LANTERN_EXPORT lantern_status lantern_load_file(const char* path, FILE* messages,
                                                lantern_config** config);

/* The same for a configuration of size bytes held in memory, called name in the messages (null:
   "(buffer)"). Its includes are read from disk, a relative name from the current directory. */
LANTERN_EXPORT lantern_status lantern_load_buffer(const char* text, size_t size, const char* name,
                                                  FILE* messages, lantern_config** config);

/* The status of the load; LANTERN_NULL_ARGUMENT for a null handle. */
LANTERN_EXPORT lantern_status lantern_load_status(const lantern_config* config);

/* The loader's messages as one text, also when they went to a stream as well. */
LANTERN_EXPORT const char* lantern_messages(const lantern_config* config);

/* The same messages one line each, in order: how many, and the one at position. */
LANTERN_EXPORT lantern_status lantern_message_count(const lantern_config* config, size_t* count);
LANTERN_EXPORT lantern_status lantern_message(const lantern_config* config, size_t position,
                                              lantern_message_entry* message);

/* Writes the messages that were kept to stream. */
LANTERN_EXPORT lantern_status lantern_write_messages(const lantern_config* config, FILE* stream);

/* Releases everything of the configuration. A null handle is accepted. */
LANTERN_EXPORT void lantern_free(lantern_config* config);

/* The whole configuration as a record, of the type "Config". */
LANTERN_EXPORT lantern_status lantern_root(const lantern_config* config,
                                           const lantern_record** record);

/* The type of a record: "Config", "Link", "Area", "AreaLink", "NetAddress", ...; null for a
   null record. */
LANTERN_EXPORT const char* lantern_record_type(const lantern_record* record);

/* The fields of a record, in their order; the name is null past the last. */
LANTERN_EXPORT size_t lantern_field_count(const lantern_record* record);
LANTERN_EXPORT const char* lantern_field_name(const lantern_record* record, size_t position);
LANTERN_EXPORT lantern_status lantern_field_kind(const lantern_record* record, const char* field,
                                                 lantern_kind* kind);

/* Reading one field by name. A text, reference or address that was not given is
   LANTERN_ABSENT, with a null text or record. */
LANTERN_EXPORT lantern_status lantern_text(const lantern_record* record, const char* field,
                                           const char** text);
LANTERN_EXPORT lantern_status lantern_number(const lantern_record* record, const char* field,
                                             int64_t* value);
LANTERN_EXPORT lantern_status lantern_tristate_field(const lantern_record* record,
                                                     const char* field, lantern_tristate* value);
LANTERN_EXPORT lantern_status lantern_address_field(const lantern_record* record, const char* field,
                                                    lantern_address* address);
LANTERN_EXPORT lantern_status lantern_bytes(const lantern_record* record, const char* field,
                                            const unsigned char** bytes, size_t* size);
LANTERN_EXPORT lantern_status lantern_nested(const lantern_record* record, const char* field,
                                             const lantern_record** nested);

/* A reference as the table it points into and the position there ("badArea", position 0, for
   a carbon rule whose copies go to the bad area), or the record it points to. */
LANTERN_EXPORT lantern_status lantern_reference(const lantern_record* record, const char* field,
                                                const char** table, size_t* position);
LANTERN_EXPORT lantern_status lantern_reference_target(const lantern_record* record,
                                                       const char* field,
                                                       const lantern_record** target);

/* Tables: their size, and an element as a record (a table of addresses gives records of the
   type "NetAddress"), as a text, or as an address. */
LANTERN_EXPORT lantern_status lantern_table_size(const lantern_record* record, const char* table,
                                                 size_t* size);
LANTERN_EXPORT lantern_status lantern_table_record(const lantern_record* record, const char* table,
                                                   size_t position, const lantern_record** element);
LANTERN_EXPORT lantern_status lantern_table_text(const lantern_record* record, const char* table,
                                                 size_t position, const char** text);
LANTERN_EXPORT lantern_status lantern_table_address(const lantern_record* record, const char* table,
                                                    size_t position, lantern_address* address);

/* The id of a field of a record type ("Area", "areaName"), for the reads below, which are those
   above with the field given by its id; LANTERN_UNKNOWN_FIELD for a record of another type. */
LANTERN_EXPORT lantern_status lantern_field_id(const char* record_type, const char* name,
                                               lantern_field* id);
LANTERN_EXPORT lantern_status lantern_field_kind_by_id(const lantern_record* record,
                                                       lantern_field field, lantern_kind* kind);
LANTERN_EXPORT lantern_status lantern_text_by_id(const lantern_record* record, lantern_field field,
                                                 const char** text);
LANTERN_EXPORT lantern_status lantern_number_by_id(const lantern_record* record,
                                                   lantern_field field, int64_t* value);
LANTERN_EXPORT lantern_status lantern_tristate_by_id(const lantern_record* record,
                                                     lantern_field field, lantern_tristate* value);
LANTERN_EXPORT lantern_status lantern_address_by_id(const lantern_record* record,
                                                    lantern_field field, lantern_address* address);
LANTERN_EXPORT lantern_status lantern_bytes_by_id(const lantern_record* record, lantern_field field,
                                                  const unsigned char** bytes, size_t* size);
LANTERN_EXPORT lantern_status lantern_nested_by_id(const lantern_record* record,
                                                   lantern_field field,
                                                   const lantern_record** nested);
LANTERN_EXPORT lantern_status lantern_reference_by_id(const lantern_record* record,
                                                      lantern_field field, const char** table,
                                                      size_t* position);
LANTERN_EXPORT lantern_status lantern_reference_target_by_id(const lantern_record* record,
                                                             lantern_field field,
                                                             const lantern_record** target);
LANTERN_EXPORT lantern_status lantern_table_size_by_id(const lantern_record* record,
                                                       lantern_field table, size_t* size);
LANTERN_EXPORT lantern_status lantern_table_record_by_id(const lantern_record* record,
                                                         lantern_field table, size_t position,
                                                         const lantern_record** element);
LANTERN_EXPORT lantern_status lantern_table_text_by_id(const lantern_record* record,
                                                       lantern_field table, size_t position,
                                                       const char** text);
LANTERN_EXPORT lantern_status lantern_table_address_by_id(const lantern_record* record,
                                                          lantern_field table, size_t position,
                                                          lantern_address* address);

/* Our own addresses, the first of them the default of links and areas. */
LANTERN_EXPORT lantern_status lantern_our_address_count(const lantern_config* config,
                                                        size_t* count);
LANTERN_EXPORT lantern_status lantern_our_address(const lantern_config* config, size_t position,
                                                  lantern_address* address);

/* The position among our addresses of the first that equals address (the domain not
   compared). */
LANTERN_EXPORT lantern_status lantern_find_our_address(const lantern_config* config,
                                                       const char* address, size_t* position);

/* The first link with the address, which may carry a domain (domains are not compared). */
LANTERN_EXPORT lantern_status lantern_find_link(const lantern_config* config, const char* address,
                                                const lantern_record** link);

/* The first netmail, echo or local area with the name, in that order, then the dupe and the
   bad area; letters A-Z match their lower case. */
LANTERN_EXPORT lantern_status lantern_find_area(const lantern_config* config, const char* name,
                                                const lantern_record** area);

/* One of a link's passwords. */
LANTERN_EXPORT lantern_status lantern_link_password(const lantern_record* link,
                                                    lantern_password which, const char** password);

/* The links of a message or file area, in the order of its line. */
LANTERN_EXPORT lantern_status lantern_area_link_count(const lantern_record* area, size_t* count);
LANTERN_EXPORT lantern_status lantern_area_link(const lantern_record* area, size_t position,
                                                const lantern_record** link);

#ifdef __cplusplus
}
#endif

#endif
