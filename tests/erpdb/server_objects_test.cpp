// The ERP server objects as the module's statements call them, on the engine the test target
// names (the same tests run on SQLite and on PostgreSQL).
#include "erpdb/erpdb.h"
#include "platform/core/errors.h"
#include "tests/erpdb/engine_database.h"

#include <gtest/gtest.h>

namespace {

using erpdb_testing::Engine;
using erpdb_testing::EngineDatabase;
using platform::Variant;
using platform::db::Bindings;
using platform::db::Connection;

// Gives each test a new database on the engine under test and one open connection to it.
// GoogleTest builds the fixture again for every test, so rows, settings and roles don't carry
// over. The static helpers take a connection, so a test can ask the same question of a second
// session.
class ServerObjects : public ::testing::TestWithParam<Engine> {
protected:
    // Opens a plain connection and not a login, so at the start of a test no role is enabled, no
    // company is set and the month names are English.
    void SetUp() override { db = database.open(); }

    Variant scalar(const QString &sql, const Bindings &bindings = {}) { return scalarOn(*db, sql, bindings); }
    static Variant scalarOn(Connection &connection, const QString &sql, const Bindings &bindings = {})
    {
        // Takes the first column of the first row, so the query has to return at least one. A null
        // value comes back as a null Variant.
        const platform::db::ResultSet result = connection.run(sql, bindings);
        return result.rows.at(0).at(0);
    }
    void run(const QString &sql, const Bindings &bindings = {}) { db->run(sql, bindings); }
    // Whether the connection enabled QUARV_USER, as the server sees it.
    static bool roleEnabled(Connection &connection)
    {
        // There are two ways to say no: the query gives no row, or the server refuses it with
        // ORA-01031. Any other database error also returns false but fails the test, so a broken
        // query doesn't pass for a disabled role.
        try {
            return connection.run(QStringLiteral("select 1 from dual where quarv.role_enabled()"), {}).rows.size() == 1;
        } catch (const platform::DatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01031"))) << e.message().toStdString();
            return false;
        }
    }
    static QString month(Connection &connection)
    {
        // February is a month whose short name differs between the languages, Feb in English and
        // Fev in Portuguese, so the result shows the connection's date language.
        return scalarOn(connection,
                        QStringLiteral("select INITCAP(TO_CHAR(TO_DATE('2024-02-05', 'YYYY-MM-DD'), 'mon/yyyy')) from dual"))
            .asText();
    }

