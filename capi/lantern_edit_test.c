/* The edits of the C interface as a C program sees them, on a configuration in a fresh folder. */
#define _POSIX_C_SOURCE 200809L

#include <lantern/lantern_edit.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Counted by CHECK across all the tests and turned into the exit code by main(). */
static int failures = 0;

/* A failed check is reported with its source text and the test goes on, so one run shows all
   failures. The do/while wrapper makes it a single statement, usable in an if without braces. */
#define CHECK(condition)                                                            \
    do {                                                                            \
        if (!(condition)) {                                                         \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                             \
        }                                                                           \
    } while (0)

static const char node[] =
    "address 2:5020/1\n"
    "msgbasedir passthrough\n"
    "link Uplink\n"
    "aka 2:5020/10\n"
    "password secret\n"
    "echoarea fido.ger passthrough # German\n";

/* Set once by main() before the tests, which all rewrite this same file. */
static char path[256];

/* Truncates what an earlier test left, so each scenario starts from a known text. */
static void write_config(const char* text) {
    FILE* file = fopen(path, "wb");
    fputs(text, file);
    fclose(file);
}

/* Compares byte for byte, in binary mode; one byte of the buffer is kept for the closing NUL. */
static int config_is(const char* expected) {
    static char text[4096];
    FILE* file = fopen(path, "rb");
    size_t size = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[size] = '\0';
    return strcmp(text, expected) == 0;
}

static void link_and_report(void) {
    const char* words[] = {"2:5020/10", "-r"};
    lantern_edit* edit = NULL;
    char report[512];
    write_config(node);
    /* The area is fido.ger in the file, so this also checks that names match whatever their case;
       the report repeats the name as the caller wrote it. */
    CHECK(lantern_edit_link(path, "FIDO.GER", words, 2, 0, &edit) == LANTERN_OK);
    CHECK(lantern_edit_report_count(edit) == 1);
    snprintf(report, sizeof report, "%s:6: linked 2:5020/10 to FIDO.GER", path);
    CHECK(strcmp(lantern_edit_report(edit, 0), report) == 0);
    CHECK(lantern_edit_report(edit, 1) == NULL);
    CHECK(strcmp(lantern_edit_diff(edit), "") == 0);
    lantern_edit_free(edit);
    /* The new words go after the existing ones but before the comment. */
    CHECK(
        config_is("address 2:5020/1\nmsgbasedir passthrough\nlink Uplink\naka 2:5020/10\n"
                  "password secret\nechoarea fido.ger passthrough 2:5020/10 -r # German\n"));
}

static void dry_run_and_refusals(void) {
    lantern_edit* edit = NULL;
    write_config(node);
    CHECK(lantern_edit_set(path, "sysop", "Jane Doe", 1, &edit) == LANTERN_OK);
    /* The line feed before the plus sign makes this match only a whole added line of the diff. */
    CHECK(strstr(lantern_edit_diff(edit), "\n+sysop Jane Doe\n") != NULL);
    lantern_edit_free(edit);
    CHECK(config_is(node));

    CHECK(lantern_edit_remove_area(path, "none", 0, &edit) == LANTERN_EDIT_REFUSED);
    CHECK(strcmp(lantern_edit_report(edit, 0), "there is no area none") == 0);
    lantern_edit_free(edit);

    /* The value after -p is not a number, so the refusal comes with a message from the loader. */
    CHECK(lantern_edit_add_area(path, "bad", "c:\\bad", (const char* const[]){"-p", "x"}, 2, NULL,
                                0, &edit) == LANTERN_EDIT_REFUSED);
    CHECK(strstr(lantern_edit_messages(edit), "Number is wrong after -p") != NULL);
    lantern_edit_free(edit);
    CHECK(config_is(node));

    /* edit still holds the freed handle here, so the next check proves that the call itself resets
       it. */
    CHECK(lantern_edit_remove_link(path, NULL, 0, &edit) == LANTERN_NULL_ARGUMENT);
    CHECK(edit == NULL);
    CHECK(lantern_edit_unset(path, "sysop", 0, NULL) == LANTERN_NULL_ARGUMENT);
}

static void what_does_not_load(void) {
    lantern_edit* edit = NULL;
    char missing[300];
    snprintf(missing, sizeof missing, "%s.missing", path);
    CHECK(lantern_edit_unset(missing, "sysop", 0, &edit) == LANTERN_NOT_OPENED);
    lantern_edit_free(edit);
    /* A sysop statement without its value makes the load fail before any edit. */
    write_config("sysop\n");
    CHECK(lantern_edit_set(path, "sysop", "Joe", 0, &edit) == LANTERN_FAULTY);
    CHECK(strstr(lantern_edit_messages(edit), "Please correct above error(s) first!") != NULL);
    lantern_edit_free(edit);
    lantern_edit_free(NULL);
}

int main(void) {
    /* Must be a writable array, since mkdtemp() replaces the X characters in place. */
    char folder[] = "/tmp/lantern-edit-c-XXXXXX";
    if (mkdtemp(folder) == NULL) {
        return 2;
    }
    snprintf(path, sizeof path, "%s/config", folder);
    link_and_report();
    dry_run_and_refusals();
    what_does_not_load();
    /* The file goes first because rmdir() removes only an empty folder. */
    remove(path);
    rmdir(folder);
    if (failures != 0) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    return 0;
}
