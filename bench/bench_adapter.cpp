// The dialect adapters' cost on a repeated statement: with the rewrite cache a statement that ran
// before costs one hash look-up on top of the engine; without it every run rewrites the text.
// The PostgreSQL adapter's rewrite is measured alone (no server here).
#include "platform/db/engine.h"
#include "platform/postgres/dialect_adapter.h"
#include "platform/sqlite/dialect_adapter.h"
#include "platform/sqlite/script.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// A statement shaped like the module's inquiries: sub-queries, outer joins, DECODE/NVL filters,
// date masks, arithmetic, concatenation and ordering.
const QString kStatement = QStringLiteral(R"(
select r.sequencial_romaneio, to_char(r.data, 'DD/MM/RRRR') data, r.codigo_empresa,
       nvl(t.razao_social, '<Sem transportadora>') || ' - ' || r.sequencial_transportadora transportadora,
       decode(nvl(c.peso_bruto, 0), 0, 0, round(r.valor_frete / c.peso_bruto, 4)) custo_frete,
       round(c.peso_bruto / decode(c.capacidade, 0, null, c.capacidade), 4) * 100 percentual_ocupacao,
       trunc(r.data) - trunc(:data_inicial) dias, substr(upper(r.observacao), 1, 30) observacao
  from quarv_ven.romaneio r
  left join quarv_ven.transportadora t on t.sequencial_transportadora = r.sequencial_transportadora
  left join (select i.sequencial_romaneio, sum(i.peso_bruto) peso_bruto, sum(i.capacidade) capacidade
               from quarv_ven.romaneio_item i
              group by i.sequencial_romaneio) c on c.sequencial_romaneio = r.sequencial_romaneio
 where r.codigo_empresa = :empresa
   and trunc(r.data) between :data_inicial and :data_final
   and r.sequencial_transportadora = decode(nvl(:sequencial_transportadora, 0), 0, r.sequencial_transportadora,
                                            :sequencial_transportadora)
 order by r.data, r.sequencial_romaneio
)");

// Both loads fall inside the bound month, so the statement returns two rows. Load 1 gives 350.5 /
// 1200.5, rounded to 0.292, as custo_frete and 1200.5 / 5000, or 24.01, as percentual_ocupacao;
// load 2 gives 0.15 and 16, and its null observacao goes through upper and substr.
const char *const kSchema = R"(
create table quarv_ven.romaneio (sequencial_romaneio number(10), data date, codigo_empresa number(5),
  sequencial_transportadora number(10), valor_frete number(15,2), observacao varchar2(200));
create table quarv_ven.transportadora (sequencial_transportadora number(10), razao_social varchar2(60));
create table quarv_ven.romaneio_item (sequencial_romaneio number(10), peso_bruto number(15,3), capacidade number(15,3));
insert into quarv_ven.transportadora values (1, 'Transportes Exemplo');
insert into quarv_ven.romaneio values (1, date '2024-02-05', 1, 1, 350.5, 'entrega normal');
insert into quarv_ven.romaneio values (2, date '2024-02-05', 1, 1, 120, null);
insert into quarv_ven.romaneio_item values (1, 1200.5, 5000);
insert into quarv_ven.romaneio_item values (2, 800, 5000);
)";

// The carrier is bound as null: nvl turns it into 0, decode then returns the row's own
// sequencial_transportadora, and the comparison holds for every row that has a carrier. One value
// per name is enough, although :data_inicial and :sequencial_transportadora occur twice in the
// text.
platform::db::Bindings bindings()
{
    return {{"empresa", platform::Variant(1)},
            {"data_inicial", platform::Variant(platform::DateTime::fromDate(2024, 2, 1))},
            {"data_final", platform::Variant(platform::DateTime::fromDate(2024, 2, 29))},
            {"sequencial_transportadora", platform::Variant()}};
}

