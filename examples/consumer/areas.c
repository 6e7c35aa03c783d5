/* Loads the node's configuration through the C interface of the lantern library and prints
   how many echo areas it has and the links of one of them (the first argument, GER.GENERAL
   when there is none). */
#include <lantern/lantern.h>
#include <stdio.h>

/* Prints the status, frees config and returns the exit code 1, so that main can leave with a
   single return wherever a call fails. */
static int fail(lantern_config* config, lantern_status status) {
    fprintf(stderr, "areas: %s\n", lantern_status_text(status));
    lantern_free(config);
    return 1;
}

int main(int argc, char** argv) {
    const char* wanted = argc > 1 ? argv[1] : "GER.GENERAL";
    lantern_config* config = NULL;
    const lantern_record* root = NULL;
    const lantern_record* area = NULL;
    const char* name = NULL;
    size_t echo_areas = 0;
    size_t links = 0;
    size_t i;
    lantern_status status = lantern_load(stdout, &config);

    if (status != LANTERN_OK) {
        return fail(config, status);
    }
    /* The || stops at the first failure, which leaves its code in status; the table is not asked
       for unless root was obtained. */
    if ((status = lantern_root(config, &root)) != LANTERN_OK ||
        (status = lantern_table_size(root, "echoAreas", &echo_areas)) != LANTERN_OK) {
        return fail(config, status);
    }
    printf("echo areas: %zu\n", echo_areas);
    /* A failure here is not kept in status: an area that is not found just means no list of links,
       and the program still returns 0. */
    if (lantern_find_area(config, wanted, &area) == LANTERN_OK &&
        lantern_text(area, "areaName", &name) == LANTERN_OK &&
        lantern_area_link_count(area, &links) == LANTERN_OK) {
        printf("links of %s:\n", name);
        for (i = 0; i < links; ++i) {
            const lantern_record* link = NULL;
            const char* link_name = "";
            lantern_address address;
            if ((status = lantern_area_link(area, i, &link)) != LANTERN_OK ||
                (status = lantern_address_field(link, "hisAka", &address)) != LANTERN_OK) {
                return fail(config, status);
            }
            /* The result is ignored and link_name starts as an empty string, so a link without a
               name need not stop the list. */
            lantern_text(link, "name", &link_name);
            printf("  %u:%u/%u.%u %s\n", (unsigned)address.zone, (unsigned)address.net,
                   (unsigned)address.node, (unsigned)address.point, link_name);
        }
    }
    lantern_free(config);
    return 0;
}
