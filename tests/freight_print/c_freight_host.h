/* A host that is not C++, as the ERP is: it describes its freight-bill window in plain C data
 * (cargas_freight_window) and calls a print entry point with it. Compiled as C90. */
#ifndef CARGAS_TESTS_C_FREIGHT_HOST_H
#define CARGAS_TESTS_C_FREIGHT_HOST_H

#include "cargas/cargas.h"

#ifdef __cplusplus
extern "C" {
#endif

/* How the host's flattening treats a line break: one blank (as the host's window does), " / "
 * (longer than the text it replaces, to show whose flattening printed), or a byte that is not
 * UTF-8. */
enum c_host_flattening { C_HOST_BLANK = 0, C_HOST_SLASH = 1, C_HOST_NOT_UTF8 = 2 };

typedef struct c_host {
    cargas_freight_window window;
    cargas_parameter parameters[6];
    uint32_t rows[8];
    char error[256];
    int flattening;             /* enum c_host_flattening */
    unsigned reloads;           /* calls of reload_bill_list */
    unsigned flattens;          /* calls of flatten_line_breaks */
    unsigned line_breaks_seen;  /* line breaks in the texts handed to flatten_line_breaks */
} c_host;

/* The window listing every status of company 1 emitted from `first_day` to `last_day` (days since
 * 1899-12-30) through `bill_sql`, no row selected, both callbacks set, the document to
 * `output_file` (NULL: preview). */
void c_host_init(c_host *host, const char *bill_sql, const char *property_sql, double first_day, double last_day,
                 const char *output_file);
void c_host_select(c_host *host, const uint32_t *rows, uint32_t count);
/* The host without its callbacks: the module flattens and reloads nothing. */
void c_host_drop_callbacks(c_host *host);
/* Calls `print` with the description, as the ERP calls it. */
void c_host_print(c_host *host, cargas_entry_point print);

#ifdef __cplusplus
}
#endif

#endif
