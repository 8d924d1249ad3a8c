#pragma once
// Freight bills in a fresh in-memory ERP database, reached through Data_Base, and a small freight-
// bill window of the tests' own over them.
#include "cargas/fretes_ctrc.h"
#include "platform/db/database.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace freight_print_test {

// Writes the fixture's bills and everything they refer to into an empty ERP database.
void fillBills(platform::db::Connection &connection);

// A fresh ERP database in memory, logged in for company 1 and attached to Data_Base, holding the
// bills of the fixture (numbers 4711 to 4716, company 1, March 2024; a bill of company 2).
class BillDatabase {
public:
    BillDatabase();
    ~BillDatabase();
    platform::db::Connection &connection() { return *connection_; }
    // Runs one statement on the fixture's connection.
    void run(const QString &sql, const platform::db::Bindings &bindings = {});

private:
    std::unique_ptr<platform::db::Connection> connection_;
    cargas_db_handle handle_{};
    platform::db::Database database_{QStringLiteral("Data_Base")};
};

// The tests' freight-bill window: the host's statements, every status, the whole of March 2024,
// and a selection given by bill numbers in any order (kept in list order, as a grid keeps it).
// Notes each reload and can be told to fail.
class TestBillWindow final : public TF_Fretes_CTRC {
public:
    // `grid`: a selection of the caller's (a real grid) instead of select().
    explicit TestBillWindow(platform::db::RowSelection *grid = nullptr);

    // Selects the listed bills with these numbers, in list order whatever the order given.
    void select(const std::vector<int> &numbers);

    void ReloadBillList() override;
    QString FlattenLineBreaks(const QString &text) override;

    int reloads = 0;
    std::function<void()> onReload;        // runs inside the reload (may throw)
    QStringList *log = nullptr;            // "reload" is appended when set

private:
    struct Selection final : platform::db::RowSelection {
        std::vector<platform::db::Query::Bookmark> rows;
        std::vector<platform::db::Query::Bookmark> selectedRows() const override { return rows; }
    } selection_;
};

// The document's item listing compared with tests/freight_print/reference/<name>.txt. With
// CARGAS_WRITE_REFERENCES=1 the reference is (re)written instead; a missing one fails the test
// and names the command that writes it.
void expectMatchesReference(const QString &listing, const QString &name);

} // namespace freight_print_test
