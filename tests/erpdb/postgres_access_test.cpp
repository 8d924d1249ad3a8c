// What only the server engine has: login users whose rights come from the role QUARV_USER, row
// security that holds until the role is enabled with its password, ERP schemas created once per
// database, and demo data that is row for row the embedded engine's.
#include "erpdb/erpdb.h"
#include "platform/core/errors.h"
#include "platform/db/server_clock.h"
#include "tests/erpdb/engine_database.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>

namespace {

using erpdb_testing::Engine;
using erpdb_testing::EngineDatabase;
using platform::Variant;
using platform::db::Connection;

// The message of the error `sql` raises on `connection`; empty when it runs.
QString failure(Connection &connection, const QString &sql, const platform::db::Bindings &bindings = {})
{
    try {
        connection.run(sql, bindings);
    } catch (const platform::DatabaseError &e) {
        return e.message();
    }
    return {};
}

class PostgresAccess : public ::testing::Test {
protected:
    PostgresAccess()
    {
        static std::atomic<int> counter{0};
        clerk = QStringLiteral("clerk_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        database.superuserSql(QStringLiteral("create role %1 login; grant quarv_user to %1").arg(clerk));
        database.superuserSql(QStringLiteral("insert into quarv_ven.romaneio (sequencial_romaneio, codigo_empresa)"
                                             " values (1, 1), (2, 1);"
                                             " insert into quarv_ven.entidade (id_entidade, nome) values (1, 'Um')"));
    }
    std::unique_ptr<Connection> openAsClerk() const { return platform::db::openConnection(database.connectionAs(clerk)); }
    QString setRole(const QString &password) const
    {
        return QStringLiteral("SET ROLE QUARV_USER IDENTIFIED BY \"%1\"").arg(password);
    }

    const EngineDatabase database{Engine::Postgres};
    QString clerk;
    const QString readLoads = QStringLiteral("select count(*) from quarv_ven.romaneio");
};

TEST_F(PostgresAccess, ALoginUserReadsTheErpTablesOnlyWithTheRoleEnabled)
{
    const auto connection = openAsClerk();
    const QString wrong = failure(*connection, setRole(QStringLiteral("WRONG") + database.rolePassword().left(10)));
    EXPECT_EQ(wrong, QStringLiteral("ORA-01979: missing or invalid password for role 'QUARV_USER'"));
    const struct {
        const char *what;
        const char *sql;
    } guarded[] = {
        {"a table", "select count(*) from quarv_ven.romaneio"},
        {"a view over a table", "select count(*) from quarv_ven.v_entidade"},
        {"an insert", "insert into quarv_ven.romaneio (sequencial_romaneio) values (3)"},
        {"a delete", "delete from quarv_ven.romaneio"},
    };
    for (const auto &g : guarded)
        EXPECT_EQ(failure(*connection, QString::fromLatin1(g.sql)), QStringLiteral("ORA-01031: insufficient privileges"))
            << g.what;

    connection->run(setRole(database.rolePassword()), {});
    EXPECT_EQ(connection->run(readLoads, {}).rows.at(0).at(0).asInteger(), 2);
    EXPECT_EQ(connection->run(QStringLiteral("select count(*) from quarv_ven.v_entidade"), {}).rows.at(0).at(0).asInteger(), 1);

    connection->run(QStringLiteral("SET ROLE NONE"), {});
    EXPECT_EQ(failure(*connection, readLoads), QStringLiteral("ORA-01031: insufficient privileges"));
}

TEST_F(PostgresAccess, TheEnabledRoleCannotBeForgedNorCarriedToAnotherSession)
{
    const auto enabled = openAsClerk();
    enabled->run(setRole(database.rolePassword()), {});
    const Variant token =
        enabled->run(QStringLiteral("select current_setting('quarv.role_token') from dual"), {}).rows.at(0).at(0);
    ASSERT_FALSE(token.asText().isEmpty());

    const auto other = openAsClerk();
    other->run(QStringLiteral("select set_config('quarv.role_token', :token, false) from dual"),
               {{QStringLiteral("token"), token}});
    EXPECT_EQ(failure(*other, readLoads), QStringLiteral("ORA-01031: insufficient privileges"));
    // Where the password's digest and the token's secret live, a login user cannot look.
    for (const char *table : {"quarv.senha_papel", "quarv.segredo_sessao"})
        EXPECT_TRUE(failure(*enabled, QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))
                        .contains(QLatin1String("permission denied")))
            << table;
}

TEST(PostgresDatabase, IsCreatedOnceAndAFailedSecondTryLeavesItAsItWas)
{
    const EngineDatabase database{Engine::Postgres};
    database.superuserSql(QStringLiteral("insert into quarv_fis.empresa (codigo_empresa) values (1)"));
    try {
        erpdb::createDatabase(database.name());
        FAIL() << "the ERP schemas were created twice";
    } catch (const platform::Error &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("already holds ERP schemas"))) << e.message().toStdString();
    }
    EXPECT_EQ(database.superuserSql(QStringLiteral("select count(*) from quarv_fis.empresa")), QStringLiteral("1"));
    // The login works with the first password still.
    EXPECT_NO_THROW(database.login(1));
}

