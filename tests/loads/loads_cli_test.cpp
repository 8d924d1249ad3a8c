// `cargas loads` and `cargas load-documents` end to end: the built tool on a database file.
#include "erpdb/erpdb.h"
#include "tests/loads/load_fixture.h"
#include "tests/platform/export/export_test_support.h"
#include "tests/support/process_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using loads_fixture::at;

// CARGAS_CLI must be defined by the build as a string literal holding the tool's path. Tests that
// depend on number formatting pass their own environment; the others inherit the one of the test
// run.
testing_support::ProcessRun cargas(const QStringList &args,
                                   const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    return testing_support::runProcess(QStringLiteral(CARGAS_CLI), args, {}, environment);
}

// The cells of a table's first row, one blank between them.
QString firstRow(const QString &table)
{
    // Index 2 is the third line, as two heading lines come before the data. simplified() reduces
    // the padding to single blanks, so column widths do not matter to the checks, but an empty
    // cell leaves no trace either.
    return table.section('\n', 2, 2).simplified();
}

// The tool as a Brazilian workstation runs it: decimal comma, thousands dot.
QProcessEnvironment brazilian()
{
    // Starts from a copy of the current environment so that the tool keeps what else it needs to
    // run. LC_ALL takes precedence over LANG and the other LC_ variables, whatever the machine has
    // set.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    return environment;
}

// One database file is built before the first test and shared by the whole suite, since the tests
// only run the tool on it. Expected outputs, row counts and the footer sum rest on exactly these
// two loads, so inserting another load on the same day changes several tests at once.
class LoadsCliTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        erpdb::registerServerObjects();
        database = new erpdb::TemporaryDatabase;
        // The connection and the data helper are local to this setup; later the tests reach the
        // database by its path alone, as a user of the tool would.
        auto connection = database->open();
        loads_fixture::ErpData data(*connection);
        // Company 2 is registered, but the user may not see it.
        data.insert("quarv.empresa_permitida", {{"usuario", "QUARV_USER"}, {"codigo_empresa", 1}});
        // 1234.5 kg on the 2469 kg vehicle, freight 617.25 of which 600 paid by CT-e, goods 1500.
        data.load(1, {{"tipo_transporte", "PR"}, {"valor_frete", 617.25}});
        data.order(10, 1, {{"ordem_carregamento", 1}});
        data.item(10, 1, {{"quantidade_faturar", 1}, {"quantidade_peso", 1234.5}});
        // Invoice total and product total differ so that the document checks can tell the two
        // columns apart.
        data.invoice(101, 1, 10, {{"valor_total", 1500}, {"total_produtos", 1400}});
        data.cte(1001, {101}, {{"valor_total", 600}});
        // "Quoted, text" with a quote, a comma and a line break, for CSV.
        data.load(2, {{"data", at("2024-02-10 09:00:00")}, {"placa_veiculo", "A\"B,C\nD"}});
        // One day after load 1's delivery. The result is ordered by delivery date, which puts this
        // load second in each output.
        data.order(20, 2, {{"data_entrega", at("2024-02-13")}});
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    // First and last day are equal, which still covers the whole day. The workbook test swaps the
    // trailing "--format" and its value for "--out", so it relies on both being separate elements
    // of the list.
    QStringList loadsArgs(const QString &format) const
    {
        return {"loads", "--db", database->path(), "--company", "1", "--from", "2024-02-10", "--to", "2024-02-10",
                "--format", format};
    }

    static erpdb::TemporaryDatabase *database;
};

// A static member needs this definition outside the class. It stays null until the suite's setup
// has run.
erpdb::TemporaryDatabase *LoadsCliTest::database = nullptr;

