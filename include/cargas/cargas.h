/* The module's binary interface: five C entry points that a host finds by name after loading
 * libcargas.so (cargas.dll on Windows, which exports them through module/cargas.def), and the
 * database handle the host hands over with DBSync.
 *
 * Every entry point takes three pointer-sized arguments; unused ones are ignored. On 32-bit x86
 * they arrive in EAX, EDX and ECX (regparm(3)); elsewhere the platform's C convention applies. A
 * Boolean is the low byte of its argument. No entry point returns a value and no C++ exception
 * ever leaves one: an error that returns to the host is left for it in the platform library's
 * entry-point status (platform/core/entry_status.h), which host and module share. All calls come
 * from the host's UI thread. */
#ifndef CARGAS_CARGAS_H
#define CARGAS_CARGAS_H

#include <stdint.h>

#if defined(__i386__)
#define CARGAS_CALL __attribute__((regparm(3)))
#else
#define CARGAS_CALL
#endif

/* The host's callbacks of the freight-bill window below: stdcall on 32-bit x86 (arguments on the
 * stack, removed by the callee), as a Delphi host declares them; elsewhere the C convention. */
#if defined(__i386__)
#define CARGAS_CALLBACK __attribute__((stdcall))
#else
#define CARGAS_CALLBACK
#endif

#if defined(CARGAS_BUILDING_MODULE) && !defined(_WIN32)
#define CARGAS_EXPORT __attribute__((visibility("default")))
#else
#define CARGAS_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The database handle: the host's open connection, passed by address as the second argument of
 * DBSync. The module refuses a handle whose magic, version or engine does not match, and never
 * touches the native pointer of a refused handle. The host keeps the structure where it is while
 * the module is bound to it, and sets `native` to NULL before it closes the connection (and closes
 * it with sqlite3_close_v2): the module's windows then report the closed connection on their next
 * statement instead of using it. */
#define CARGAS_DB_HANDLE_MAGIC 0x43524741u /* "CRGA" */
#define CARGAS_DB_HANDLE_VERSION 1u

enum cargas_db_engine { CARGAS_ENGINE_SQLITE = 1, CARGAS_ENGINE_POSTGRES = 2 };

typedef struct cargas_db_handle {
    uint32_t magic;   /* CARGAS_DB_HANDLE_MAGIC */
    uint32_t version; /* CARGAS_DB_HANDLE_VERSION */
    uint32_t engine;  /* enum cargas_db_engine */
    void *native;     /* sqlite3 * for CARGAS_ENGINE_SQLITE, PGconn * for CARGAS_ENGINE_POSTGRES;
                         owned by the host */
} cargas_db_handle;

/* The freight-bill window as a host that is not C++ describes it: plain data and two callbacks.
 * The module opens the host's bill-list statement on the connection handed over with DBSync,
 * prints the rows at the selected positions of its result and calls the callbacks; it reads the
 * structure only during the print call and keeps no pointer into it afterwards. Every text is
 * UTF-8 and ends with a NUL. */
#define CARGAS_FREIGHT_WINDOW_MAGIC 0x54455246u /* "FRET" */
#define CARGAS_FREIGHT_WINDOW_VERSION 1u

enum cargas_parameter_type { CARGAS_PARAMETER_TEXT = 1, CARGAS_PARAMETER_NUMBER = 2, CARGAS_PARAMETER_DATE = 3 };

/* A named parameter of the bill-list statement. */
typedef struct cargas_parameter {
    const char *name;  /* as in the statement, without ':'; any letter case */
    uint32_t type;     /* enum cargas_parameter_type */
    const char *text;  /* CARGAS_PARAMETER_TEXT; NULL binds SQL NULL */
    double number;     /* CARGAS_PARAMETER_NUMBER; CARGAS_PARAMETER_DATE: days since 1899-12-30,
                          the fraction being the time of day (a Delphi TDateTime) */
} cargas_parameter;