// The tables the demo fills, each ordered so that both engines list the rows alike.
const char *const kDemoTables[] = {
    "quarv_fis.modelo_documento_efd order by 1", "quarv_fis.situacao_tributaria order by 1",
    "quarv_ven.categoria_pedido order by 1", "quarv_fro.tipo_frota order by 1",
    "quarv_fin.especie_cobranca order by 1", "quarv_pec.natureza_carga order by 1",
    "quarv.config_quarv order by 1, 2, 3", "quarv.empresa_permitida order by 1", "quarv_fin.cidade order by 1",
    "quarv_fin.cep order by 1", "quarv_fin.regiao_venda order by 1", "quarv_ven.setor_entrega order by 1",
    "quarv_ven.entidade order by 1", "quarv_fis.empresa order by 1", "quarv_ven.transportadora order by 1",
    "quarv_fro.equipamento order by 1", "quarv_ven.parametro_equipamento order by 1", "quarv_rh.funcionario order by 1",
    "quarv_fin.cliente order by 1", "quarv_ven.produto order by 1", "quarv_pec.propriedade_rural order by 1",
    "quarv_ven.romaneio order by 1", "quarv_ven.pedido order by 1", "quarv_ven.item_pedido order by 1",
    "quarv_mat.nota_saida order by 1", "quarv_nfe.nota_fiscal order by 1", "quarv_mat.nota_entrada order by 1",
    "quarv_mat.nota_entrada_documentos order by 1, 2, 3, 4", "quarv_pec.frete_ctrc order by 1",
    "quarv_fin.titulo_receber order by 1", "quarv_fin.relacionamento_titulo_receber order by 1, 2",
};

bool sameValue(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.isNumeric() && b.isNumeric())
        return a.asFloat() == b.asFloat();
    if (a.type() == Variant::Type::DateTime || b.type() == Variant::Type::DateTime)
        return a.type() == b.type() && a.asDateTime() == b.asDateTime();
    return a.asText() == b.asText();
}

TEST(PostgresDatabase, DemoDataIsRowForRowTheEmbeddedEnginesForASeed)
{
    platform::db::setClock([] { return platform::DateTime(platform::DateTime::fromDate(2024, 3, 15).days() + 0.4); });
    const EngineDatabase server{Engine::Postgres};
    const auto embedded = erpdb::createMemoryDatabase();
    const auto onServer = server.open();
    erpdb::DemoOptions options;
    options.loads = 150;
    options.seed = 5;
    const erpdb::DemoCounts counts = erpdb::fillDemoData(*onServer, options);
    EXPECT_EQ(erpdb::fillDemoData(*embedded, options).items, counts.items);
    platform::db::setClock({});

    for (const char *table : kDemoTables) {
        const QString sql = QStringLiteral("select * from ") + QLatin1String(table);
        const auto expected = embedded->run(sql, {});
        const auto actual = onServer->run(sql, {});
        ASSERT_EQ(actual.columns, expected.columns) << table;
        ASSERT_EQ(actual.rows.size(), expected.rows.size()) << table;
        ASSERT_FALSE(actual.rows.empty()) << table;
        for (std::size_t r = 0; r < expected.rows.size(); ++r)
            for (qsizetype c = 0; c < expected.columns.size(); ++c)
                ASSERT_TRUE(sameValue(actual.rows[r][std::size_t(c)], expected.rows[r][std::size_t(c)]))
                    << table << " row " << r << " column " << expected.columns[c].toStdString() << ": "
                    << actual.rows[r][std::size_t(c)].asText().toStdString() << " on the server, "
                    << expected.rows[r][std::size_t(c)].asText().toStdString() << " embedded";
    }
}

} // namespace
