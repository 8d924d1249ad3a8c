/*
 * Holds the inquiry's time and plan against fixed goals. Two statements give the yardsticks, the
 * floor and the reads; callers time them and pass the figures to printPeriodGoals, which turns
 * them into ratios and a verdict. cachedServerPlan repeats a statement until the server has
 * settled on a plan, and printPlanShapes compares two such plans. The printing functions also
 * return their verdict, so a caller can act on it.
 */
#include "bench/load_floors.h"

#include "bench/demo_databases.h"
#include "platform/core/errors.h"
#include "platform/postgres/dialect_adapter.h"
#include "platform/postgres/pg_values.h"

#include <QRegularExpression>
#include <libpq-fe.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace bench {
namespace {

// The goals are upper limits, the limit itself included. With a floor of 0.2 s, the 36-month
// inquiry may take 1.0 s on SQLite and 1.2 s on PostgreSQL.
constexpr double kSqliteTimesFloor = 5;
constexpr double kServerTimesFloor = 6;
// The limit for PostgreSQL's inquiry time divided by SQLite's: 2.0 s on SQLite allows 3.0 s on the
// server.
constexpr double kServerTimesSqlite = 1.5;
// PostgreSQL plans the first five executions for their values; the sixth is the first that may use
// the generic plan, so fewer runs would show a custom plan whatever the server prefers later.
constexpr int kRunsBeforeTheCacheChooses = 6;
// The name is also written out in the pg_prepared_statements query and in both deallocate
// commands; change them together.
const char kShapeStatement[] = "cargas_bench_shape";

// Gives 0 instead of dividing when either time is zero, as for a period the server has no figures
// for.
double ratio(double a, double b) { return a > 0 && b > 0 ? a / b : 0; }

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Takes ownership before looking at the status, so the result is freed on the throwing path too. A
// caller that ignores the return value frees the result at the end of that statement.
Result checked(PGconn *server, PGresult *result)
{
    Result owned(result, &PQclear);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw platform::Error(QStringLiteral("plan cache: ") + QString::fromUtf8(PQerrorMessage(server)).trimmed());
    return owned;
}

// The plan's nodes without their conditions: a custom plan shows the values it was made for.
QStringList shape(const QStringList &plan)
{
    // Drops lines made of a label, a colon and a space, such as "Index Cond: (codigo_empresa =
    // 1)", where a generic plan would show $1 instead of the value. "->  Index Scan using ..."
    // stays, as its arrow does not match. Indentation is kept, so nodes at different depths count
    // as different.
    static const QRegularExpression condition(QStringLiteral("^\\s*[A-Za-z ]+: "));
    QStringList nodes;
    for (const QString &line : plan)
        if (!condition.match(line).hasMatch())
            nodes << line;
    return nodes;
}

} // namespace

// The text is built on the first call and lives until the program ends, so the reference stays
// valid. The left join keeps orders that have no invoice, and trunc makes both end dates count as
// whole days.
const QString &floorStatement()
{
    static const QString text = QStringLiteral(
        "select count(*) from quarv_ven.romaneio r"
        " join quarv_ven.pedido p on p.sequencial_romaneio = r.sequencial_romaneio"
        " join quarv_ven.item_pedido i on i.sequencial_pedido = p.sequencial_pedido"
        " left join quarv_mat.nota_saida ns on ns.sequencial_pedido = p.sequencial_pedido"
        " where r.codigo_empresa = :codigo_empresa and trunc(r.data) between :data_inicial and :data_final");
    return text;
}

