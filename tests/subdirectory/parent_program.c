/* The parent project's program: it reaches the library and prints its version. */
#include <lantern/lantern.h>
#include <stdio.h>

int main(void) {
    lantern_config* config = NULL;
    const lantern_status status = lantern_load_file("/nonexistent/config", NULL, &config);
    printf("%s\n", lantern_status_text(status));
    lantern_free(config);
    return status == LANTERN_NOT_OPENED ? 0 : 1;
}
