// A host that is not C++ prints through the plain description of its freight-bill window: the built
// libcargas.so loaded as the ERP loads it, the description filled by C code, the bills those of the
// fixture in a database file that `cargas print-bills` reads too.
#include "erpdb/erpdb.h"
#include "host/freight_bill_statements.h"
#include "host/headless_freight_bill_window.h"
#include "host/module_library.h"
#include "platform/core/entry_status.h"
#include "platform/print/document_file.h"
#include "tests/freight_print/bill_fixture.h"
#include "tests/freight_print/c_freight_host.h"
#include "tests/support/process_run.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using platform::DateTime;

const QString kLibrary = QStringLiteral(CARGAS_LIBRARY_PATH);

// Positions in the list of every status in March 2024 (4711 to 4716): 4714, 4711 and 4712, the
// last with rural properties for both parties; 4711 and 4714 have remarks with line breaks.
const std::vector<std::uint32_t> kChosenRows = {3, 0, 1};
const QString kChosenBills = QStringLiteral("4711,4712,4714");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CHostPrint : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        erpdb::registerServerObjects();
        database = new erpdb::TemporaryDatabase;
        freight_print_test::fillBills(*database->open());
        connection = database->login(1).release();
        handle = connection->handle();
        module = new ModuleLibrary(kLibrary);
        module->dbSync(&handle);
    }
    static void TearDownTestSuite()
    {
        module->libExit();
        delete module;
        delete connection;
        delete database;
    }

    struct Layout {
        const char *name;
        cargas_entry_point entry;
        void (ModuleLibrary::*printWindowVariable)(void *);
    };
    static std::vector<Layout> layouts()
    {
        return {{"brantol", module->printBrantolEntry(), &ModuleLibrary::printBrantol},
                {"selvaris", module->printSelvarisEntry(), &ModuleLibrary::printSelvaris}};
    }

    // The host's description writing to `file` in the test's folder (an empty name: the preview).
    void describe(const QString &file)
    {
        outputFile = file.isEmpty() ? QByteArray() : dir.filePath(file).toUtf8();
        c_host_init(&host, billSql.constData(), propertySql.constData(), DateTime::fromDate(2024, 3, 1).days(),
                    DateTime::fromDate(2024, 3, 31).days(), file.isEmpty() ? nullptr : outputFile.constData());
        c_host_select(&host, kChosenRows.data(), std::uint32_t(kChosenRows.size()));
    }

    // What `cargas print-bills` writes for the chosen bills.
    QByteArray toolOutput(const char *layout)
    {
        const QString file = dir.filePath(QStringLiteral("tool-%1.prn").arg(QLatin1String(layout)));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
        const testing_support::ProcessRun run = testing_support::runProcess(
            QStringLiteral(CARGAS_CLI),
            {QStringLiteral("print-bills"), QStringLiteral("--db"), database->path(), QStringLiteral("--layout"),
             QLatin1String(layout), QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"),
             QStringLiteral("2024-03-01"), QStringLiteral("--to"), QStringLiteral("2024-03-31"), QStringLiteral("--status"),
             QStringLiteral("PIC"), QStringLiteral("--bills"), kChosenBills, QStringLiteral("--out"), file},
            {}, environment);
        EXPECT_EQ(run.status, 0) << qPrintable(run.err);
        return readFile(file);
    }

    static erpdb::TemporaryDatabase *database;
    static platform::db::Connection *connection;
    static cargas_db_handle handle;
    static ModuleLibrary *module;

    const QByteArray billSql = host::freightBillListSql().join(QLatin1Char('\n')).toUtf8();
    const QByteArray propertySql = host::ruralPropertySql().join(QLatin1Char('\n')).toUtf8();
    QTemporaryDir dir;
    QByteArray outputFile;
    c_host host{};
};

erpdb::TemporaryDatabase *CHostPrint::database = nullptr;
platform::db::Connection *CHostPrint::connection = nullptr;
cargas_db_handle CHostPrint::handle{};
ModuleLibrary *CHostPrint::module = nullptr;

