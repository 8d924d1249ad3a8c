// The five entry points the host calls. None lets an exception out: an error that belongs to the
// host's call is left in platform::entryPointStatus(). Each runs in the default floating-point
// environment and gives the host back its own.
#include "cargas/cargas.h"
#include "errors/TF_Erro.h"
#include "freight_print/c_freight_window.h"
#include "freight_print/freight_print.h"
#include "freight_print/layout_brantol.h"
#include "freight_print/layout_selvaris.h"
#include "loads/TF_ConsultaCargasExpedidas.h"
#include "module/module_application.h"
#include "module/module_startup.h"
#include "module/show_module_window.h"
#include "platform/core/entry_status.h"
#include "platform/core/errors.h"
#include "platform/core/floating_point_guard.h"
#include "platform/ui/error_hook.h"
#include "session/data_module_library.h"
#include "session/installation_config.h"

#include <cstdint>
#include <exception>

namespace {

enum class Needs { LoadedModule, Nothing };

template <typename Body>
void runEntryPoint(Body &&body, Needs needs = Needs::LoadedModule) noexcept
{
    const platform::FloatingPointGuard floatingPoint;
    auto &status = platform::entryPointStatus();
    status = {};
    try {
        if (needs == Needs::LoadedModule) {
            ModuleStartupOnce();
            if (!ModuleIsLoaded())
                throw platform::Error(QStringLiteral("O módulo Cargas não está carregado (LibExit já foi chamado)."));
        }
        body();
    } catch (const platform::Abort &) {
    } catch (const platform::Error &e) {
        status = {true, e.message()};
    } catch (const std::exception &e) {
        status = {true, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        status = {true, QStringLiteral("Erro desconhecido no módulo Cargas.")};
    }
}

// The print entry points receive the address of the host's variable holding its freight-bill window.
void checkWindowArgument(void *windowVariable)
{
    if (!windowVariable || !*static_cast<void **>(windowVariable))
        throw platform::Error(QStringLiteral("A janela de fretes (TF_Fretes_CTRC) não foi informada ao módulo."));
}

// A print entry point's two forms (cargas.h): the plain description of a host that is not C++
// when the second argument says so, else the address of the host's TF_Fretes_CTRC variable.
void printFreightBills(void *first, void *second, freight_print::BillsPrinter printBills, void (*printWindowVariable)(void *))
{
    if (freight_print::marksCFreightWindow(second)) {
        freight_print::printCFreightWindow(first, printBills, ModuleApplication::owner());
        return;
    }
    checkWindowArgument(first);
    printWindowVariable(first);
}

// The inquiry's options are extras: a configuration that cannot be read leaves them off, and only
// the module's own connection reports what is wrong with the file.
loads::InquiryOptions configuredInquiryOptions()
{
    try {
        return InstallationConfig::load().inquiry;
    } catch (const platform::Error &) {
        return {};
    }
}

bool lowByte(void *argument) { return (reinterpret_cast<std::uintptr_t>(argument) & 0xff) != 0; }

} // namespace

extern "C" {

void DBSync(void *, void *handle, void *)
{
    runEntryPoint([handle] {
        ModuleApplication::owner();
        platform::ui::setErrorHook([](const std::exception &error) { F_Erro->Translate(error); });
        DataModule_Library->HandOver(static_cast<const cargas_db_handle *>(handle));
    });
}

void Ex_F_ConsultaCargasExpedidas(void *, void *modal, void *)
{
    runEntryPoint([modal] {
        const loads::InquiryOptions options = configuredInquiryOptions();
        F_ConsultaCargasExpedidas = new TF_ConsultaCargasExpedidas(ModuleApplication::owner());
        F_ConsultaCargasExpedidas->setOptions(options);
        ShowModuleWindow(F_ConsultaCargasExpedidas, lowByte(modal));
    });
}

void ex_impressao_frete_ctrc_brantol(void *window, void *form, void *)
{
    runEntryPoint([window, form] {
        printFreightBills(window, form, freight_print::printBrantolBills, freight_print::printFreightBillsBrantol);
    });
}

void ex_Impressao_Frete_CTRC_Selvaris(void *window, void *form, void *)
{
    runEntryPoint([window, form] {
        printFreightBills(window, form, freight_print::printSelvarisBills, freight_print::printFreightBillsSelvaris);
    });
}

void LibExit(void *, void *, void *)
{
    runEntryPoint(ModuleRelease, Needs::Nothing);
}
}
