/* The module's binary interface: five C entry points that a host finds by name after loading
 * libcargas.so (cargas.dll on Windows, which exports them through module/cargas.def), and the database handle the host hands over with DBSync.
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

typedef void(CARGAS_CALL *cargas_entry_point)(void *first, void *second, void *third);

/* Binds the module to the host's session: second = const cargas_db_handle *. */
CARGAS_EXPORT void CARGAS_CALL DBSync(void *ignored1, void *handle, void *ignored3);
/* Opens the shipped-loads inquiry: second = modal flag (low byte, non-zero = modal). */
CARGAS_EXPORT void CARGAS_CALL Ex_F_ConsultaCargasExpedidas(void *ignored, void *modal, void *unused);
/* Prints the bills selected in the host's freight-bill window: first = TF_Fretes_CTRC ** (the
 * address of the host's variable that holds the window). */
CARGAS_EXPORT void CARGAS_CALL ex_impressao_frete_ctrc_brantol(void *window, void *unused2, void *unused3);
CARGAS_EXPORT void CARGAS_CALL ex_Impressao_Frete_CTRC_Selvaris(void *window, void *unused2, void *unused3);
/* Releases the module before the host unloads it. */
CARGAS_EXPORT void CARGAS_CALL LibExit(void *unused1, void *unused2, void *unused3);

#ifdef __cplusplus
}
#endif

#endif
