#ifndef LANTERN_LANTERN_EDIT_H
#define LANTERN_LANTERN_EDIT_H

/*
 * Edits of a lantern configuration for C programs (C99), as lanternedit(1) makes them: one
 * statement changes, every other byte of the files stays, the whole configuration is loaded with
 * the new text before the file is replaced under its lock file FILE.lock.
 *
 * Each call edits the configuration whose main file is path, or the one the tools find when
 * path is null. With dry_run nonzero nothing is written and the edit's diff says what would
 * change. With every status but LANTERN_NULL_ARGUMENT, LANTERN_NO_MEMORY and
 * LANTERN_INTERNAL_ERROR, *edit receives a handle to give to lantern_edit_free(), which holds
 * the loader's messages and the edit's reports ("FILE:LINE: added echoarea NAME", or why the
 * edit was refused). The statuses: LANTERN_OK done; LANTERN_NOT_FOUND, LANTERN_NOT_OPENED or
 * LANTERN_FAULTY when the configuration does not load; LANTERN_EDIT_REFUSED;
 * LANTERN_EDIT_NOT_WRITTEN.
 */

#include "lantern/lantern.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct lantern_edit lantern_edit; /* what one edit did or why not */

/* "echoarea NAME BASE WORD..." after the last echo area; with from (a link's address, or
   null) in that link's autoAreaCreateFile, with its autoAreaCreateDefaults and the address. */
LANTERN_EXPORT lantern_status lantern_edit_add_area(const char* path, const char* name,
                                                    const char* base, const char* const* words,
                                                    size_t word_count, const char* from,
                                                    int dry_run, lantern_edit** edit);
LANTERN_EXPORT lantern_status lantern_edit_remove_area(const char* path, const char* name,
                                                       int dry_run, lantern_edit** edit);
/* words: addresses, each followed by its link flags (-r, -w, -mn). */
LANTERN_EXPORT lantern_status lantern_edit_link(const char* path, const char* area,
                                                const char* const* words, size_t word_count,
                                                int dry_run, lantern_edit** edit);
LANTERN_EXPORT lantern_status lantern_edit_unlink(const char* path, const char* area,
                                                  const char* const* addresses,
                                                  size_t address_count, int dry_run,
                                                  lantern_edit** edit);
/* our_aka may be null. */
LANTERN_EXPORT lantern_status lantern_edit_add_link(const char* path, const char* name,
                                                    const char* aka, const char* password,
                                                    const char* our_aka, int dry_run,
                                                    lantern_edit** edit);
LANTERN_EXPORT lantern_status lantern_edit_remove_link(const char* path, const char* address,
                                                       int dry_run, lantern_edit** edit);
LANTERN_EXPORT lantern_status lantern_edit_set(const char* path, const char* keyword,
                                               const char* value, int dry_run, lantern_edit** edit);
LANTERN_EXPORT lantern_status lantern_edit_unset(const char* path, const char* keyword, int dry_run,
                                                 lantern_edit** edit);

/* The loader's messages, as one text; empty when it had none to say. */
LANTERN_EXPORT const char* lantern_edit_messages(const lantern_edit* edit);
/* The reports, one line each without a line end; null past the last. */
LANTERN_EXPORT size_t lantern_edit_report_count(const lantern_edit* edit);
LANTERN_EXPORT const char* lantern_edit_report(const lantern_edit* edit, size_t position);
/* The unified diff of a dry run; empty otherwise. */
LANTERN_EXPORT const char* lantern_edit_diff(const lantern_edit* edit);
/* A null handle is accepted. */
LANTERN_EXPORT void lantern_edit_free(lantern_edit* edit);

#ifdef __cplusplus
}
#endif

#endif
