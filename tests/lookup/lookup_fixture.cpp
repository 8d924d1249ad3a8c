/*
 * Sets up the database and dialogs behind a lookup test and turns user gestures into Qt events.
 * SetUp goes from connection to table, rows, owner window and dialogs; TearDown takes the dialogs
 * down before their owner and closes the database last. Tests read results back as plain lists and
 * drive the dialogs through free functions. Some of those check their effect with ASSERT, which
 * leaves only the helper, not the calling test.
 */
#include "tests/lookup/lookup_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace lookup_testing {

void LookupFixture::SetUp()
{
    connection = platform::db::openConnection(QStringLiteral(":memory:"));
    handle = connection->handle();
    database.attachHandle(&handle);
    run(QStringLiteral("create table pessoa (codigo number(6), nome varchar2(60), cidade varchar2(40), ativo number(1))"));
    // Codes 9, 10 and 11 tell numeric from text order, since as text 10 comes before 9. The names
    // bring accents, apostrophes and a lower-case start; codes 3 and 10 have ativo 0.
    const struct {
        int codigo;
        const char *nome;
        const char *cidade;
        int ativo;
    } rows[] = {
        {1, "João Silva", "Chapecó", 1},        {2, "Maria Souza", "Concórdia", 1},
        {3, "José D'Ávila", "Chapecó", 0},      {4, "Ana Lima", "Xanxerê", 1},
        {9, "Pedro Alves", "Chapecó", 1},       {10, "Paula Reis", "Seara", 0},
        {11, "joana prado", "Seara", 1},        {12, "O'Brien Transportes", "Xaxim", 1},
    };
    for (const auto &r : rows)
        run(QStringLiteral("insert into pessoa (codigo, nome, cidade, ativo) values (:c, :n, :ci, :a)"),
            {{QStringLiteral("c"), r.codigo},
             {QStringLiteral("n"), QString::fromUtf8(r.nome)},
             {QStringLiteral("ci"), QString::fromUtf8(r.cidade)},
             {QStringLiteral("a"), r.ativo}});
    owner = std::make_unique<QWidget>(nullptr, Qt::Window);
    owner->setAttribute(Qt::WA_DontShowOnScreen);
    lookup::CreateLookupDialogs(owner.get());
}

void LookupFixture::TearDown()
{
    lookup::DestroyLookupDialogs();
    owner.reset();
    database.close();
}

platform::db::ResultSet LookupFixture::run(const QString &sql, const platform::db::Bindings &bindings)
{
    return connection->run(sql, bindings);
}

QList<qint64> LookupFixture::codes(platform::db::Query &query, int column)
{
    QList<qint64> out;
    for (int row = 0; row < query.recordCount(); ++row)
        out << query.valueAt(row, column).asInteger();
    return out;
}

QStringList LookupFixture::texts(platform::db::Query &query, int column)
{
    QStringList out;
    for (int row = 0; row < query.recordCount(); ++row)
        out << query.valueAt(row, column).asText();
    return out;
}

void activate(QWidget *window)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void choose(QComboBox *combo, const QString &entry)
{
    const int target = combo->findText(entry);
    ASSERT_GE(target, 0) << entry.toStdString();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    // One Down per entry from the top: index 3 takes three presses. The guard caps the presses at
    // the number of entries, so a list that ignores the keys ends in the failed ASSERT, not in an
    // endless loop.
    for (int guard = 0; combo->currentIndex() != target && guard < combo->count(); ++guard)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), entry);
}

void typeInto(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar ch : text) {
        // QTest's character clicks know ASCII only; other letters go as their own key with text.
        if (ch.unicode() < 128)
            QTest::keyClick(box, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
    }
    // Fails when the box refuses or changes a character, for instance through a maximum length.
    ASSERT_EQ(box->text(), text);
}

void click(QAbstractButton *button)
{
    // A radio button takes clicks on its indicator and label, and the centre of a wide one may lie
    // outside both, so the click goes near the left edge.
    if (qobject_cast<QRadioButton *>(button))
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

void clickTitle(QHeaderView *header, int column)
{
    // The viewport position already allows for scrolling: a section at 100 that is 80 wide is
    // clicked at x 140, 4 pixels above the bottom edge.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() - 4);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void doubleClickCell(QTableView *table, int row, int column)
{
    const QPoint at = table->visualRect(table->model()->index(row, column)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(widget, Qt::Key(key), modifiers); }

QWidget *focused() { return QApplication::focusWidget(); }

} // namespace lookup_testing