typedef struct cargas_freight_window {
    uint32_t magic;   /* CARGAS_FREIGHT_WINDOW_MAGIC */
    uint32_t version; /* CARGAS_FREIGHT_WINDOW_VERSION */
    uint32_t size;    /* sizeof(cargas_freight_window) as the host was built with */

    /* The bill list: one row per freight bill with the columns the layouts read. */
    const char *bill_list_sql;
    uint32_t bill_list_parameter_count;
    const cargas_parameter *bill_list_parameters;
    /* The rural property of a party: parameter Propriedade; columns PROPRIEDADE, CIDADE, UF,
     * INSCRICAO, CPF. */
    const char *rural_property_sql;

    /* The bills to print: zero-based positions in the bill list's result, in any order (they
     * print in list order, a position given twice once). */
    uint32_t selected_count;
    const uint32_t *selected_rows;

    const char *printer_name; /* NULL or "": the default printer */
    /* Not NULL: the document is written to this file instead of being previewed or printed; its
     * kind follows the extension: .prn (ESC/P), .txt (item listing) or .pdf. */
    const char *output_file;
    uint32_t preview;   /* non-zero: the modal preview, from which the user prints */
    uint32_t text_mode; /* non-zero: the ESC/P bytes as one raw job to the queue; zero: graphics */
    uint32_t copies;    /* 1 to 999; 0 counts as 1 */

    void *context; /* passed back to the callbacks as it is */
    /* Reloads the host's list after printing, whether or not printing succeeded. May be NULL. */
    void(CARGAS_CALLBACK *reload_bill_list)(void *context);
    /* Writes `text` with every carriage return and line feed replaced by one blank each into
     * `out` (at most out_size bytes, NUL included) and returns the length the result needs,
     * without the NUL; the module calls again with a larger buffer when that does not fit. May
     * be NULL: the module flattens on its own. */
    uint32_t(CARGAS_CALLBACK *flatten_line_breaks)(void *context, const char *text, char *out, uint32_t out_size);

    /* Where the module leaves the Portuguese message of a failed call, UTF-8 and NUL-terminated,
     * cut at a character boundary to fit error_message_size bytes; "" after a call that
     * succeeded. May be NULL. Left untouched when the magic, version or size is refused. */
    char *error_message;
    uint32_t error_message_size;
} cargas_freight_window;

typedef void(CARGAS_CALL *cargas_entry_point)(void *first, void *second, void *third);

/* Binds the module to the host's session: second = const cargas_db_handle *. */
CARGAS_EXPORT void CARGAS_CALL DBSync(void *ignored1, void *handle, void *ignored3);
/* Opens the shipped-loads inquiry: second = modal flag (low byte, non-zero = modal). */
CARGAS_EXPORT void CARGAS_CALL Ex_F_ConsultaCargasExpedidas(void *ignored, void *modal, void *unused);
/* Print the bills selected in the host's freight-bill window, in two layouts. Two forms:
 * - a host that is not C++: first = const cargas_freight_window *, second =
 *   (void *)(uintptr_t)CARGAS_FREIGHT_WINDOW_MAGIC. A structure the module cannot read (magic,
 *   version, size, a missing statement, a text that is not UTF-8, a position outside the list)
 *   or a statement that fails is refused before anything is printed, and the callbacks are not
 *   called;
 * - a Qt host built with the module's platform library: first = TF_Fretes_CTRC ** (the address of
 *   the host's variable that holds the window, include/cargas/fretes_ctrc.h), second = anything
 *   else (NULL). */
CARGAS_EXPORT void CARGAS_CALL ex_impressao_frete_ctrc_brantol(void *window, void *form, void *unused3);
CARGAS_EXPORT void CARGAS_CALL ex_Impressao_Frete_CTRC_Selvaris(void *window, void *form, void *unused3);
/* Releases the module before the host unloads it. */
CARGAS_EXPORT void CARGAS_CALL LibExit(void *unused1, void *unused2, void *unused3);

#ifdef __cplusplus
}
#endif

#endif
