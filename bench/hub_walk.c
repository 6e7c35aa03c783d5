/* The same walk as hub_walk.cpp through the C interface, reading the fields by id, or with
   --by-name by their names. Prints what it read in sum.

       hub_walk_c [--by-name] FILE */
#include <lantern/lantern.h>
#include <stdio.h>
#include <string.h>

/* The ids are set once in main before the walk and hold for each record of their type, so the loop
   by id does no search by name. */
static lantern_field area_name_id;
static lantern_field his_aka_id;
static lantern_field echo_areas_id;

static lantern_status area_name(const lantern_record* area, int by_name, const char** name) {
    return by_name ? lantern_text(area, "areaName", name)
                   : lantern_text_by_id(area, area_name_id, name);
}

static lantern_status his_aka(const lantern_record* link, int by_name, lantern_address* address) {
    return by_name ? lantern_address_field(link, "hisAka", address)
                   : lantern_address_by_id(link, his_aka_id, address);
}

static lantern_status echo_area(const lantern_record* root, int by_name, size_t position,
                                const lantern_record** area) {
    return by_name ? lantern_table_record(root, "echoAreas", position, area)
                   : lantern_table_record_by_id(root, echo_areas_id, position, area);
}

int main(int argc, char** argv) {
    /* 1 only with exactly three arguments and the option first, so it also serves as the number of
       extra arguments in the check of argc below. */
    const int by_name = argc == 3 && strcmp(argv[1], "--by-name") == 0;
    lantern_config* config = NULL;
    const lantern_record* root = NULL;
    size_t areas = 0;
    size_t i;
    size_t k;
    unsigned long long sum = 0;

    if (argc != 2 + by_name) {
        fprintf(stderr, "usage: %s [--by-name] FILE\n", argv[0]);
        return 2;
    }
    /* The chain stops at the first failure. A faulty configuration also ends here, though its load
       leaves a handle, which is why config is freed; lantern_free takes a null one as well. */
    if (lantern_load_file(argv[argc - 1], NULL, &config) != LANTERN_OK ||
        lantern_root(config, &root) != LANTERN_OK ||
        lantern_field_id("Area", "areaName", &area_name_id) != LANTERN_OK ||
        lantern_field_id("Link", "hisAka", &his_aka_id) != LANTERN_OK ||
        lantern_field_id("Config", "echoAreas", &echo_areas_id) != LANTERN_OK ||
        lantern_table_size(root, "echoAreas", &areas) != LANTERN_OK) {
        lantern_free(config);
        return 1;
    }
    for (i = 0; i < areas; ++i) {
        const lantern_record* area = NULL;
        const char* name = NULL;
        size_t links = 0;
        /* The order matters: the name and the link count are read from the area that the first
           call sets. */
        if (echo_area(root, by_name, i, &area) != LANTERN_OK ||
            area_name(area, by_name, &name) != LANTERN_OK ||
            lantern_area_link_count(area, &links) != LANTERN_OK) {
            return 1;
        }
        sum += strlen(name);
        for (k = 0; k < links; ++k) {
            const lantern_record* link = NULL;
            lantern_address address;
            /* An entry with no link to point at gives LANTERN_ABSENT and so ends the program with
               1. */
            if (lantern_area_link(area, k, &link) != LANTERN_OK ||
                his_aka(link, by_name, &address) != LANTERN_OK) {
                return 1;
            }
            /* The address 2:5049/199 adds 2 + 5049 + 199 + 0 = 5250. The sum takes in the same
               values as the one in hub_walk.cpp, so both programs should print the same line for
               one file. */
            sum += address.zone + address.net + address.node + address.point;
        }
    }
    printf("%zu areas, sum %llu\n", areas, sum);
    lantern_free(config);
    return 0;
}