// Each call opens a new in-memory database that vanishes with the returned connection, so the
// caller must keep it for as long as it uses the native handle or a statement prepared on it.
std::unique_ptr<platform::db::Connection> database()
{
    auto db = platform::db::openConnection(QStringLiteral(":memory:"));
    platform::sqlite::runScript(*db, QString::fromUtf8(kSchema));
    return db;
}

void BM_Rewrite_Uncached(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::sqlite::translateUncached(kStatement));
}
BENCHMARK(BM_Rewrite_Uncached);

void BM_Rewrite_Cached(benchmark::State &state)
{
    // Switched on explicitly because the setting outlives a single benchmark. At most the first
    // pass has to rewrite the text; the later ones find it in the cache.
    platform::sqlite::setTranslationCacheEnabled(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::sqlite::translate(kStatement));
}
BENCHMARK(BM_Rewrite_Cached);

void BM_RewritePostgres_Uncached(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::postgres::translateUncached(kStatement));
}
BENCHMARK(BM_RewritePostgres_Uncached);

void BM_RewritePostgres_Cached(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::postgres::translate(kStatement));
}
BENCHMARK(BM_RewritePostgres_Cached);

// The same statement, already rewritten, prepared once and stepped on SQLite directly: the floor.
void BM_Run_SqliteOnly(benchmark::State &state)
{
    auto db = database();
    sqlite3 *native = static_cast<sqlite3 *>(db->handle().native);
    // Rewritten before the loop, so no rewriting enters the timing. The text is a single select,
    // hence the first statement of the result.
    const QByteArray sql = platform::sqlite::translateUncached(kStatement).statements.value(0).toUtf8();
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(native, sql.constData(), -1, &statement, nullptr);
    // Kept outside the loop because SQLITE_STATIC makes SQLite store only the pointer: both
    // buffers must stay alive and unchanged while the statement is stepped.
    const QByteArray from = platform::DateTime::fromDate(2024, 2, 1).toIso().toLatin1();
    const QByteArray to = platform::DateTime::fromDate(2024, 2, 29).toIso().toLatin1();
    for (auto _ : state) {
        // sqlite3_bind_parameter_index matches the name exactly, colon and case included, so the
        // names are in capitals here, unlike the lower-case keys of bindings(). Look-ups and
        // bindings are repeated, and timed, on each pass.
        sqlite3_bind_int(statement, sqlite3_bind_parameter_index(statement, ":EMPRESA"), 1);
        sqlite3_bind_text(statement, sqlite3_bind_parameter_index(statement, ":DATA_INICIAL"), from.constData(), -1,
                          SQLITE_STATIC);
        sqlite3_bind_text(statement, sqlite3_bind_parameter_index(statement, ":DATA_FINAL"), to.constData(), -1,
                          SQLITE_STATIC);
        sqlite3_bind_null(statement, sqlite3_bind_parameter_index(statement, ":SEQUENCIAL_TRANSPORTADORA"));
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                benchmark::DoNotOptimize(sqlite3_column_value(statement, c));
            ++rows;
        }
        // A statement that has been stepped refuses new bindings until it is reset, so this must
        // come before the next pass binds again.
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(statement);
}
BENCHMARK(BM_Run_SqliteOnly);

// Opening and filling the database stay outside the loop. Against BM_Run_SqliteOnly the cached run
// shows what the layer adds; the uncached run puts the rewriting on top of that.
void runThroughTheLayer(benchmark::State &state, bool cache)
{
    auto db = database();
    platform::sqlite::setTranslationCacheEnabled(cache);
    const platform::db::Bindings values = bindings();
    for (auto _ : state)
        benchmark::DoNotOptimize(db->run(kStatement, values));
    // Back on for whatever runs next, as the setting is not tied to this connection.
    platform::sqlite::setTranslationCacheEnabled(true);
}

void BM_Run_Cached(benchmark::State &state) { runThroughTheLayer(state, true); }
BENCHMARK(BM_Run_Cached);

void BM_Run_Uncached(benchmark::State &state) { runThroughTheLayer(state, false); }
BENCHMARK(BM_Run_Uncached);

} // namespace

BENCHMARK_MAIN();
