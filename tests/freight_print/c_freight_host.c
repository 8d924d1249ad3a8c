/*
 * Plays a host written in C that describes its freight-bill window as plain data and receives
 * calls back from the print module. c_host_init fills the description and has to come first, since
 * it clears the whole structure; selecting rows or dropping the callbacks then changes it, and
 * c_host_print hands it over. The module gets the host back as `context`, so the callbacks can
 * count their calls in it for the tests to read.
 */
#include "tests/freight_print/c_freight_host.h"

#include <string.h>

static void CARGAS_CALLBACK reload_bill_list(void *context)
{
    ((c_host *)context)->reloads++;
}

/* Returns the full length without the NUL, whatever the buffer holds, so a result of out_size or
   more means the text did not fit. "a\nb" with C_HOST_SLASH becomes "a / b" and returns 5, which
   needs an out_size of 6. */
static uint32_t CARGAS_CALLBACK flatten_line_breaks(void *context, const char *text, char *out, uint32_t out_size)
{
    c_host *host = (c_host *)context;
    uint32_t needed = 0;
    const char *c;
    host->flattens++;
    for (c = text; *c; ++c) {
        const char *piece = c;
        uint32_t length = 1;
        /* CR and LF are replaced separately, so a CR LF pair gives two pieces and counts as two
           breaks. */
        if (*c == '\r' || *c == '\n') {
            host->line_breaks_seen++;
            if (host->flattening == C_HOST_SLASH) {
                piece = " / ";
                length = 3;
            } else if (host->flattening == C_HOST_NOT_UTF8) {
                /* The byte 0xFF occurs in no valid UTF-8 text, so the module has to reject the
                   result. */
                piece = "\xff";
            } else {
                piece = " ";
            }
        }
        /* The strict comparison keeps one byte free for the NUL. With out_size 0 nothing is
           written at all. */
        if (needed + length < out_size)
            memcpy(out + needed, piece, length);
        needed += length;
    }
    if (out_size > 0)
        out[needed < out_size ? needed : out_size - 1] = '\0';
    return needed;
}

/* Stores the pointers without copying, so the name and the text must outlive the host's use. */
static void set_parameter(cargas_parameter *parameter, const char *name, uint32_t type, const char *text, double number)
{
    parameter->name = name;
    parameter->type = type;
    parameter->text = text;
    parameter->number = number;
}

void c_host_init(c_host *host, const char *bill_sql, const char *property_sql, double first_day, double last_day,
                 const char *output_file)
{
    cargas_freight_window *window = &host->window;
    /* Zeroing also picks C_HOST_BLANK and empties the error text. The description below points
       into this same structure, so a copied c_host would still refer to the original. */
    memset(host, 0, sizeof *host);
    set_parameter(&host->parameters[0], "Pendentes", CARGAS_PARAMETER_TEXT, "P", 0);
    set_parameter(&host->parameters[1], "Impressos", CARGAS_PARAMETER_TEXT, "I", 0);
    set_parameter(&host->parameters[2], "Cancelados", CARGAS_PARAMETER_TEXT, "C", 0);
    set_parameter(&host->parameters[3], "Empresa", CARGAS_PARAMETER_NUMBER, NULL, 1);
    set_parameter(&host->parameters[4], "Data_Inicial", CARGAS_PARAMETER_DATE, NULL, first_day);
    set_parameter(&host->parameters[5], "Data_Final", CARGAS_PARAMETER_DATE, NULL, last_day);

    window->magic = CARGAS_FREIGHT_WINDOW_MAGIC;
    window->version = CARGAS_FREIGHT_WINDOW_VERSION;
    window->size = sizeof *window;
    window->bill_list_sql = bill_sql;
    window->bill_list_parameter_count = 6;
    window->bill_list_parameters = host->parameters;
    window->rural_property_sql = property_sql;
    window->selected_count = 0;
    window->selected_rows = host->rows;
    window->printer_name = NULL;
    window->output_file = output_file;
    window->preview = 1;
    window->text_mode = 1;
    window->copies = 1;
    window->context = host;
    window->reload_bill_list = reload_bill_list;
    window->flatten_line_breaks = flatten_line_breaks;
    window->error_message = host->error;
    window->error_message_size = sizeof host->error;
}

/* Rows are positions in the bill list, counted from 0, and replace the earlier selection. `count`
   may be at most 8, the size of host->rows. */
void c_host_select(c_host *host, const uint32_t *rows, uint32_t count)
{
    memcpy(host->rows, rows, count * sizeof *rows);
    host->window.selected_count = count;
}

void c_host_drop_callbacks(c_host *host)
{
    host->window.reload_bill_list = NULL;
    host->window.flatten_line_breaks = NULL;
}

void c_host_print(c_host *host, cargas_entry_point print)
{
    /* The second argument is the magic number itself carried as a pointer value, not an address;
       uintptr_t first brings it to pointer width. */
    print(&host->window, (void *)(uintptr_t)CARGAS_FREIGHT_WINDOW_MAGIC, NULL);
}
