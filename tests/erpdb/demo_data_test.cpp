// The demo data: the same seed on the same day gives the same rows, and the rows have the shapes
// the inquiry and the freight bills need.
#include "erpdb/erpdb.h"
#include "platform/core/errors.h"
#include "platform/db/server_clock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using platform::DateTime;

// Runs each test on a clock fixed at one moment, since the demo data depend on the current day.
// demo() builds a database in memory and leaves the generator's own totals in counts; digest() and
// count() then read the database back, the first to compare whole databases and the second to
// check single facts.
class DemoData : public ::testing::Test {
protected:
    void SetUp() override
    {
        erpdb::registerServerObjects();
        // 15 March 2024 at 10:30: days() is the day number and 10.5 / 24 = 0.4375 the part of the
        // day gone by. It must be set before any data is made.
        platform::db::setClock([] { return DateTime(DateTime::fromDate(2024, 3, 15).days() + 10.5 / 24); });
    }
    // The clock is set for the whole process, so the fixed one is dropped here and does not reach
    // tests that run later.
    void TearDown() override { platform::db::setClock({}); }

    // Each call replaces counts, so it describes the database made last.
    std::unique_ptr<platform::db::Connection> demo(std::uint64_t seed, std::int64_t loads)
    {
        auto connection = erpdb::createMemoryDatabase(password);
        erpdb::DemoOptions options;
        options.loads = loads;
        options.seed = seed;
        counts = erpdb::fillDemoData(*connection, options);
        return connection;
    }

    // A digest of every row of every table, in storage order.
    static QByteArray digest(platform::db::Connection &connection)
    {
        // The native handle is an SQLite one only for the embedded engine, so digest() cannot be
        // used on a server connection. It still belongs to the connection and is not closed here.
        sqlite3 *db = static_cast<sqlite3 *>(connection.handle().native);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        sqlite3_stmt *tables = nullptr;
        // Ordering by name keeps the digest independent of the order in which the tables were
        // created.
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", -1, &tables, nullptr);
        while (sqlite3_step(tables) == SQLITE_ROW) {
            const QByteArray name = reinterpret_cast<const char *>(sqlite3_column_text(tables, 0));
            // With the name in the digest, an empty table counts too, and the same rows under
            // another table give another result.
            hash.addData(name);
            sqlite3_stmt *rows = nullptr;
            sqlite3_prepare_v2(db, ("SELECT * FROM \"" + name + "\" ORDER BY rowid").constData(), -1, &rows, nullptr);
            while (sqlite3_step(rows) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                    // The type goes in before the bytes: NULL and an empty text both have zero
                    // bytes, and the integer 1 and the text '1' have the same ones. It is read
                    // first because asking for a number as a blob can convert the value.
                    hash.addData(QByteArray::number(sqlite3_column_type(rows, c)));
                    hash.addData(QByteArray(reinterpret_cast<const char *>(sqlite3_column_blob(rows, c)),
                                            sqlite3_column_bytes(rows, c)));
                }
            // Each statement must be finalized, or SQLite cannot fully close the connection
            // afterwards.
            sqlite3_finalize(rows);
        }
        sqlite3_finalize(tables);
        return hash.result();
    }

    // For queries that give one number: takes the first column of the first row. A count(*)
    // without grouping gives a row even when nothing matches.
    static std::int64_t count(platform::db::Connection &connection, const QString &sql)
    {
        return connection.run(sql, {}).rows.at(0).at(0).asInteger();
    }

    // Made once for each test, so all databases of a test get the same password. A new one for
    // each call would be stored in the database and make digests of the same seed differ.
    const QString password = erpdb::generateRolePassword();
    erpdb::DemoCounts counts;
};

// The other seed is the counter-check: a digest that missed the data would be equal there too. The
// connection demo() returns is a temporary that lives until the end of the full expression, long
// enough for digest() to read it.
TEST_F(DemoData, IsDeterministicForASeed)
{
    const QByteArray first = digest(*demo(7, 150));
    EXPECT_EQ(digest(*demo(7, 150)), first);
    EXPECT_NE(digest(*demo(8, 150)), first);
}

