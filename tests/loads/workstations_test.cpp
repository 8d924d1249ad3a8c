// Many workstations on one PostgreSQL server at once while the ERP keeps writing: sixteen
// processes, each a login user granted quarv_user with a connection of its own
// (tests/loads/workstation.cpp), and a writer (the owner) that
// commits loads with their orders, items, invoices and transport documents in small transactions.
// No workstation may meet an error or a wrong answer, and nothing the writer committed may be lost
// or doubled.
#include "erpdb/erpdb.h"
#include "tests/support/postgres_cluster.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QProcess>
#include <QUrl>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace {

constexpr int kWorkstations = 16;
// Handed to each workstation as an argument and used as the divisor of the printed rates, so both
// must keep the same value.
constexpr int kSeconds = 20;
const QString kRolePassword = QStringLiteral("WORKSTATIONS_9");

// Copies a load with everything hanging from it, every key moved by `offset`; one transaction.
const char kCloneLoad[] = R"SQL(
create function pg_temp.clone_load(source bigint, shift bigint) returns bigint language plpgsql as $f$
declare
  rows bigint := 0;
  n bigint;
begin
  insert into quarv_ven.romaneio
    select (jsonb_populate_record(null::quarv_ven.romaneio, to_jsonb(r) ||
              jsonb_build_object('sequencial_romaneio', r.sequencial_romaneio + shift))).*
      from quarv_ven.romaneio r where r.sequencial_romaneio = source;
  insert into quarv_ven.pedido
    select (jsonb_populate_record(null::quarv_ven.pedido, to_jsonb(p) ||
              jsonb_build_object('sequencial_pedido', p.sequencial_pedido + shift,
                                 'sequencial_romaneio', p.sequencial_romaneio + shift))).*
      from quarv_ven.pedido p where p.sequencial_romaneio = source;
  get diagnostics n = row_count; rows := rows + n;
  insert into quarv_ven.item_pedido
    select (jsonb_populate_record(null::quarv_ven.item_pedido, to_jsonb(i) ||
              jsonb_build_object('sequencial_item_pedido', i.sequencial_item_pedido + shift,
                                 'sequencial_pedido', i.sequencial_pedido + shift))).*
      from quarv_ven.item_pedido i join quarv_ven.pedido p on p.sequencial_pedido = i.sequencial_pedido
     where p.sequencial_romaneio = source;
  get diagnostics n = row_count; rows := rows + n;
  insert into quarv_mat.nota_saida
    select (jsonb_populate_record(null::quarv_mat.nota_saida, to_jsonb(s) ||
              jsonb_build_object('sequencial_nota_saida', s.sequencial_nota_saida + shift,
                                 'sequencial_pedido', s.sequencial_pedido + shift,
                                 'sequencial_romaneio', s.sequencial_romaneio + shift))).*
      from quarv_mat.nota_saida s where s.sequencial_romaneio = source;
  get diagnostics n = row_count; rows := rows + n;
  insert into quarv_mat.nota_entrada
    select (jsonb_populate_record(null::quarv_mat.nota_entrada, to_jsonb(e) ||
              jsonb_build_object('sequencial_nota_entrada', e.sequencial_nota_entrada + shift))).*
      from quarv_mat.nota_entrada e
     where e.sequencial_nota_entrada in (select d.sequencial_nota_entrada
                                           from quarv_mat.nota_entrada_documentos d
                                           join quarv_mat.nota_saida s on s.sequencial_nota_saida = d.nota_saida_relacionada
                                          where s.sequencial_romaneio = source);
  get diagnostics n = row_count; rows := rows + n;
  insert into quarv_mat.nota_entrada_documentos
    select (jsonb_populate_record(null::quarv_mat.nota_entrada_documentos, to_jsonb(d) ||
              jsonb_build_object('sequencial_nota_entrada', d.sequencial_nota_entrada + shift,
                                 'nota_saida_relacionada', d.nota_saida_relacionada + shift))).*
      from quarv_mat.nota_entrada_documentos d
      join quarv_mat.nota_saida s on s.sequencial_nota_saida = d.nota_saida_relacionada
     where s.sequencial_romaneio = source;
  get diagnostics n = row_count; rows := rows + n;
  return rows;