    // Declared before `db`, so it is built first and destroyed last. The connection is therefore
    // closed before the database, and with SQLite its temporary file, goes away.
    const EngineDatabase database{GetParam()};
    std::unique_ptr<Connection> db;
};

// Sets a different company on two connections to one database and reads both back, which shows
// that the value belongs to the session.
TEST_P(ServerObjects, CurrentCompanyBelongsToEachConnection)
{
    const auto &first = db;
    const auto second = database.open();
    const QString get = QStringLiteral("select QUARV.PKG_QUARV.Get_Empresa EMPRESA from dual");
    // Until a company is set the answer is null, not 0 and not an error.
    EXPECT_TRUE(scalarOn(*first, get).isNull());

    const QString set = QStringLiteral("BEGIN QUARV.PKG_QUARV.SET_EMPRESA(:empresa); END;");
    // Both are set before either is read. If the value were shared, the second call would
    // overwrite the first and both would read 7.
    first->run(set, {{QStringLiteral("empresa"), Variant(3.0)}});
    second->run(set, {{QStringLiteral("empresa"), Variant(7.0)}});
    EXPECT_EQ(scalarOn(*first, get).asInteger(), 3);
    EXPECT_EQ(scalarOn(*second, get).asInteger(), 7);
    // The same function must also answer in lower case and with parentheses, because the
    // statements may use either form.
    EXPECT_EQ(scalarOn(*first, QStringLiteral("select quarv.pkg_quarv.get_empresa() from dual")).asInteger(), 3);

    // A text that isn't a number is refused with a database error and not stored as null or 0.
    EXPECT_THROW(first->run(set, {{QStringLiteral("empresa"), Variant("abc")}}), platform::DatabaseError);
}

TEST_P(ServerObjects, NlsParametersSwitchTheDateLanguageToBrazilianPortuguese)
{
    EXPECT_EQ(month(*db), QStringLiteral("Feb/2024"));
    run(QStringLiteral("BEGIN QUARV.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(month(*db), QStringLiteral("Fev/2024"));
    // A connection opened after the switch still has English names, so the setting holds for one
    // session and isn't kept in the database.
    EXPECT_EQ(month(*database.open()), QStringLiteral("Feb/2024"));
}

// Two companies exist and only company 2 is granted, so the function has to look at the grants and
// not at the company table.
TEST_P(ServerObjects, CompanyPermissionComesFromThePermittedCompanies)
{
    run(QStringLiteral("insert into quarv_fis.empresa (codigo_empresa, razao_social) values (1, 'Um')"));
    run(QStringLiteral("insert into quarv_fis.empresa (codigo_empresa, razao_social) values (2, 'Dois')"));
    run(QStringLiteral("insert into quarv.empresa_permitida (usuario, codigo_empresa) values ('QUARV_USER', 2)"));
    const QString permission = QStringLiteral("select QUARV.PERMISSAO_EMPRESA(:empresa) from dual");
    EXPECT_EQ(scalar(permission, {{QStringLiteral("empresa"), Variant(2.0)}}).asInteger(), 1);
    EXPECT_EQ(scalar(permission, {{QStringLiteral("empresa"), Variant(1.0)}}).asInteger(), 0);
    // A null company gives 0 and not null, so a test for = 0 or = 1 always has a definite result.
    EXPECT_EQ(scalar(permission, {{QStringLiteral("empresa"), Variant()}}).asInteger(), 0);
    // Here the function is called with a column in the condition and filters the rows: of
    // companies 1 and 2 only 2 is left.
    const auto listed = db->run(QStringLiteral("select codigo_empresa from quarv_fis.empresa"
                                               " where QUARV.PERMISSAO_EMPRESA(codigo_empresa) = 1"), {});
    ASSERT_EQ(listed.rows.size(), 1u);
    EXPECT_EQ(listed.rows[0][0].asInteger(), 2);
}

TEST_P(ServerObjects, ErrorTextsComeFromTheMessageTableOrStayRaw)
{
    // The stored fragment is shorter than the error, which goes on with " violated", so it has to
    // be found inside the text and not compared as a whole.
    run(QStringLiteral("insert into quarv.mensagem_erro (id_mensagem, trecho, mensagem)"
                       " values (100, 'ORA-00001: unique constraint (QUARV_VEN.PK_ROMANEIO)', 'Romaneio já existe.')"));
    // A unique violation gets the general text in either engine's wording. The stored message wins
    // over it for PK_ROMANEIO. The SQLite wording of the same violation names the column and not
    // the constraint, so the fragment isn't in it and the general text is used. Errors that are
    // neither known nor stored come back unchanged.
    const struct {
        const char *raised;
        const char *shown;
    } cases[] = {
        {"ORA-00001: unique constraint (QUARV_FIN.PK_CLIENTE) violated",
         "Registro já cadastrado.\nVerifique os dados informados."},
        {"UNIQUE constraint failed: QUARV_VEN.ROMANEIO.SEQUENCIAL_ROMANEIO",
         "Registro já cadastrado.\nVerifique os dados informados."},
        {"ORA-00001: unique constraint (QUARV_VEN.PK_ROMANEIO) violated", "Romaneio já existe."},
        {"ORA-20001: Pedido bloqueado para faturamento", "ORA-20001: Pedido bloqueado para faturamento"},
        {"Access violation at address 0040A1B2", "Access violation at address 0040A1B2"},
    };
    // The parameter is named by a number, so it is bound under the name "1".
    const QString lookup = QStringLiteral("select quarv.pkg_erro.mensagem_erro(:1) mensagem from dual");
    for (const auto &c : cases)
        EXPECT_EQ(scalar(lookup, {{QStringLiteral("1"), Variant(c.raised)}}).asText(), QString::fromUtf8(c.shown))
            << c.raised;
}

// Follows notes through their life: they are first kept for the connection, make the validation
// fail, reach the table when they are written out, and are then cleared. The order of the calls is
// what is tested, so each step relies on the one before it.
TEST_P(ServerObjects, InconsistencyPackageWritesAndClearsTheConnectionsInconsistencies)
{
    const QString note = QStringLiteral(
        "BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia(:e, :d, :c, :s, :n, :t); END;");
    // Two notes that differ only in their key, so the rows can be told apart after sorting.
    for (int key : {11, 12})
        run(note, {{QStringLiteral("e"), Variant(1)},
                   {QStringLiteral("d"), Variant(platform::DateTime::fromDate(2024, 3, 5))},
                   {QStringLiteral("c"), Variant(key)},
                   {QStringLiteral("s"), Variant("NFE")},
                   {QStringLiteral("n"), Variant("4711")},
                   {QStringLiteral("t"), Variant("Conta contábil não informada")}});
    try {
        // With notes pending, the validation must raise an error that names CTB_ONLINE.
        run(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.valida_contabilizacao; END;"));
        FAIL() << "the accounting accepted an operation with inconsistencies";
    } catch (const platform::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("CTB_ONLINE"))) << e.message().toStdString();
    }

    const QString count = QStringLiteral("select count(*) from quarv_fis.inconsistencia_contabilizacao");
    // Noting alone writes nothing to the table, and neither does the failed validation.
    EXPECT_EQ(scalar(count).asInteger(), 0);
    // The notes have to outlive the error raised above, since both are expected in the table now.
    run(QStringLiteral("BEGIN  QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    // Sorted by key, so row 0 is 11 and row 1 is 12 whatever order the engine stored them in.
    const auto rows = db->run(QStringLiteral("select codigo_empresa, data, chave, especie, documento, descricao_erro"
                                             " from quarv_fis.inconsistencia_contabilizacao order by chave"), {});
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][1].asDateTime(), platform::DateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(rows.rows[1][2].asInteger(), 12);
    EXPECT_EQ(rows.rows[1][5].asText(), QStringLiteral("Conta contábil não informada"));

    // One block with two statements: the first clears the notes held for the connection, the
    // second the rows already written. DELETE without FROM has to be accepted too.
    run(QStringLiteral("BEGIN  QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                       "  DELETE QUARV_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    EXPECT_EQ(scalar(count).asInteger(), 0);
    // The validation passes now, which shows that it looks at the pending notes.
    EXPECT_NO_THROW(run(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.valida_contabilizacao; END;")));
    run(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    // A second write-out adds nothing. Had the notes survived the clearing, the two rows would be
    // back.
    EXPECT_EQ(scalar(count).asInteger(), 0);
}

// Covers an open, a cancelled and a null status, items without an order row, an order without
// items and a null order number.
TEST_P(ServerObjects, OrderValueSumsItsItemsAtTheirPricesAndIsZeroWhenCancelled)
{
    // Orders 10 and 14 (no order row), 11 open, 12 cancelled, 13 with a null status; 311.097 * 35
    // is 10888.395 in decimal and rounds up, though the product of the doubles is a hair below.
    run(QStringLiteral("insert into quarv_ven.pedido (sequencial_pedido, situacao) values (11, 'A')"));
    run(QStringLiteral("insert into quarv_ven.pedido (sequencial_pedido, situacao) values (12, 'C')"));
    run(QStringLiteral("insert into quarv_ven.pedido (sequencial_pedido, situacao) values (13, null)"));
    // Order 10 has two items, so it tests the sum, and order 12 has items worth 4 * 50 = 200 that
    // must not count.
    const struct {
        int item;
        int order;
        double quantity;
        double price;
    } items[] = {{1, 10, 2, 10.555}, {2, 10, 1.5, 3.333}, {3, 11, 100, 1}, {4, 12, 4, 50}, {5, 13, 3, 7},
                 {6, 14, 311.097, 35}};
    for (const auto &i : items)
        run(QStringLiteral("insert into quarv_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, quantidade, preco_unitario)"
                           " values (:item, :pedido, :quantidade, :preco)"),
            {{QStringLiteral("item"), Variant(i.item)},
             {QStringLiteral("pedido"), Variant(i.order)},
             {QStringLiteral("quantidade"), Variant(i.quantity)},
             {QStringLiteral("preco"), Variant(i.price)}});
    const QString value = QStringLiteral("select quarv_ven.valor_pedido(:pedido) from dual");
    // For order 10, 2 * 10.555 = 21.11 and 1.5 * 3.333 = 4.9995, which rounds to 5.00, together
    // 26.11. Order 13 gives 3 * 7 = 21, so a null status doesn't count as cancelled. Order 99 has
    // no items and gives 0, not null.
    const struct {
        double order;
        double expected;
    } cases[] = {{10, 21.11 + 5.0}, {11, 100}, {12, 0}, {13, 21}, {14, 10888.40}, {99, 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(scalar(value, {{QStringLiteral("pedido"), Variant(c.order)}}).asFloat(), c.expected) << c.order;
    // An unknown order is worth 0, but a null order number gives null.
    EXPECT_TRUE(scalar(value, {{QStringLiteral("pedido"), Variant()}}).isNull());
}

TEST_P(ServerObjects, VehicleDescriptionPrefersItsOwnThenMakeAndModelThenFleetType)
{
    // All three vehicles share this type, so each one could fall back to Truck. Vehicle 1 also has
    // a make, a model and a description, vehicle 2 a make and a model, vehicle 3 nothing more.
    run(QStringLiteral("insert into quarv_fro.tipo_frota (codigo_tipo, descricao) values (4, 'Truck')"));
    run(QStringLiteral("insert into quarv_fro.equipamento (codigo_equipamento, codigo_tipo, descricao, marca, modelo)"
                       " values (1, 4, 'Atego Baú Frigorífico', 'Mercedes-Benz', 'Atego 2426')"));
    run(QStringLiteral("insert into quarv_fro.equipamento (codigo_equipamento, codigo_tipo, marca, modelo)"
                       " values (2, 4, 'Volvo', 'FH 460 6x2')"));
    run(QStringLiteral("insert into quarv_fro.equipamento (codigo_equipamento, codigo_tipo) values (3, 4)"));
    // substr keeps at most 30 characters. The expected texts are shorter, so none is cut, and a
    // null description must pass through it as null.
    const QString description = QStringLiteral(
        "select substr(quarv_fro.descricao_equipamento(:codigo), 1, 30) descricao from dual");
    // Code 4 is the number of the fleet type but of no vehicle, so the answer must be null and not
    // Truck.
    const struct {
        double code;
        const char *expected;  // nullptr: null
    } cases[] = {{1, "Atego Baú Frigorífico"}, {2, "Volvo FH 460 6x2"}, {3, "Truck"}, {4, nullptr}};
    for (const auto &c : cases) {
        const Variant v = scalar(description, {{QStringLiteral("codigo"), Variant(c.code)}});
        if (c.expected)
            EXPECT_EQ(v.asText(), QString::fromUtf8(c.expected)) << c.code;
        else
            EXPECT_TRUE(v.isNull()) << c.code;
    }
}

TEST_P(ServerObjects, StatusTextsForElectronicInvoicesAndInvoices)
{
    const QString text = QStringLiteral("select substr(quarv_nfe.descricao_situacao(:situacao, :tipo), 1, 255) from dual");
    // The status may come as a number, as a text or as null, and its meaning depends on the kind:
    // null is "Normal" for NS but has no text for NF. An unknown status such as X gives null and
    // not an error.
    const struct {
        Variant status;
        const char *kind;
        const char *expected;  // nullptr: null
    } cases[] = {
        {Variant(100), "NF", "Autorizada"}, {Variant("101"), "NF", "Cancelada"}, {Variant("C"), "NS", "Cancelada"},
        {Variant(), "NS", "Normal"},        {Variant(), "NF", nullptr},          {Variant("X"), "NS", nullptr},
    };
    for (const auto &c : cases) {
        const Variant v = scalar(text, {{QStringLiteral("situacao"), c.status}, {QStringLiteral("tipo"), Variant(c.kind)}});
        if (c.expected)
            EXPECT_EQ(v.asText(), QString::fromUtf8(c.expected)) << c.kind << ' ' << c.status.asText().toStdString();
        else
            EXPECT_TRUE(v.isNull()) << c.kind << ' ' << c.status.asText().toStdString();
    }
}

// Walks one connection through a wrong password, an unknown role, the right password and SET ROLE
// NONE, and asks the server after most steps whether the role is on.
TEST_P(ServerObjects, SetRoleChecksThePasswordTheDatabaseStores)
{
    const QString password = database.rolePassword();
    // The length is fixed at 29, so left(20) below really cuts the password. WRONG and 20
    // characters make 25, which can't equal the stored one.
    ASSERT_EQ(password.size(), 29);
    try {
        run(QStringLiteral("SET ROLE QUARV_USER IDENTIFIED BY \"WRONG%1\"").arg(password.left(20)));
        FAIL() << "a wrong role password was accepted";
    } catch (const platform::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01979"))) << e.message().toStdString();
    }
    // The failed try must not leave the role enabled.
    EXPECT_FALSE(roleEnabled(*db));
    try {
        // The password is the right one for QUARV_USER, so only the role's name can be the reason
        // for the refusal, and the code differs from that of a wrong password.
        run(QStringLiteral("SET ROLE DBA IDENTIFIED BY \"%1\"").arg(password));
        FAIL() << "an unknown role was granted";
    } catch (const platform::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01924"))) << e.message().toStdString();
    }

    run(QStringLiteral("SET ROLE QUARV_USER IDENTIFIED BY \"%1\"").arg(password));
    EXPECT_TRUE(roleEnabled(*db));
    // The role is enabled for the session that gave the password. Another connection to the same
    // database doesn't have it.
    EXPECT_FALSE(roleEnabled(*database.open()));
    // Giving the role up needs no password and takes effect on the same connection at once.
    run(QStringLiteral("SET ROLE NONE"));
    EXPECT_FALSE(roleEnabled(*db));
}

TEST_P(ServerObjects, LoginOpensTheSessionAsTheHostDoes)
{
    // Company 4 and not the default 1, so the last check fails if login ignores its argument. One
    // call must enable the role, switch the date language and set the company, each of which a
    // plain connection lacks.
    const auto connection = database.login(4);
    EXPECT_TRUE(roleEnabled(*connection));
    EXPECT_EQ(month(*connection), QStringLiteral("Fev/2024"));
    EXPECT_EQ(scalarOn(*connection, QStringLiteral("select QUARV.PKG_QUARV.Get_Empresa EMPRESA from dual")).asInteger(), 4);
}

// Values holds the one engine this test program was built for, so each test runs once here, and
// its name ends in Sqlite or Postgres.
INSTANTIATE_TEST_SUITE_P(CARGAS_TEST_ENGINE, ServerObjects, ::testing::Values(erpdb_testing::kTestEngine),
                         erpdb_testing::engineTestName);

} // namespace
