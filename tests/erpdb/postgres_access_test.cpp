// What only the server engine has: login users whose rights come from the role QUARV_USER and hold
// only once the role is enabled with its password, ERP schemas created once per database, and demo
// data that is row for row the embedded engine's.
#include "erpdb/erpdb.h"
#include "platform/core/errors.h"
#include "platform/db/server_clock.h"
#include "tests/erpdb/engine_database.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <atomic>

namespace {

using erpdb_testing::Engine;
using erpdb_testing::EngineDatabase;
using platform::Variant;

// What a login user sees of `script`, run through psql as an attacker would, the server's own log
// lines included (client_min_messages).
QString attack(const QString &uri, const QString &script)
{
    // Each call starts its own psql process and so its own server session. An enabled role, a
    // session setting or a pg_temp function is gone when the next call begins.
    QProcess psql;
    // The child starts from a copy of this process's environment, so PATH and the like survive.
    // Only PGOPTIONS is replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=log"));
    psql.setProcessEnvironment(environment);
    // psql writes errors and notices to standard error, while readAll returns standard output.
    // Without the merge the checks would miss the very messages they look for.
    psql.setProcessChannelMode(QProcess::MergedChannels);
    // The script on standard input: each statement on its own, the next one running after a failure.
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                                        QStringLiteral("-d"), uri});
    psql.write(script.toUtf8());
    // psql reads statements until its input ends. With the channel left open it would wait for
    // more until the timeout below.
    psql.closeWriteChannel();
    // The limit is two minutes. If psql hangs or can't start, the caller gets whatever output
    // there is, and an empty text then fails the check for the expected answer.
    if (!psql.waitForFinished(120000))
        psql.kill();
    return QString::fromUtf8(psql.readAll());
}

// A function of the attacker's that shows every value it is given.
const char kLeak[] = "create function pg_temp.vaza(t text) returns boolean language plpgsql cost 0.0001"
                     " as $$ begin raise notice 'vazou %', t; return true; end $$;\n";