end
$f$)SQL";

// The rows hanging from the copies (keys above the demo's), counted on the server.
const char kCopiedRows[] = R"SQL(
select (select count(*) from quarv_ven.romaneio where sequencial_romaneio >= 1000000),
       (select count(*) from quarv_ven.pedido where sequencial_pedido >= 1000000)
     + (select count(*) from quarv_ven.item_pedido where sequencial_item_pedido >= 1000000)
     + (select count(*) from quarv_mat.nota_saida where sequencial_nota_saida >= 1000000)
     + (select count(*) from quarv_mat.nota_entrada where sequencial_nota_entrada >= 1000000)
     + (select count(*) from quarv_mat.nota_entrada_documentos where sequencial_nota_entrada >= 1000000)
)SQL";

// Runs a statement and folds its outcome into one string: the first row's first column, then a
// blank and the second column if there is one; an empty string for a statement without a result
// set; or text starting with "error: ". Callers recognise a failure by that prefix.
std::string command(PGconn *server, const std::string &sql)
{
    PGresult *result = PQexec(server, sql.c_str());
    std::string value;
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
        value = std::string(PQgetvalue(result, 0, 0)) + (PQnfields(result) > 1 ? std::string(" ") + PQgetvalue(result, 0, 1) : "");
    else if (PQresultStatus(result) != PGRES_COMMAND_OK)
        value = "error: " + std::string(PQerrorMessage(server));
    PQclear(result);
    return value;
}

// Filled by the writer's thread without a lock; the test reads it only after joining that thread.
struct WriterTotals {
    std::int64_t loads = 0;
    std::int64_t rows = 0;  // hanging from the loads
    std::string fault;
};

