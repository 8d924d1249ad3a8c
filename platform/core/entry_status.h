#pragma once
// What the last entry-point call left for the host. The entry points return nothing and never let
// an exception out; an error that belongs to the host's call is stored here instead. The platform
// library is shared by host and module, so both see the same status. UI thread only.
#include <QString>

namespace platform {

struct EntryPointStatus {
    bool failed = false;
    QString message;
};

// Cleared at the start of every entry-point call.
EntryPointStatus &entryPointStatus();

} // namespace platform