// Both forms of both entry points print the very bytes the tool prints: the C description with the
// host's callbacks or without them, and the C++ window of a Qt host.
TEST_F(CHostPrint, BothFormsPrintWhatTheToolPrints)
{
    for (const Layout &layout : layouts()) {
        SCOPED_TRACE(layout.name);
        const QByteArray expected = toolOutput(layout.name);
        ASSERT_FALSE(expected.isEmpty());

        for (const bool callbacks : {true, false}) {
            SCOPED_TRACE(callbacks ? "with callbacks" : "without callbacks");
            describe(QStringLiteral("c.prn"));
            if (!callbacks)
                c_host_drop_callbacks(&host);
            c_host_print(&host, layout.entry);
            ASSERT_FALSE(platform::entryPointStatus().failed) << qPrintable(platform::entryPointStatus().message);
            EXPECT_EQ(readFile(dir.filePath(QStringLiteral("c.prn"))), expected);
            EXPECT_STREQ(host.error, "");
            if (callbacks) {
                EXPECT_EQ(host.reloads, 1u);
                EXPECT_EQ(host.flattens, 3u); // the remarks of each bill, empty ones too
                EXPECT_EQ(host.line_breaks_seen, 4u);
            }
        }

        host::HeadlessFreightBillWindow window;
        window.filter = {1, true, true, true, DateTime::fromDate(2024, 3, 1), DateTime::fromDate(2024, 3, 31)};
        window.ReloadBillList();
        ASSERT_EQ(window.selectBills({4711, 4712, 4714}), 3);
        TF_Fretes_CTRC *variable = &window;
        (module->*layout.printWindowVariable)(&variable);
        const QString file = dir.filePath(QStringLiteral("cxx.prn"));
        platform::print::writeDocumentFile(window.RDprint1.document(), file, window.RDprint1.accents);
        EXPECT_EQ(readFile(file), expected);
    }
}

// What the host's flattening returns is what prints, however much longer than the remark.
TEST_F(CHostPrint, TheHostsFlatteningIsWhatPrints)
{
    describe(QStringLiteral("bills.txt"));
    host.flattening = C_HOST_SLASH;
    c_host_print(&host, module->printBrantolEntry());
    ASSERT_FALSE(platform::entryPointStatus().failed) << qPrintable(platform::entryPointStatus().message);
    const QString listing = QString::fromUtf8(readFile(dir.filePath(QStringLiteral("bills.txt"))));
    EXPECT_TRUE(listing.contains(QStringLiteral("\tCarga viva. /  / Entregar até 18h.\n"))) << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("\tLinha um / Linha dois / Linha três\n"))) << qPrintable(listing);
}

// Without an output file the document goes to the preview, as in the host's own window.
TEST_F(CHostPrint, WithoutAFileTheDocumentIsPreviewed)
{
    describe(QString());
    QString pages;
    testing_support::ScriptedUser user;
    user.onNextModal([&](QWidget *preview) {
        pages = preview->findChild<QLabel *>(QStringLiteral("pageCount"))->text();
        testing_support::closeModal(preview);
    });
    c_host_print(&host, module->printSelvarisEntry());
    ASSERT_FALSE(platform::entryPointStatus().failed) << qPrintable(platform::entryPointStatus().message);
    EXPECT_EQ(pages, QStringLiteral("de 3"));
    EXPECT_EQ(host.reloads, 1u);
    EXPECT_EQ(user.pendingActions(), 0);
}

