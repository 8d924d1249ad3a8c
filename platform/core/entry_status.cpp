/*
 * Hands every caller the same status object, created on first use.
 */
#include "platform/core/entry_status.h"

namespace platform {

EntryPointStatus &entryPointStatus()
{
    static EntryPointStatus status;
    return status;
}

} // namespace platform
