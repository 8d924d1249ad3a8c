/*
 * Keeps one table of server routines for the process, keyed by trimmed upper-case dotted name.
 * Both register functions go through add, and each change moves a generation number that holders
 * of cached lookups can compare.
 */
#include "platform/core/errors.h"
#include "platform/sqlite/routine_registry.h"

#include <QHash>

namespace platform::sqlite {
namespace {

struct Registry {
    QHash<QString, std::shared_ptr<const Routine>> routines;
    std::uint64_t generation = 1;
};

// Built on first use, so a routine can be registered during static initialisation.
Registry &registry()
{
    static Registry r;
    return r;
}

void add(const QString &dottedName, int argCount, ServerFunction function, ServerProcedure procedure)
{
    auto routine = std::make_shared<Routine>();
    routine->name = dottedName.trimmed().toUpper();
    routine->argCount = argCount;
    routine->function = std::move(function);
    routine->procedure = std::move(procedure);
    Registry &r = registry();
    // Registering a name again replaces its entry; whoever still holds the old shared pointer
    // keeps a valid routine.
    r.routines.insert(routine->name, routine);
    ++r.generation;
}

} // namespace

std::shared_ptr<const Routine> findRoutine(const QString &upperName)
{
    // The name is used as given, so the caller must upper-case it, as isRoutine does.
    return registry().routines.value(upperName);
}

std::uint64_t routineGeneration() { return registry().generation; }

void registerFunction(const QString &dottedName, int argCount, ServerFunction function)
{
    add(dottedName, argCount, std::move(function), {});
}

void registerProcedure(const QString &dottedName, int argCount, ServerProcedure procedure)
{
    add(dottedName, argCount, {}, std::move(procedure));
}

void unregisterRoutine(const QString &dottedName)
{
    Registry &r = registry();
    // Removing an unknown name leaves the generation alone.
    if (r.routines.remove(dottedName.trimmed().toUpper()))
        ++r.generation;
}

bool isRoutine(const QString &dottedName) { return bool(findRoutine(dottedName.trimmed().toUpper())); }

ApplicationError::ApplicationError(int code, const QString &text)
    : DatabaseError(QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(text), code)
{
}

void raiseApplicationError(int code, const QString &text) { throw ApplicationError(code, text); }

} // namespace platform::sqlite