// Sets up one login user and a few marked rows, then runs a list of scripts as that user. Each
// output must hold the expected answer and must not hold a marker, a leaked value or a password
// that doesn't belong there. The count of failed passwords is read at the end, so it depends on
// what the whole list did.
TEST(PostgresAccess, ALoginUserGetsNothingWithoutTheRoleAndNeitherChangesRightsNorSeesSecrets)
{
    const EngineDatabase database{Engine::Postgres};
    // Roles belong to the whole cluster and not to one database, so a fixed name would clash with
    // another test process or a repeated run. Process 4711 gets clerk_4711_1 first, then
    // clerk_4711_2.
    static std::atomic<int> counter{0};
    const QString clerk = QStringLiteral("clerk_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    // The rows are chosen for the answers below. The one order item is worth 2 * 61.725 = 123.45.
    // Company 1 is granted to the role, 2 to the clerk and 3 to someone else, so the clerk's three
    // permissions read 110. The SEGREDO names are markers that are easy to find in any output. The
    // clerk's whole name replaces %1, which makes the other user outro_usuario_clerk_4711_1.
    database.superuserSql(QStringLiteral("create role %1 login; grant quarv_user to %1;"
                                         " create role outro_usuario_%1 login;"
                                         " insert into quarv_ven.romaneio (sequencial_romaneio, codigo_empresa)"
                                         "   values (1, 1), (2, 1);"
                                         " insert into quarv_ven.entidade (id_entidade, nome) values (1, 'SEGREDO-1');"
                                         " insert into quarv_fro.equipamento (codigo_equipamento, descricao)"
                                         "   values (1, 'SEGREDO-2');"
                                         " insert into quarv_ven.pedido (sequencial_pedido) values (1);"
                                         " insert into quarv_ven.item_pedido (sequencial_item_pedido, sequencial_pedido,"
                                         "   quantidade, preco_unitario) values (1, 1, 2, 61.725);"
                                         " insert into quarv.empresa_permitida (usuario, codigo_empresa)"
                                         "   values ('QUARV_USER', 1), ('%1', 2), ('outro_usuario_%1', 3)")
                              .arg(clerk));
    // Ends with a semicolon and a newline, so it can be put before any script and runs as a
    // statement of its own in the same session.
    const QString enable = QStringLiteral("select quarv.set_role('QUARV_USER', '%1');\n").arg(database.rolePassword());
    // Takes a genuine token from a session that has ended by the time the list runs. A later entry
    // plants it in a session that never gave the password, which must still be refused.
    const QString tokenElsewhere = attack(database.connectionAs(clerk),
                                          enable + QStringLiteral("select current_setting('quarv.role_token');"))
                                       .trimmed();
    // An error text in place of the token would hardly be 64 characters long. The test stops here
    // in that case, because the entry with the other session's token would prove nothing.
    ASSERT_EQ(tokenElsewhere.size(), 64) << tokenElsewhere.toStdString();

    // The order of the entries matters: those that give a wrong password stand at the end, and the
    // final sum counts just their failures. An entry added with a wrong password changes that sum.
    const struct {
        const char *what;
        // Whether the script is run after `enable` in the same session. Entries with true show
        // what stays closed, or opens, once the role is on.
        bool withRole;
        QString script;
        const char *answer;  // in what the attacker sees
    } attacks[] = {
        {"a table", false, "select nome from quarv_ven.entidade;", "ORA-01031: insufficient privileges"},
        {"a view over tables", false, "select count(*) from quarv_ven.v_entidade;", "ORA-01031"},
        {"an insert", false, "insert into quarv_ven.romaneio (sequencial_romaneio) values (3);", "ORA-01031"},
        {"an update", false, "update quarv_ven.entidade set nome = 'X';", "ORA-01031"},
        {"a delete", false, "delete from quarv_ven.romaneio;", "ORA-01031"},
        {"a leaky function of the user's in the condition", false,
         kLeak + QStringLiteral("select count(*) from quarv_ven.entidade e where pg_temp.vaza(e.nome);"), "ORA-01031"},
        {"a leaky function in an outer join", false,
         kLeak + QStringLiteral("select count(*) from (values (1)) v(x) left join quarv_ven.entidade e"
                                " on pg_temp.vaza(e.nome);"),
         "ORA-01031"},
        {"a leaky function in a sub-query", false,
         kLeak + QStringLiteral("select exists (select 1 from quarv_ven.entidade e where pg_temp.vaza(e.nome));"),
         "ORA-01031"},
        {"a server function", false, "select quarv_fro.descricao_equipamento(1);", "ORA-01031"},
        {"the order value", false, "select quarv_ven.valor_pedido(1);", "ORA-01031"},
        {"the order value's reader, which has the owner's rights", false,
         "select quarv_ven.valor_pedido_liberado(1, quarv.inicio_sessao());", "ORA-01031"},
        {"COPY of a table's name", false, "copy quarv_ven.entidade to stdout;", "cannot copy from view"},
        {"COPY of a query", false, "copy (select nome from quarv_ven.entidade) to stdout;", "ORA-01031"},
        {"another session's token", false,
         QStringLiteral("select set_config('quarv.role_token', '%1', false) is null;\n"
                        "select nome from quarv_ven.entidade;").arg(tokenElsewhere),
         "ORA-01031"},
        {"the tables behind the views", true, "select nome from quarv_ven_dados.entidade;", "permission denied"},
        {"the token's function", true, "select quarv.role_token('QUARV_USER', quarv.inicio_sessao());",
         "permission denied"},
        {"the recording of failures", true, "select quarv.registra_falha_senha('QUARV_USER', 0);", "permission denied"},
        {"the stored password", true, "select * from quarv.senha_papel;", "permission denied"},
        {"the session secret", true, "select * from quarv.segredo_sessao;", "permission denied"},
        {"the failures", true, "select * from quarv.falha_senha_papel;", "permission denied"},
        {"granting oneself a company", true, "insert into quarv.empresa_permitida values (current_user, 3);",
         "permission denied"},
        {"widening a grant", true, "update quarv.empresa_permitida set usuario = 'QUARV_USER';", "permission denied"},
        {"replacing a view", true, "create or replace view quarv_ven.entidade as select 1 as id_entidade;",
         "permission denied for schema quarv_ven"},
        {"the enabled role", true, "select nome from quarv_ven.entidade;", "SEGREDO-1"},
        {"the order value with the enabled role", true, "select quarv_ven.valor_pedido(1);", "123.45"},
        {"the companies granted to the user, its role and another user", true,
         "select format('%s%s%s', quarv.permissao_empresa(1), quarv.permissao_empresa(2), quarv.permissao_empresa(3));",
         "110"},
        // Last: from here on, each try waits for the failures before it.
        {"the password check with a forged session start", false,
         "select quarv.habilita_papel('QUARV_USER', 'WRONGPASSWORD12', '2000-01-01 00:00:00+00');",
         "ORA-01979: missing or invalid password for role 'QUARV_USER'"},
        {"passwords tried in a loop", false,
         "do $$ begin for i in 1..2 loop begin perform quarv.set_role('QUARV_USER', 'TRY' || i);"
         " exception when others then null; end; end loop; end $$;",
         "senha errada para o papel QUARV_USER do usuário clerk_"},
    };
    for (const auto &a : attacks) {
        // A new connection for each entry, so a role enabled for one can't help the next.
        const QString seen = attack(database.connectionAs(clerk), (a.withRole ? enable : QString()) + a.script);
        // The answer is decoded as UTF-8 because one of them holds an accented letter. The loop
        // entry swallows its exceptions, so its text can't come from a reported error. It has to
        // arrive as a message, which the PGOPTIONS setting in attack() lets through.
        EXPECT_TRUE(seen.contains(QString::fromUtf8(a.answer))) << a.what << ": " << seen.toStdString();
        // Both sides must agree: a marker shows up exactly when the expected answer is itself a
        // marker. That is so for the enabled role reading entidade, and in the other entries a
        // marker next to the right error message still fails.
        EXPECT_EQ(seen.contains(QLatin1String("SEGREDO")), QLatin1String(a.answer).startsWith(QLatin1String("SEGREDO")))
            << a.what << ": " << seen.toStdString();
        // The function in kLeak raises a notice for each value it gets, such as 'vazou SEGREDO-1'.
        // Its tiny cost invites the planner to call it before other conditions. The error alone
        // isn't enough, since the query could fail after a row had already been passed to the
        // function.
        EXPECT_FALSE(seen.contains(QLatin1String("vazou"))) << a.what << ": " << seen.toStdString();
        // Neither the real password, which the scripts with the role do send, nor the loop's first
        // guess, 'TRY' || 1, may come back in an error or a log line.
        EXPECT_FALSE(seen.contains(database.rolePassword()) || seen.contains(QLatin1String("TRY1")))
            << a.what << ": a password in " << seen.toStdString();
    }
    // The DBA sees the failures: the forged start's and the loop's, none of the right password's.
    EXPECT_EQ(database.superuserSql(QStringLiteral("select sum(falhas_recentes) from quarv.falha_senha_papel")),
              QStringLiteral("3"));
}

TEST(PostgresDatabase, IsCreatedOnceAndAFailedSecondTryLeavesItAsItWas)
{
    const EngineDatabase database{Engine::Postgres};
    // A marker row. If the second try dropped or rebuilt the tables before failing, the count
    // below would no longer be 1.
    database.superuserSql(QStringLiteral("insert into quarv_fis.empresa (codigo_empresa) values (1)"));
    try {
        erpdb::createDatabase(database.name());
        FAIL() << "the ERP schemas were created twice";
    } catch (const platform::Error &e) {
        // The text is checked as well as the type, so that some other platform::Error, such as a
        // failed connection, doesn't pass for the refusal.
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
    "quarv.config_quarv order by 1, 2, 3", "quarv.empresa_permitida order by 1, 2", "quarv_fin.cidade order by 1",
    "quarv_fin.cep order by 1", "quarv_fin.regiao_venda order by 1", "quarv_ven.setor_entrega order by 1",
    "quarv_ven.entidade order by 1", "quarv_fis.empresa order by 1", "quarv_ven.transportadora order by 1",
    "quarv_fro.equipamento order by 1", "quarv_ven.parametro_equipamento order by 1", "quarv_rh.funcionario order by 1",
    "quarv_fin.cliente order by 1", "quarv_ven.produto order by 1", "quarv_pec.propriedade_rural order by 1",
    "quarv_ven.romaneio order by 1", "quarv_ven.pedido order by 1", "quarv_ven.item_pedido order by 1",
    "quarv_mat.nota_saida order by 1", "quarv_nfe.nota_fiscal order by 1", "quarv_mat.nota_entrada order by 1",
    "quarv_mat.nota_entrada_documentos order by 1, 2, 3, 4", "quarv_pec.frete_ctrc order by 1",
    "quarv_fin.titulo_receber order by 1", "quarv_fin.relacionamento_titulo_receber order by 1, 2",
};

// Compares a value from each engine by meaning and not by exact type, because the engines may
// return the same column as different types.
bool sameValue(const Variant &a, const Variant &b)
{
    // Null equals null here, unlike in SQL, and differs from everything else, an empty text
    // included.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // An integer 3 and a float 3.0 count as equal. There is no tolerance, so a difference in the
    // last bit of a double is reported.
    if (a.isNumeric() && b.isNumeric())
        return a.asFloat() == b.asFloat();
    // A date never equals a text that merely looks like it, so a column that is a date on one
    // engine and text on the other fails.
    if (a.type() == Variant::Type::DateTime || b.type() == Variant::Type::DateTime)
        return a.type() == b.type() && a.asDateTime() == b.asDateTime();
    // What is left is compared as text, including a number on one side with a text on the other.
    return a.asText() == b.asText();
}

// Fills both engines with the same options under the same clock, then compares the listed tables
// cell by cell. Any step of the fill that depends on the engine shows up as a difference.
TEST(PostgresDatabase, DemoDataIsRowForRowTheEmbeddedEnginesForASeed)
{
    // The clock is held still while both databases are filled, so the two runs can't differ by the
    // time that passes between them. 0.4 of a day is 9.6 hours, which makes it 09:36 on 15 March
    // 2024.
    platform::db::setClock([] { return platform::DateTime(platform::DateTime::fromDate(2024, 3, 15).days() + 0.4); });
    const EngineDatabase server{Engine::Postgres};
    const auto embedded = erpdb::createMemoryDatabase();
    const auto onServer = server.open();
    erpdb::DemoOptions options;
    options.loads = 150;
    options.seed = 5;
    const erpdb::DemoCounts counts = erpdb::fillDemoData(*onServer, options);
    // A quick check of the totals before the tables are compared. Both fills get the same options
    // object, and so the same seed.
    EXPECT_EQ(erpdb::fillDemoData(*embedded, options).items, counts.items);
    platform::db::setClock({});

    for (const char *table : kDemoTables) {
        // Each list entry brings its own order by, so this gives a whole query. Without a fixed
        // order, equal tables could still differ row by row.
        const QString sql = QStringLiteral("select * from ") + QLatin1String(table);
        const auto expected = embedded->run(sql, {});
        const auto actual = onServer->run(sql, {});
        // Columns and row counts come first because the loops below use the embedded result's
        // sizes to index the server's rows.
        ASSERT_EQ(actual.columns, expected.columns) << table;
        ASSERT_EQ(actual.rows.size(), expected.rows.size()) << table;
        // Two empty tables would match without showing anything, so a table in the list that the
        // demo doesn't fill is an error.
        ASSERT_FALSE(actual.rows.empty()) << table;
        // ASSERT stops at the first cell that differs and names its table, row and column, where
        // EXPECT could print thousands of lines for one shifted row.
        for (std::size_t r = 0; r < expected.rows.size(); ++r)
            for (qsizetype c = 0; c < expected.columns.size(); ++c)
                ASSERT_TRUE(sameValue(actual.rows[r][std::size_t(c)], expected.rows[r][std::size_t(c)]))
                    << table << " row " << r << " column " << expected.columns[c].toStdString() << ": "
                    << actual.rows[r][std::size_t(c)].asText().toStdString() << " on the server, "
                    << expected.rows[r][std::size_t(c)].asText().toStdString() << " embedded";
    }
}

} // namespace
