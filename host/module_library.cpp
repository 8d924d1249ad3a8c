/*
 * Loads the library, resolves its entry points once and sends the host's calls through call(),
 * which turns the status the module leaves behind into an exception. The destructor unloads the
 * library, so no entry point obtained from here may be used after that.
 */
#include "host/module_library.h"

#include "platform/core/entry_status.h"
#include "platform/core/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdint>
#include <dlfcn.h>

namespace {

cargas_entry_point resolve(void *library, const char *name)
{
    auto *symbol = reinterpret_cast<cargas_entry_point>(dlsym(library, name));
    if (!symbol)
        throw platform::Error(QStringLiteral("O módulo não exporta %1").arg(QLatin1String(name)));
    return symbol;
}

} // namespace

ModuleLibrary::ModuleLibrary(const QString &path)
{
    // RTLD_NOW makes an unresolved function fail here rather than at its first call.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw platform::Error(QStringLiteral("Não foi possível carregar o módulo: %1").arg(QString::fromLocal8Bit(dlerror())));
    // A constructor that throws gets no destructor call, so the library is closed here.
    try {
        dbSync_ = resolve(handle_, "DBSync");
        shippedLoads_ = resolve(handle_, "Ex_F_ConsultaCargasExpedidas");
        brantol_ = resolve(handle_, "ex_impressao_frete_ctrc_brantol");
        selvaris_ = resolve(handle_, "ex_Impressao_Frete_CTRC_Selvaris");
        libExit_ = resolve(handle_, "LibExit");
    } catch (...) {
        dlclose(handle_);
        throw;
    }
}

ModuleLibrary::~ModuleLibrary()
{
    // Bypasses call(), whose exception would end the program if it left a destructor.
    if (!exited_)
        libExit_(nullptr, nullptr, nullptr);
    dlclose(handle_);
}

void ModuleLibrary::call(cargas_entry_point entry, void *first, void *second, void *third)
{
    entry(first, second, third);
    // Entry points return nothing, so failure shows only in this status.
    const platform::EntryPointStatus status = platform::entryPointStatus();
    if (status.failed)
        throw platform::Error(status.message);
}

void ModuleLibrary::dbSync(const cargas_db_handle *handle)
{
    call(dbSync_, nullptr, const_cast<cargas_db_handle *>(handle), nullptr);
}

void ModuleLibrary::showShippedLoads(bool modal)
{
    // The flag travels as the pointer's value, 1 or 0, not as an address.
    call(shippedLoads_, nullptr, reinterpret_cast<void *>(std::uintptr_t(modal ? 1 : 0)), nullptr);
}

void ModuleLibrary::printBrantol(void *windowVariable) { call(brantol_, windowVariable, nullptr, nullptr); }

void ModuleLibrary::printSelvaris(void *windowVariable) { call(selvaris_, windowVariable, nullptr, nullptr); }

void ModuleLibrary::libExit()
{
    // Set before the call, so that a failing LibExit is not repeated by the destructor.
    exited_ = true;
    call(libExit_, nullptr, nullptr, nullptr);
}

QString ModuleLibrary::besideExecutable()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libcargas.so"));
}
