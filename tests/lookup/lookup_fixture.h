#pragma once
// A fresh in-memory database named Data_Base per test, with a small people table, and the lookup
// singletons created as the module's start-up creates them (owned by a hidden window). Plus the
// user's hands: helpers that drive the dialogs with real key and mouse events.
#include "lookup/lookup_dialogs.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "tests/lookup/qstring_printer.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class QAbstractButton;
class QComboBox;
class QHeaderView;
class QLineEdit;
class QTableView;

namespace lookup_testing {

// PESSOA (CODIGO, NOME, CIDADE, ATIVO): codes 1, 2, 3, 4, 9, 10, 11, 12.
inline const QString Pessoas = QStringLiteral("select codigo, nome, cidade, ativo from pessoa");

class LookupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::db::ResultSet run(const QString &sql, const platform::db::Bindings &bindings = {});
    // Codes (first column) of the query's rows, in its order.
    static QList<qint64> codes(platform::db::Query &query, int column = 0);
    static QStringList texts(platform::db::Query &query, int column);

    std::unique_ptr<platform::db::Connection> connection;
    cargas_db_handle handle{};
    platform::db::Database database{QStringLiteral("Data_Base")};
    std::unique_ptr<QWidget> owner;
};

// Makes the modal window the active one, so keys reach its focused control and shortcuts.
void activate(QWidget *window);
// Picks an entry of a pick-only list with the arrow keys.
void choose(QComboBox *combo, const QString &entry);
// Clicks into the box, selects its text and types `text` over it (Latin-1 characters).
void typeInto(QLineEdit *box, const QString &text);
// Clicks a button (a radio button on its indicator).
void click(QAbstractButton *button);
// Clicks the title of a grid column.
void clickTitle(QHeaderView *header, int column);
// Double-clicks a cell.
void doubleClickCell(QTableView *table, int row, int column);
// Presses a key on a widget (meant to be the focused one: shortcuts follow the focus).
void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = {});
QWidget *focused();

} // namespace lookup_testing