// Each of the three parts gives one row per load that has matching rows, and "union all" keeps
// them apart, so a load can count up to three times. In the second part an order is worth 0 when
// situacao is 'C', else the invoice's total if above 0, else what valor_pedido gives; an order
// without an invoice falls through to valor_pedido.
const QString &readsStatement()
{
    static const QString text = QStringLiteral(R"SQL(select count(*)
  from (select p.sequencial_romaneio, sum(i.quantidade * pr.peso_liquido) valor
          from quarv_ven.romaneio r
          join quarv_ven.pedido p on p.sequencial_romaneio = r.sequencial_romaneio
          join quarv_ven.item_pedido i on i.sequencial_pedido = p.sequencial_pedido
          join quarv_ven.produto pr on pr.sequencial_produto = i.sequencial_produto
         where r.codigo_empresa = :codigo_empresa and trunc(r.data) between :data_inicial and :data_final
         group by p.sequencial_romaneio
        union all
        select p.sequencial_romaneio,
               sum(case
                     when nvl(ns.situacao, 'A') = 'C' then 0
                     when nvl(ns.valor_total, 0) > 0 then ns.valor_total
                     else quarv_ven.valor_pedido(p.sequencial_pedido)
                   end)
          from quarv_ven.romaneio r
          join quarv_ven.pedido p on p.sequencial_romaneio = r.sequencial_romaneio
          join quarv_fin.cliente c on c.codigo_cliente = p.codigo_cliente
          left join quarv_mat.nota_saida ns on ns.sequencial_pedido = p.sequencial_pedido
         where r.codigo_empresa = :codigo_empresa and trunc(r.data) between :data_inicial and :data_final
         group by p.sequencial_romaneio
        union all
        select ns.sequencial_romaneio, sum(ne.valor_total)
          from quarv_ven.romaneio r
          join quarv_mat.nota_saida ns on ns.sequencial_romaneio = r.sequencial_romaneio
          join quarv_mat.nota_entrada_documentos nd on nd.nota_saida_relacionada = ns.sequencial_nota_saida
          join quarv_mat.nota_entrada ne on ne.sequencial_nota_entrada = nd.sequencial_nota_entrada
         where r.codigo_empresa = :codigo_empresa and trunc(r.data) between :data_inicial and :data_final
         group by ns.sequencial_romaneio) x)SQL");
    return text;
}

// SQLite's periods lead: each gets a line, with zeros where the server has no figures, and periods
// found only on the server are not printed. For example, 36 months at 2.0 s on SQLite and 2.7 s on
// the server, both with a floor of 0.5 s, give 4.00, 5.40 and 1.35, which meets the three goals.
bool printPeriodGoals(const PeriodsByMonths &sqlite, const PeriodsByMonths &server)
{
    std::printf("%-6s %7s | %9s %8s %8s %7s %5s | %9s %8s %8s %7s %5s | %-22s\n", "months", "rows", "SQLite s", "floor s",
                "reads s", "x floor", "goal", "server s", "floor s", "reads s", "x floor", "goal",
                "server/SQLite: all, floor, reads");
    bool met = true;
    for (const auto &[months, embedded] : sqlite) {
        const auto found = server.find(months);
        const PeriodFigures remote = found == server.end() ? PeriodFigures{} : found->second;
        const double embeddedTimes = ratio(embedded.seconds, embedded.floorSeconds);
        const double remoteTimes = ratio(remote.seconds, remote.floorSeconds);
        const double serverTimes = ratio(remote.seconds, embedded.seconds);
        std::printf("%-6d %7d | %9.3f %8.3f %8.3f %7.2f %5.0f | %9.3f %8.3f %8.3f %7.2f %5.0f | %6.2f %6.2f %6.2f\n", months,
                    embedded.rows, embedded.seconds, embedded.floorSeconds, embedded.readsSeconds, embeddedTimes,
                    kSqliteTimesFloor, remote.seconds, remote.floorSeconds, remote.readsSeconds, remoteTimes,
                    kServerTimesFloor, serverTimes, ratio(remote.floorSeconds, embedded.floorSeconds),
                    ratio(remote.readsSeconds, embedded.readsSeconds));
        // Periods other than 1 and 36 months are printed for comparison and do not affect the
        // verdict. Each test is joined to the earlier ones, so a miss is never undone by a later
        // period.
        if (months == 1 || months == 36)
            met = met && serverTimes <= kServerTimesSqlite;
        if (months == 36)
            met = met && embeddedTimes <= kSqliteTimesFloor && remoteTimes <= kServerTimesFloor;
    }
    std::printf("goals: 36 months within %.0f x its floor on SQLite and %.0f x on PostgreSQL; PostgreSQL / SQLite at "
                "most %.1f for 1 and 36 months: %s\n\n",
                kSqliteTimesFloor, kServerTimesFloor, kServerTimesSqlite, met ? "met" : "NOT MET");
    return met;
}