// A description the module cannot use is refused with a message before anything prints: no file,
// no callback. Past the header the message also reaches the host's buffer.
TEST_F(CHostPrint, RefusesWhatItCannotPrint)
{
    const std::uint32_t outOfRange[] = {0, 6};
    const QByteArray missingTable = QByteArray(billSql).replace("QUARV_PEC.FRETE_CTRC", "QUARV_PEC.NAO_EXISTE");
    const struct Case {
        const char *name;
        std::function<void(c_host &)> spoil;
        QString message; // empty: the engine's own text
        bool headerAccepted = true;
    } cases[] = {
        {"bad magic", [](c_host &h) { h.window.magic = 0x12345678; },
         QStringLiteral("A descrição da janela de fretes não foi reconhecida (número mágico 0x12345678)."), false},
        {"bad version", [](c_host &h) { h.window.version = 2; },
         QStringLiteral("A descrição da janela de fretes está na versão 2; o módulo lê a versão 1."), false},
        {"size too small", [](c_host &h) { h.window.size = offsetof(cargas_freight_window, error_message); },
         QStringLiteral("A descrição da janela de fretes tem %1 bytes; a versão 1 tem %2.")
             .arg(offsetof(cargas_freight_window, error_message))
             .arg(sizeof(cargas_freight_window)),
         false},
        {"no statement", [](c_host &h) { h.window.bill_list_sql = nullptr; },
         QStringLiteral("O comando da lista de conhecimentos não foi informado.")},
        {"row out of range", [&](c_host &h) { c_host_select(&h, outOfRange, 2); },
         QStringLiteral("A posição 6 selecionada não está na lista de conhecimentos, que tem 6 linha(s) "
                        "(posições a partir de 0). Nada foi impresso.")},
        {"parameter not UTF-8", [](c_host &h) { h.parameters[0].text = "P\xff"; },
         QStringLiteral("O valor do parâmetro Pendentes não está em UTF-8.")},
        {"printer not UTF-8", [](c_host &h) { h.window.printer_name = "Epson \xc3("; },
         QStringLiteral("O nome da impressora não está em UTF-8.")},
        {"unknown parameter", [](c_host &h) { h.parameters[3].name = "Filial"; },
         QStringLiteral("Parâmetro 'Filial' não encontrado")},
        {"unknown parameter type", [](c_host &h) { h.parameters[3].type = 7; },
         QStringLiteral("O parâmetro Empresa tem o tipo 7; os tipos são 1 (texto), 2 (número) e 3 (data).")},
        {"unknown file kind", [](c_host &h) { h.window.output_file = "bills.doc"; },
         QStringLiteral("O arquivo de saída deve ser .prn, .txt ou .pdf, não bills.doc.")},
        {"statement fails", [&](c_host &h) { h.window.bill_list_sql = missingTable.constData(); }, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        describe(QStringLiteral("refused.prn"));
        std::strcpy(host.error, "untouched");
        c.spoil(host);
        c_host_print(&host, module->printBrantolEntry());
        const platform::EntryPointStatus status = platform::entryPointStatus();
        ASSERT_TRUE(status.failed);
        if (!c.message.isEmpty())
            EXPECT_EQ(status.message, c.message);
        else
            EXPECT_TRUE(status.message.contains(QStringLiteral("NAO_EXISTE"), Qt::CaseInsensitive)) << qPrintable(status.message);
        EXPECT_EQ(QString::fromUtf8(host.error), c.headerAccepted ? status.message : QStringLiteral("untouched"));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("refused.prn"))));
        EXPECT_FALSE(QFile::exists(QStringLiteral("bills.doc")));
        EXPECT_EQ(host.reloads + host.flattens, 0u);
    }
    EXPECT_TRUE(testing_support::services().messages.isEmpty());

    // A short buffer holds the message cut before a character that does not fit whole: "A posiç"
    // needs 8 bytes and a NUL.
    describe(QStringLiteral("refused.prn"));
    c_host_select(&host, outOfRange, 2);
    host.window.error_message_size = 8;
    c_host_print(&host, module->printBrantolEntry());
    EXPECT_STREQ(host.error, "A posi");
}

// A failure while printing runs the driver's exit actions: what printed reaches the file, the host's
// list is reloaded, and the host gets the message.
TEST_F(CHostPrint, AFailureWhilePrintingStillReloadsTheList)
{
    describe(QStringLiteral("bills.txt"));
    host.flattening = C_HOST_NOT_UTF8;
    c_host_print(&host, module->printSelvarisEntry());
    const platform::EntryPointStatus status = platform::entryPointStatus();
    ASSERT_TRUE(status.failed);
    EXPECT_EQ(status.message, QStringLiteral("O texto devolvido pela rotina de quebras de linha não está em UTF-8."));
    EXPECT_EQ(QString::fromUtf8(host.error), status.message);
    EXPECT_EQ(host.reloads, 1u);
    EXPECT_EQ(host.flattens, 1u);
    EXPECT_TRUE(QString::fromUtf8(readFile(dir.filePath(QStringLiteral("bills.txt")))).contains(QStringLiteral("004711")));
}

} // namespace
