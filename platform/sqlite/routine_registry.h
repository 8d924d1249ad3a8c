#pragma once
// The process-wide registry of server routines behind registerFunction / registerProcedure.
#include "platform/sqlite/server_routines.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace platform::sqlite {

struct Routine {
    QString name;  // upper case, dotted
    int argCount = -1;
    ServerFunction function;    // set for a function
    ServerProcedure procedure;  // set for a procedure
};

// `upperName` is the dotted name in upper case; nullptr when none is registered.
std::shared_ptr<const Routine> findRoutine(const QString &upperName);
// Moves whenever the registry changes, so cached translations know to look again.
std::uint64_t routineGeneration();

// The SQL function through which statements call routines: ORA_CALL('NAME', args...).
inline constexpr const char *kCallFunction = "ORA_CALL";

} // namespace platform::sqlite