// Needs a PostgreSQL connection and really runs the statement, so it costs several inquiries.
// Everything happens in this one session, because prepared statements and their plans belong to
// it. The statement is removed at the end, which lets the same connection be used for another
// call.
CachedPlan cachedServerPlan(platform::db::Connection &connection, const QString &sql, const platform::db::Bindings &bindings)
{
    const auto translation = platform::postgres::translate(sql);
    const platform::postgres::Statement &statement = translation->statements.at(0);
    const platform::postgres::ParameterValues parameters(serverParameterValues(statement.parameters, bindings));
    auto *server = static_cast<PGconn *>(connection.handle().native);
    // EXPLAIN EXECUTE takes its arguments as literals, each coerced to the prepared parameter's type.
    QStringList arguments;
    for (int i = 0; i < parameters.count(); ++i) {
        // A null pointer stands for SQL null and must become the bare word; quoted, it would be
        // the text 'null'.
        const char *text = parameters.texts()[i];
        if (!text) {
            arguments << QStringLiteral("null");
            continue;
        }
        // The result comes with its quotes, d'agua becoming 'd''agua', in memory that libpq
        // allocated and PQfreemem must release.
        char *literal = PQescapeLiteral(server, text, std::strlen(text));
        arguments << QString::fromUtf8(literal);
        PQfreemem(literal);
    }
    checked(server, PQprepare(server, kShapeStatement, statement.text.toUtf8().constData(), parameters.count(),
                              parameters.types()));
    CachedPlan plan;
    try {
        for (int run = 0; run < kRunsBeforeTheCacheChooses; ++run)
            checked(server, PQexecPrepared(server, kShapeStatement, parameters.count(), parameters.texts(), nullptr,
                                           nullptr, 0));
        // Costs are left out because the estimates change with the size of the database and would
        // make equal plans look different.
        const QByteArray explain = QStringLiteral("explain (costs off) execute %1(%2)")
                                       .arg(QLatin1String(kShapeStatement), arguments.join(QLatin1String(", ")))
                                       .toUtf8();
        const Result lines = checked(server, PQexec(server, explain.constData()));
        for (int row = 0; row < PQntuples(lines.get()); ++row)
            plan.lines << QString::fromUtf8(PQgetvalue(lines.get(), row, 0));
        // generic_plans counts how often the server used the generic plan for this statement;
        // libpq returns the boolean as the text t or f.
        const Result kind = checked(server, PQexec(server, "select generic_plans > 0 from pg_prepared_statements"
                                                           " where name = 'cargas_bench_shape'"));
        plan.generic = PQntuples(kind.get()) == 1 && PQgetvalue(kind.get(), 0, 0)[0] == 't';
    } catch (...) {
        // The result is not checked here, so that the first error is the one passed on, even if
        // this command fails too.
        PQclear(PQexec(server, "deallocate cargas_bench_shape"));
        throw;
    }
    checked(server, PQexec(server, "deallocate cargas_bench_shape"));
    return plan;
}

// The labels are fixed, so the arguments must come from the databases of 10,000 and 1,000,000
// loads, in that order. Conditions are ignored in the comparison but still printed, and the small
// plan is shown only when the shapes differ.
bool printPlanShapes(const char *statement, const CachedPlan &small, const CachedPlan &large)
{
    const bool same = shape(small.lines) == shape(large.lines);
    std::printf("%s on the server, plan kept after %d runs: %s on 10,000 loads, %s on 1,000,000 loads; %s\n", statement,
                kRunsBeforeTheCacheChooses, small.generic ? "generic" : "custom", large.generic ? "generic" : "custom",
                same ? "one plan shape" : "the plans DIFFER");
    for (const QString &line : large.lines)
        std::printf("  %s\n", qPrintable(line));
    if (!same) {
        std::printf("on 10,000 loads:\n");
        for (const QString &line : small.lines)
            std::printf("  %s\n", qPrintable(line));
    }
    std::printf("\n");
    return same;
}

} // namespace bench
