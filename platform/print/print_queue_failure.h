#pragma once
// The failures of print_queue.h in the words both systems' print managers share
// (print_queue_cups.cpp, print_queue_windows.cpp).
#include "platform/core/errors.h"

#include <QString>

namespace platform::print {

enum class JobFailure {
    NoDefault,      // no printer named and the print manager has no default one
    NoSuchPrinter,  // the print manager has no printer of that name
    NotFound,       // the print manager could not look the printer up (detail: why)
    Stopped,        // the printer is paused (detail: any other reason given, may be empty)
    NotAccepting,   // the printer refuses new jobs
    Refused,        // the job could not be created (detail: why)
    SendFailed,     // the data could not be sent (detail: why)
    NotAccepted,    // the complete job was not accepted (detail: why)
    Unreachable,    // the print manager does not run or answer (detail: where it was looked for, may be empty)
};

// "Não foi possível imprimir na impressora "<queue>": <cause>." (without a queue: "imprimir: ...").
Error jobFailure(const QString &queue, JobFailure failure, const QString &detail = {});

// "Não foi possível consultar as impressoras: <cause>."
Error listingFailure(const QString &cause);
// The print manager does not run or answer, as the listing's cause.
QString unreachableCause(const QString &where = {});

} // namespace platform::print