TEST_F(DemoData, HasTheShapesTheInquiryAndTheBillsNeed)
{
    const auto db = demo(1, 400);
    // Compares the totals the generator reports with what the tables really hold.
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from quarv_ven.romaneio")), counts.loads);
    EXPECT_EQ(counts.loads, 400);
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from quarv_mat.nota_saida")), counts.invoices);
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from quarv.config_quarv")), 1);

    // Each query must give more than zero. Where one row is not enough the query subtracts: with
    // four companies 4 - 3 = 1 passes, with three 3 - 3 = 0 fails.
    const struct {
        const char *what;
        const char *sql;
    } shapes[] = {
        {"today's loads of company 1",
         "select count(*) from quarv_ven.romaneio where codigo_empresa = 1 and trunc(data) = trunc(sysdate)"},
        {"several companies with loads", "select count(distinct codigo_empresa) - 3 from quarv_ven.romaneio"},
        {"own transport", "select count(*) from quarv_ven.romaneio where tipo_transporte = 'PR'"},
        {"contracted transport", "select count(*) from quarv_ven.romaneio where tipo_transporte = 'TE'"},
        {"vehicles with capacities and fleet types",
         "select count(*) from quarv_fro.equipamento e, quarv_fro.tipo_frota tf"
         " where tf.codigo_tipo = e.codigo_tipo and e.capacidade_carga > 0"},
        {"items sold by box", "select count(*) from quarv_ven.item_pedido i, quarv_ven.produto p"
                              " where p.sequencial_produto = i.sequencial_produto and p.quantidade_caixa > 1"},
        {"items sold by unit", "select count(*) from quarv_ven.item_pedido i, quarv_ven.produto p"
                               " where p.sequencial_produto = i.sequencial_produto and p.quantidade_caixa = 1"},
        {"cancelled invoices", "select count(*) from quarv_mat.nota_saida where situacao = 'C'"},
        {"CT-e covering several invoices",
         "select count(*) from (select nd.sequencial_nota_entrada from quarv_mat.nota_entrada_documentos nd"
         " where nd.tipo = 'N' group by nd.sequencial_nota_entrada having count(*) > 1)"},
        {"cancelled CT-e", "select count(*) from quarv_mat.nota_entrada ne, quarv_fis.modelo_documento_efd md"
                           " where md.id_modelo_documento_efd = ne.id_modelo_documento_efd and md.codigo = '57'"
                           " and ne.situacao = 'C'"},
        {"bills from a rural property", "select count(*) from quarv_pec.frete_ctrc where propriedade_rural_remetente = 1"},
        {"bills from an entity", "select count(*) from quarv_pec.frete_ctrc where nvl(propriedade_rural_remetente, 0) <> 1"},
        {"freight invoices with receivables",
         "select count(*) from quarv_pec.frete_ctrc fr, quarv_fin.relacionamento_titulo_receber rc"
         " where rc.sequencial_nota_saida = fr.sequencial_nota_saida_frete"},
        {"rural properties with a registered postal code",
         "select count(*) from quarv_pec.propriedade_rural pr, quarv_fin.cep cp, quarv_fin.cidade cd"
         " where pr.cep = cp.cep and cp.codigo_cidade = cd.id_cidade"},
    };
    // EXPECT rather than ASSERT, so one run names every shape that is missing.
    for (const auto &shape : shapes)
        EXPECT_GT(count(*db, QString::fromUtf8(shape.sql)), 0) << shape.what;
}

TEST_F(DemoData, DatabaseFileGetsItsIndexesAndNeverReplacesAFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("demo.db"));
    erpdb::DemoOptions options;
    options.loads = 60;
    EXPECT_EQ(erpdb::createDemoDatabase(path, options).loads, 60);
    // Taken before the second attempt, which must raise an error and leave the file at this size.
    const qint64 size = QFileInfo(path).size();
    EXPECT_THROW(erpdb::createDemoDatabase(path, options), platform::Error);
    EXPECT_EQ(QFileInfo(path).size(), size);

    const auto db = platform::db::openConnection(path);
    // The first count stops at today and the second has no upper end, so they agree only if
    // company 1 has no load dated after today. They also set trunc(data), the indexed expression,
    // against the plain column.
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from quarv_ven.romaneio where codigo_empresa = 1"
                                        " and trunc(data) between trunc(sysdate) - 1 and trunc(sysdate)")),
              count(*db, QStringLiteral("select count(*) from quarv_ven.romaneio where codigo_empresa = 1"
                                        " and data >= trunc(sysdate) - 1")));
    // The period filter of the load statement reads the loads through the index on the day.
    const auto plan = db->run(QStringLiteral("EXPLAIN QUERY PLAN select 1 from quarv_ven.romaneio r"
                                             " where r.codigo_empresa = :empresa"
                                             " and trunc(r.data) between :data_inicial and :data_final"),
                              {{QStringLiteral("empresa"), platform::Variant(1)},
                               {QStringLiteral("data_inicial"), platform::Variant(DateTime::fromDate(2024, 3, 14))},
                               {QStringLiteral("data_final"), platform::Variant(DateTime::fromDate(2024, 3, 15))}});
    QString detail;
    // EXPLAIN QUERY PLAN gives a row for each step, with its description in the last column.
    for (const auto &row : plan.rows)
        detail += row.back().asText() + QLatin1Char('\n');
    // SQLite writes "<expr>" for an indexed expression used in a search. The index name alone
    // would also appear if only the company were looked up; both together show that the range of
    // days goes through the index. Filtering on a differently written expression would lose this.
    EXPECT_TRUE(detail.contains(QLatin1String("IX_ROMANEIO_EMPRESA_DIA")) && detail.contains(QLatin1String("<expr>")))
        << detail.toStdString();
}

} // namespace
