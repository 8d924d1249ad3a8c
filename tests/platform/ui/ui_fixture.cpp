/*
 * Builds the data the UI tests share and records model tester failures from Qt's log. SetUp
 * creates and fills the table, then ties the source to a query that stays closed until openLoads
 * gives it its SQL. The recorder diverts Qt's process-wide message handler into file-level state,
 * so only one may live at a time.
 */
#include "tests/platform/ui/ui_fixture.h"

#include "platform/sqlite/script.h"

#include <QtGlobal>

namespace ui_testing {

void LoadsFixture::SetUp()
{
    database.setParams({QStringLiteral("SERVER NAME=:memory:")});
    // The rows cover nulls (row 3), a repeated date (rows 2 and 5), a negative percentage and
    // plates in mixed case.
    platform::sqlite::runScript(database.connection(), QStringLiteral(R"(
        create table quarv_ven.carga (seq number(10), empresa number(4), valor number(15,2), total number(15,2),
                                      data date, placa varchar2(8), perc number(9,2), sel number(1));
        insert into quarv_ven.carga values (1, 1, 1500.5, 10, date '2024-05-02', 'KLM3344', 12.5, 0);
        insert into quarv_ven.carga values (2, 1, 250, 20, date '2024-05-01', 'abc1234', -3, 0);
        insert into quarv_ven.carga values (3, null, null, 30, null, null, null, 0);
        insert into quarv_ven.carga values (4, 2, 1000000, 40, date '2024-05-03', 'Bcd2222', 0, 0);
        insert into quarv_ven.carga values (5, 2, 0.25, 50, date '2024-05-01', 'ZZZ0001', 100, 0);
    )"));
    source.setDataSet(&query);
}

void LoadsFixture::openLoads()
{
    query.setSql(QStringList{QStringLiteral("select c.seq, c.empresa, c.valor, c.total, c.data, c.placa, c.perc, c.sel"),
                             QStringLiteral("from quarv_ven.carga c"), QStringLiteral("order by c.seq")});
    query.open();
}

namespace {

QStringList collected;
QtMessageHandler previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Lines without FAIL go on to the earlier handler, so ordinary logging continues.
    if (message.contains(QLatin1String("FAIL")))
        collected << message;
    else if (previous)
        previous(type, context, message);
}

} // namespace

ModelTesterFailures::ModelTesterFailures()
{
    // The list is shared between recorders, so failures from an earlier one must go first.
    collected.clear();
    previous = qInstallMessageHandler(collect);
}

ModelTesterFailures::~ModelTesterFailures() { qInstallMessageHandler(previous); }

const QStringList &ModelTesterFailures::failures() const { return collected; }

} // namespace ui_testing