// Compares the complete text, which fixes key order, spacing, date form and the way numbers are
// written: 50 without decimals, 1234.5 with a point.
TEST_F(LoadsCliTest, LoadsAsJson)
{
    const auto run = cargas(loadsArgs("json"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString first =
        "{\"SEQUENCIAL_ROMANEIO\": 1, \"DATA\": \"2024-02-10\", \"DATA_ENTREGA\": \"2024-02-12\", "
        "\"MES_ANO_EXTENSO\": \"Fev/2024\", \"UNIDADE_ORIGEM\": \"Chapecó\", \"DESTINO_REGIAO_VENDA\": \"Oeste\", "
        "\"DESCRICAO_REGIAO_VENDA\": \"7 - Oeste\", \"UF_DO_CLIENTE\": \"SC\", "
        "\"DESCRICAO_TIPO_TRANSPORTE\": \"Próprio\", \"SEQUENCIAL_TRANSPORTADORA\": 10, "
        "\"RAZAO_SOCIAL_TRANSPORTADORA\": \"Transportes Alfa\", \"DESCRICAO_TRANSPORTADORA\": \"10 - Transportes Alfa\", "
        "\"PLACA_VEICULO\": \"ABC1D23\", \"DESCRICAO_VEICULO\": \"Truck\", \"CAPACIDADE_CARGA\": 2469, "
        "\"PESO_BRUTO\": 1234.5, \"PERCENTUAL_OCUPACAO\": 50, \"KM_RODADO\": 250, \"TOTAL_ENTREGA\": 1, "
        "\"VALOR_CARGA\": 1500, \"VALOR_FRETE\": 617.25, \"VALOR_PAGO_CTE\": 600, \"DIFERENCA\": 17.25, "
        "\"PERCENTUAL_FRETE\": 41.15, \"CUSTO_FRETE\": 0.5, \"CUSTO_FRETE_TON\": 500}";
    // The vehicle plate shows the escaping: its quote becomes \" and its line break \n, so the
    // object stays on one line. Weight, goods and freight are absent for this load, and the
    // columns derived from them must print 0 rather than null.
    const QString second =
        "{\"SEQUENCIAL_ROMANEIO\": 2, \"DATA\": \"2024-02-10\", \"DATA_ENTREGA\": \"2024-02-13\", "
        "\"MES_ANO_EXTENSO\": \"Fev/2024\", \"UNIDADE_ORIGEM\": \"Chapecó\", \"DESTINO_REGIAO_VENDA\": \"Oeste\", "
        "\"DESCRICAO_REGIAO_VENDA\": \"7 - Oeste\", \"UF_DO_CLIENTE\": \"SC\", "
        "\"DESCRICAO_TIPO_TRANSPORTE\": \"Terceiros\", \"SEQUENCIAL_TRANSPORTADORA\": 10, "
        "\"RAZAO_SOCIAL_TRANSPORTADORA\": \"Transportes Alfa\", \"DESCRICAO_TRANSPORTADORA\": \"10 - Transportes Alfa\", "
        "\"PLACA_VEICULO\": \"A\\\"B,C\\nD\", \"DESCRICAO_VEICULO\": \"Truck\", \"CAPACIDADE_CARGA\": 5000, "
        "\"PESO_BRUTO\": 0, \"PERCENTUAL_OCUPACAO\": 0, \"KM_RODADO\": 250, \"TOTAL_ENTREGA\": 1, "
        "\"VALOR_CARGA\": 0, \"VALOR_FRETE\": 0, \"VALOR_PAGO_CTE\": 0, \"DIFERENCA\": 0, "
        "\"PERCENTUAL_FRETE\": 0, \"CUSTO_FRETE\": 0, \"CUSTO_FRETE_TON\": 0}";
    EXPECT_EQ(run.out.toStdString(), ("[\n  " + first + ",\n  " + second + "\n]\n").toStdString());
}

TEST_F(LoadsCliTest, LoadsAsCsv)
{
    const auto run = cargas(loadsArgs("csv"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Splitting at line breaks also cuts load 2's record in two, because its plate contains one.
    // Header, load 1 and the two halves make the four pieces asked for below; load 2 is therefore
    // checked on the unsplit output.
    const QStringList lines = run.out.split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("SEQUENCIAL_ROMANEIO,DATA,DATA_ENTREGA,MES_ANO_EXTENSO,UNIDADE_ORIGEM,"));
    EXPECT_TRUE(lines[1].startsWith("1,2024-02-10,2024-02-12,Fev/2024,Chapecó,Oeste,7 - Oeste,SC,Próprio,10,"));
    // Matching up to the end of the line also shows that no carriage return or extra separator
    // follows the last field.
    EXPECT_TRUE(lines[1].endsWith(",2469,1234.5,50,250,1,1500,617.25,600,17.25,41.15,0.5,500"));
    // A field with a quote, a comma and a line break is quoted, its quote doubled.
    EXPECT_TRUE(run.out.contains(",10 - Transportes Alfa,\"A\"\"B,C\nD\",Truck,5000,"));
}

// The same values as in the JSON test, now formatted for reading: capacity and money with two
// decimals, the costs with three, distance and deliveries as plain numbers. The locale is fixed to
// Brazilian, without which 2.469,00 could not be relied on.
TEST_F(LoadsCliTest, TablesShowNumbersAsTheWindowsGridsDo)
{
    const auto loads = cargas(loadsArgs("table"), brazilian());
    ASSERT_EQ(loads.status, 0) << loads.err.toStdString();
    // Capacity to cost per ton: the field formats, the percentage columns' cell format, plain
    // numbers where the window sets no format.
    EXPECT_TRUE(firstRow(loads.out).endsWith(
        " Truck 2.469,00 1.234,50 50,00% 250 1 1.500,00 617,25 600,00 17,25 41,15% 0,500 500,000"))
        << loads.out.toStdString();

    // No --format is given here, so this call also depends on the table being the default.
    const auto documents = cargas({"load-documents", "--db", database->path(), "--load", "1"}, brazilian());
    ASSERT_EQ(documents.status, 0) << documents.err.toStdString();
    // The invoice's total, total of the note (no display format) and products; the document's
    // value and its value counted once (a hidden column).
    const QString row = firstRow(documents.out);
    EXPECT_TRUE(row.contains(" 2024-02-10 2024-02-10 1.500,00 1500 1.400,00 101 ")) << row.toStdString();
    // 600,00 appears twice on either side of document number 1001: first the document's value,
    // last the value counted once.
    EXPECT_TRUE(row.endsWith(" 2024-02-11 600,00 1001 600,00")) << row.toStdString();
}

// Checks the start, some inner fields and the end instead of the complete text, so a column added
// in the middle does not break it. ORDEM_CARREGAMENTO must come first and CTE_VALOR_TOTAL last.
TEST_F(LoadsCliTest, LoadDocumentsAsJson)
{
    const auto run = cargas({"load-documents", "--db", database->path(), "--load", "1", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("[\n  {\"ORDEM_CARREGAMENTO\": 1, ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\"DATA_EMISSAO\": \"2024-02-10\", "));
    EXPECT_TRUE(run.out.contains("\"VALOR_TOTAL\": 1500, \"VALOR_TOTAL_NOTA\": 1500, \"TOTAL_PRODUTOS\": 1400, "));
    EXPECT_TRUE(run.out.contains("\"VALOR_TOTAL_CTE\": 600, "));
    EXPECT_TRUE(run.out.endsWith("\"CTE_VALOR_TOTAL\": 600}\n]\n"));
}

// Also covers both spellings of an option, "--from value" and "--company=1", mixed in one call.
// Company 1 exists, so an empty period is a normal result: status 0 and nothing on the error
// stream.
TEST_F(LoadsCliTest, EmptyResultIsAnEmptyArray)
{
    const auto run = cargas({"loads", "--db=" + database->path(), "--company=1", "--from", "2024-03-01", "--to",
                            "2024-03-01", "--format=json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), "[]\n");
    EXPECT_EQ(run.err.toStdString(), "");
}

// Two kinds of answer. Something that does not exist still gives status 0 and an empty array, with
// a notice on the error stream. A company that exists but is not permitted to the user gives
// status 1 and no output, for the sql command as well as for loads.
TEST_F(LoadsCliTest, CompaniesAndLoadsThatAreNotThereOrNotPermitted)
{
    struct Case {
        QStringList args;
        int status;
        const char *out;
        const char *err;
    };
    const QString db = database->path();
    const Case cases[] = {
        {{"loads", "--db", db, "--company", "99", "--from", "2024-02-10", "--to", "2024-02-10", "--format", "json"}, 0,
         "[]\n", "cargas: empresa 99 não cadastrada\n"},
        {{"load-documents", "--db", db, "--load", "999", "--format", "json"}, 0, "[]\n",
         "cargas: romaneio 999 não encontrado\n"},
        // As the window's company list leaves it out.
        {{"loads", "--db", db, "--company", "2", "--from", "2024-02-10", "--to", "2024-02-10"}, 1, "",
         "cargas: a empresa 2 não é permitida para este usuário\n"},
        {{"sql", "--db", db, "--company", "2"}, 1, "", "cargas: a empresa 2 não é permitida para este usuário\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto run = cargas(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out.toStdString(), c.out);
        EXPECT_EQ(run.err.toStdString(), c.err);
    }
}

// The call lacks --company, --from and --to, yet it succeeds: help takes precedence over the check
// for missing options. Another command's name must not appear in the text.
TEST_F(LoadsCliTest, HelpAfterACommandShowsThatCommand)
{
    const auto run = cargas({"loads", "--db", database->path(), "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith("uso: cargas <comando> [opções]\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("  loads --db BANCO --company N --from D --to D"));
    EXPECT_FALSE(run.out.contains("print-bills"));
    EXPECT_TRUE(run.err.isEmpty());
}

TEST_F(LoadsCliTest, ExportsTheWindowsGridToBothWorkbookKinds)
{
    QTemporaryDir folder;
    for (const char *name : {"cargas.xlsx", "cargas.xls"}) {
        SCOPED_TRACE(name);
        const QString file = folder.filePath(QString::fromLatin1(name));
        QStringList args = loadsArgs("json");
        // Turns "--format json" into "--out file". indexOf() matches whole elements, so a database
        // path that happens to contain the word json is left alone.
        args.replace(args.indexOf("--format"), "--out");
        args.replace(args.indexOf("json"), file);
        const auto run = cargas(args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // With --out the result goes to the file, and standard output stays empty.
        EXPECT_TRUE(run.out.isEmpty());
        // Band row, caption row, the two loads, the footer.
        const QJsonObject sheet = export_testing::sheetAt(export_testing::readWorkbook(file), 0);
        EXPECT_EQ(sheet["nrows"].toInt(), 5);
        EXPECT_EQ(export_testing::cellAt(sheet, 0, 0)["v"].toString(), "Romaneio");
        // Column 12 of the sheet holds the capacity, which is at index 14 in the statement's
        // result, so sheet positions cannot be taken from the statement's column order.
        EXPECT_EQ(export_testing::cellAt(sheet, 1, 12)["v"].toString(), "Capacidade Carga Veículo");
        EXPECT_EQ(export_testing::cellAt(sheet, 2, 0)["v"].toDouble(), 1);
        const QJsonObject capacity = export_testing::cellAt(sheet, 2, 12);
        // The cell must hold a real number with a display format, not preformatted text; otherwise
        // a spreadsheet could not calculate with it.
        EXPECT_EQ(capacity["t"].toString(), "number");
        EXPECT_EQ(capacity["v"].toDouble(), 2469);
        EXPECT_EQ(capacity["f"].toString(), "#,##0.00");
        EXPECT_EQ(export_testing::cellAt(sheet, 4, 12)["v"].toDouble(), 2469 + 5000);  // footer sum
    }
}

// Status 2 stands for a mistake in the arguments and status 1 for a database that cannot be used.
// Both must leave standard output empty, so that a script reading it does not take an error for
// data.
TEST_F(LoadsCliTest, BadArgumentsAndMissingDatabase)
{
    struct Case {
        QStringList args;
        int status;
        QString message;
    };
    const QString db = database->path();
    QTemporaryDir folder;
    const QString notADatabase = folder.filePath("lixo.db");
    {
        // The block closes the file before the tool opens it: QFile flushes and closes on
        // destruction. Its 4096 bytes of 'x' lack the header that an SQLite database starts with.
        QFile file(notADatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    // Near neighbours are listed in pairs because their messages differ: a date in the wrong form
    // against a well-formed day that does not exist, and a --db at the end of the line against one
    // followed by another option, which must not be taken as its value.
    const Case cases[] = {
        {{"loads", "--db", db, "--from", "2024-02-10", "--to", "2024-02-10"}, 2, "cargas: falta a opção --company\n"},
        {{"loads", "--db", db, "--company", "1", "--from", "2024-02-11", "--to", "2024-02-10"}, 2,
         "cargas: --to não pode ser anterior a --from\n"},
        {{"loads", "--db", db, "--company", "1", "--from", "10/02/2024", "--to", "2024-02-10"}, 2,
         "cargas: --from deve ser uma data no formato AAAA-MM-DD, não '10/02/2024'\n"},
        {{"loads", "--db", db, "--company", "1", "--from", "2026-02-30", "--to", "2026-03-01"}, 2,
         "cargas: --from: o dia 2026-02-30 não existe (data no formato AAAA-MM-DD)\n"},
        {{"loads", "--db", db, "--company", "1", "--from", "2024-02-10", "--to", "2024-02-10", "--format", "xml"}, 2,
         "cargas: --format deve ser table, csv ou json, não 'xml'\n"},
        {{"loads", "--db", db, "--company", "1", "--from", "2024-02-10", "--to", "2024-02-10", "--out", "x.csv"}, 2,
         "cargas: --out deve indicar um arquivo .xlsx ou .xls, não 'x.csv'\n"},
        {{"loads", "--company", "1", "--from", "2024-02-10", "--to", "2024-02-10", "--db"}, 2,
         "cargas: falta o valor da opção --db\n"},
        {{"loads", "--db", "--company", "1", "--from", "2024-02-10", "--to", "2024-02-10"}, 2,
         "cargas: falta o valor da opção --db\n"},
        {{"loads", "--db", db, "--company", "1", "--company", "2", "--from", "2024-02-10", "--to", "2024-02-10"}, 2,
         "cargas: a opção --company foi informada mais de uma vez\n"},
        {{"load-documents", "--db", db, "--load=1", "--load=2"}, 2, "cargas: a opção --load foi informada mais de uma vez\n"},
        {{"load-documents", "--db", db}, 2, "cargas: falta a opção --load\n"},
        {{"load-documents", "--db", db, "--load", "1", "--lote=7"}, 2, "cargas: opção desconhecida --lote\n"},
        {{"load-documents", "--db", db + ".missing", "--load", "1"}, 1,
         "cargas: arquivo de banco de dados '" + db + ".missing' não encontrado\n"},
        {{"load-documents", "--db", folder.path(), "--load", "1"}, 1,
         "cargas: '" + folder.path() + "' é uma pasta, não um arquivo de banco de dados\n"},
        {{"load-documents", "--db", notADatabase, "--load", "1"}, 1, "cargas: banco de dados '" + notADatabase + "': "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto run = cargas(c.args);
        EXPECT_EQ(run.status, c.status);
        // A bad argument's message is followed by the command's usage, in Portuguese as well.
        EXPECT_TRUE(run.err.startsWith(c.message)) << run.err.toStdString();
        // The usage text is required for status 2 alone. For the unreadable database the expected
        // message ends after the path, leaving the engine's own wording open, which is why the
        // check above is a prefix match.
        if (c.status == 2) {
            EXPECT_TRUE(run.err.contains("\nuso: cargas <comando> [opções]\n")) << run.err.toStdString();
        }
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
