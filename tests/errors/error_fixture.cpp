/*
 * Prepares and restores the state that the error tests share. Each helper sends one server
 * statement through hostRun, so rows, error texts and the current company are set up by SQL and
 * not through the module. Error hook and server procedures are replaceable per test, and TearDown
 * puts both back before the base fixture goes.
 */
#include "tests/errors/error_fixture.h"

#include "erpdb/erpdb.h"
#include "platform/core/errors.h"
#include "platform/sqlite/server_routines.h"
#include "platform/ui/error_hook.h"

namespace testing_support {

using platform::Variant;

void ErrorFixture::SetUp()
{
    BoundModuleFixture::SetUp();
    platform::ui::setErrorHook([](const std::exception &error) {
        // The cast gives null for exceptions of other types, which then report their plain what()
        // text.
        const auto *ours = dynamic_cast<const platform::Error *>(&error);
        ADD_FAILURE() << "error hook reached: " << (ours ? ours->message().toStdString() : std::string(error.what()));
    });
}

void ErrorFixture::TearDown()
{
    erpdb::registerServerObjects();  // puts back any replaced procedure
    // Tests install hooks that capture their own locals by reference, so none may stay installed
    // after the test.
    platform::ui::setErrorHook({});
    BoundModuleFixture::TearDown();
}

void ErrorFixture::noteInconsistency(int company, platform::DateTime date, int key, const QString &kind,
                                     const QString &document, const QString &description)
{
    hostRun(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia("
                           ":empresa, :data, :chave, :especie, :documento, :descricao); END;"),
            {{QStringLiteral("empresa"), Variant(company)},
             {QStringLiteral("data"), Variant(date)},
             {QStringLiteral("chave"), Variant(key)},
             {QStringLiteral("especie"), Variant(kind)},
             {QStringLiteral("documento"), Variant(document)},
             {QStringLiteral("descricao"), Variant(description)}});
}

std::int64_t ErrorFixture::pendingCount()
{
    // A count without grouping returns exactly one row, even for an empty table, so at(0) finds
    // it.
    return hostRun(QStringLiteral("select count(*) n from quarv_fis.inconsistencia_pendente")).rows.at(0).at(0).asInteger();
}

std::int64_t ErrorFixture::recordedCount()
{
    return hostRun(QStringLiteral("select count(*) n from quarv_fis.inconsistencia_contabilizacao")).rows.at(0).at(0).asInteger();
}

void ErrorFixture::addErrorText(const QString &fragment, const QString &text)
{
    // Shared by all tests of the process and raised before use: the first id is 100001, and no id
    // repeats.
    static int id = 100000;
    hostRun(QStringLiteral("insert into quarv.mensagem_erro (id_mensagem, trecho, mensagem) values (:id, :trecho, :texto)"),
            {{QStringLiteral("id"), Variant(++id)}, {QStringLiteral("trecho"), Variant(fragment)},
             {QStringLiteral("texto"), Variant(text)}});
}

void ErrorFixture::addCompany(int code, const QString &name)
{
    hostRun(QStringLiteral("insert into quarv_fis.empresa (codigo_empresa, razao_social) values (:c, :n)"),
            {{QStringLiteral("c"), Variant(code)}, {QStringLiteral("n"), Variant(name)}});
}

void ErrorFixture::setCurrentCompany(int code)
{
    hostRun(QStringLiteral("BEGIN QUARV.PKG_QUARV.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), Variant(code)}});
}

void ErrorFixture::replaceProcedure(const char *name, std::function<void()> body)
{
    // Registered with zero parameters, so this suits parameterless procedures such as
    // grava_inconsistencia. What `body` captures by reference must live as long as the procedure
    // can be called.
    platform::sqlite::registerProcedure(QStringLiteral("QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.") + QLatin1String(name), 0,
                                        [body](platform::sqlite::ServerSession &, const platform::sqlite::Arguments &) {
                                            body();
                                        });
}

} // namespace testing_support