// The ERP writing while the workstations read: copies of the demo's loads, one per transaction.
void write(const QString &uri, const std::atomic<bool> &stop, WriterTotals &totals)
{
    // The connection belongs to this thread alone, as libpq does not let two threads use one at
    // once. The cloning function sits in pg_temp, which is per session, so it has to be created
    // and called here.
    PGconn *server = PQconnectdb(uri.toUtf8().constData());
    if (command(server, kCloneLoad).rfind("error", 0) == 0)
        totals.fault = PQerrorMessage(server);
    // Read once, before the first copy is committed, so the list holds just the original loads and
    // a copy is never the source of another.
    const std::vector<std::string> sources = [&] {
        std::vector<std::string> ids;
        PGresult *result = PQexec(server, "select sequencial_romaneio from quarv_ven.romaneio order by 1");
        for (int row = 0; row < PQntuples(result); ++row)
            ids.emplace_back(PQgetvalue(result, row, 0));
        PQclear(result);
        return ids;
    }();
    // The flag is looked at between transactions, so a copy under way is finished and counted. The
    // check for an empty list also keeps the modulo below from dividing by zero.
    while (!stop && totals.fault.empty() && !sources.empty()) {
        const std::string &source = sources[std::size_t(totals.loads) % sources.size()];
        // Each copy gets a key range of its own as long as the original keys stay below 1000000:
        // the first copy would move key 7 to 1000007, the second to 2000007. Copies thus start at
        // or above the limit kCopiedRows counts from, and a source used again after a full round
        // does not collide.
        const std::string shift = std::to_string((totals.loads + 1) * 1000000);
        // With no transaction block open, the server commits this select by itself: the rows of
        // the load become visible together, or not at all after an error.
        const std::string rows = command(server, "select pg_temp.clone_load(" + source + ", " + shift + ")");
        if (rows.rfind("error", 0) == 0) {
            totals.fault = rows;
            break;
        }
        // Counted only once the server has answered without error, so the totals hold committed
        // copies alone.
        ++totals.loads;
        totals.rows += std::stoll(rows);
    }
    PQfinish(server);
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

TEST(ManyWorkstations, SixteenWorkstationsAndTheErpWritingOnOneServer)
{
    auto &cluster = testing_support::postgresCluster();
    const QString uri = cluster.createDatabase();
    erpdb::DemoOptions options;
    options.loads = 1200;
    erpdb::createDemoDatabase(uri, options, kRolePassword);

    const QString database = QUrl(uri).path().mid(1);
    QStringList users;
    for (int index = 0; index < kWorkstations; ++index) {
        users << QStringLiteral("estacao_%1").arg(index + 1);
        // Roles belong to the whole server, not to one database, so they may already exist on this
        // cluster; create role has no "if not exists", hence the check. One arg() fills all three
        // places of %1.
        cluster.psql(database, QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1')"
                                              " then create role %1 login; end if; end $$; grant quarv_user to %1")
                                   .arg(users.last()));
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CARGAS_ROLE_PASSWORD"), kRolePassword);
    // Held by pointer because a QProcess cannot be copied or moved. If an assertion leaves the
    // test early, destroying them kills the workstations still running.
    std::vector<std::unique_ptr<QProcess>> workstations;
    for (int index = 0; index < kWorkstations; ++index) {
        auto &process = workstations.emplace_back(std::make_unique<QProcess>());
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(CARGAS_WORKSTATION),
                       {cluster.uri(database, users[index]), QString::number(index), QString::number(kSeconds)});
        ASSERT_TRUE(process->waitForStarted());
    }
    std::atomic<bool> stop{false};
    WriterTotals written;
    // Started after the last ASSERT: returning with the thread still joinable would end the whole
    // program, so only EXPECT is used from here to the join. The flag and totals go in through
    // reference wrappers, since std::thread copies its arguments.
    std::thread writer(write, uri, std::cref(stop), std::ref(written));

    std::map<QString, std::vector<double>> latencies;
    for (int index = 0; index < kWorkstations; ++index) {
        QProcess &process = *workstations[std::size_t(index)];
        // Waits up to 60 s for each: the 20 s of work and 40 s to spare. The processes run side by
        // side, so the waits overlap with the work of the later ones.
        process.waitForFinished((kSeconds + 40) * 1000);
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_EQ(process.exitCode(), 0) << "workstation " << index << ": "
                                         << output.section(QLatin1Char('\n'), -2).toStdString()
                                         << process.readAllStandardError().toStdString();
        // A line of two words is a measurement: "inquiry 12.5" adds 12.5 to the times of inquiry.
        // Lines of another shape are passed over.
        for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() == 2 && !line.startsWith(QLatin1String("fault")))
                latencies[parts[0]].push_back(parts[1].toDouble());
        }
    }
    // Set only after the loop over the workstations, so the ERP keeps writing while they work; the
    // join must come before the totals are read.
    stop = true;
    writer.join();
    EXPECT_EQ(written.fault, "");
    EXPECT_GT(written.loads, 0);

    PGconn *server = PQconnectdb(uri.toUtf8().constData());
    // Two columns come back as one string: 3 loads with 40 rows hanging from them must read "3
    // 40". A lost row lowers a count, a doubled one raises it.
    EXPECT_EQ(command(server, kCopiedRows), std::to_string(written.loads) + " " + std::to_string(written.rows));
    PQfinish(server);

    // operator[] adds an empty list when no inquiry was reported, so the next line fails the test
    // instead of a lookup throwing.
    const auto &inquiries = latencies[QStringLiteral("inquiry")];
    EXPECT_FALSE(inquiries.empty());
    std::printf("%d workstations for %d s, the ERP writing %lld loads (%lld rows hanging from them)\n", kWorkstations,
                kSeconds, static_cast<long long>(written.loads), static_cast<long long>(written.rows));
    for (const auto &[action, times] : latencies)
        std::printf("  %-18s %6zu  %6.1f/s  p50 %8.1f ms  p99 %8.1f ms\n", qPrintable(action), times.size(),
                    double(times.size()) / kSeconds, percentile(times, 0.5), percentile(times, 0.99));
}

} // namespace
