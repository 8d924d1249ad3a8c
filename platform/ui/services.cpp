/*
 * Carries out message boxes, file and print dialogs, clipboard, beep and busy cursor with Qt,
 * behind an interface that can be replaced. Callers go through services(), which returns the
 * object installed by setServices or else the Qt one. Each dialog lives on the stack, is marked
 * through i18n::markModuleWindow before it runs, and blocks its caller until it closes.
 */
#include "platform/ui/services.h"

#include "platform/i18n/qt_language.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace platform::ui {

void Services::setClipboardImage(const QImage &image) { QApplication::clipboard()->setImage(image); }
namespace {

// "Excel (*.xls)|*.xls|Excel 2007 (*.xlsx)|*.xlsx" -> Qt's ";;"-separated name filters.
QStringList qtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // A last description without a pattern is dropped. The text before the first '(' is kept and
    // the pattern put in its place: "Excel (*.xls)|*.xls;*.xlt" becomes "Excel (*.xls *.xlt)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i].section(QLatin1Char('('), 0, 0).trimmed(),
                                            QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return out;
}

// The extension each choice of the filter names ("xlsx" for "*.XLSX"), empty where a choice names
// none or several ("*.*", "*.htm;*.html").
QStringList filterExtensions(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Visits the patterns only, and yields one entry for each pair, empty or not, so entry n here
    // belongs to entry n of qtFilters. saveFile depends on that.
    for (qsizetype i = 1; i < parts.size(); i += 2) {
        const QString pattern = parts[i].trimmed();
        const QString extension = pattern.mid(2);
        // An inner dot disqualifies a pattern as well: "*.tar.gz" leaves "tar.gz" and yields an
        // empty entry.
        const bool plain = pattern.startsWith(QLatin1String("*.")) && !extension.isEmpty()
                           && !extension.contains(QRegularExpression(QStringLiteral("[*?;.\\s]")));
        out << (plain ? extension.toLower() : QString());
    }
    return out;
}

class QtServices final : public Services {
public:
    MessageButton messageBox(MessageKind kind, const QString &text, const QString &caption,
                             MessageButtons buttons, QWidget *parent) override
    {
        QMessageBox box(parent);
        i18n::markModuleWindow(box);
        box.setWindowTitle(caption);
        box.setText(text);
        switch (kind) {
        case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
        case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
        case MessageKind::Confirmation: box.setIcon(QMessageBox::Question); break;
        }
        const struct {
            MessageButton ours;
            QMessageBox::StandardButton qt;
        } map[] = {{ButtonOk, QMessageBox::Ok}, {ButtonCancel, QMessageBox::Cancel},
                   {ButtonYes, QMessageBox::Yes}, {ButtonNo, QMessageBox::No}};
        QMessageBox::StandardButtons standard;
        for (const auto &m : map)
            if (buttons & m.ours)
                standard |= m.qt;
        // A mask with none of the four bits, ButtonNone included, still shows Ok, and the answer
        // is then ButtonOk although the caller did not ask for it.
        box.setStandardButtons(standard ? standard : QMessageBox::Ok);
        const int pressed = box.exec();
        for (const auto &m : map)
            if (pressed == m.qt)
                return m.ours;
        // Reached when the result is none of the four mapped buttons, so callers never see a Qt
        // value.
        return ButtonCancel;
    }

    std::optional<QString> saveFile(const SaveFileRequest &request, QWidget *parent) override
    {
        QFileDialog dialog(parent, request.title);
        i18n::markModuleWindow(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The overwrite question belongs to the caller.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = qtFilters(request.filter);
        dialog.setNameFilters(filters);
        // The request counts from 1 and the list from 0. An index outside the list, such as 0,
        // leaves the dialog's own preselection.
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
        // A name typed without extension takes the one of the chosen file type, following the
        // user's choice; the default extension serves only file types that name no single one.
        const QStringList extensions = filterExtensions(request.filter);
        // value() gives an empty string for an index outside the list, so a filter that indexOf
        // does not find (-1) ends at the default extension too.
        const auto suffixFor = [&](qsizetype choice) {
            const QString extension = extensions.value(choice);
            return extension.isEmpty() ? request.defaultExtension : extension;
        };
        // Set once for the preselected type, because the connection below only hears of later
        // choices. Its lambda borrows these locals by reference, which holds because the dialog
        // runs only within this call.
        dialog.setDefaultSuffix(suffixFor(filters.indexOf(dialog.selectedNameFilter())));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&](const QString &chosen) { dialog.setDefaultSuffix(suffixFor(filters.indexOf(chosen))); });
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    }

    bool printDialog(QPrinter &printer, QWidget *parent) override
    {
        QPrintDialog dialog(&printer, parent);
        i18n::markModuleWindow(dialog);
        return dialog.exec() == QDialog::Accepted;
    }

    void setClipboardText(const QString &text) override { QApplication::clipboard()->setText(text); }
    QString clipboardText() override { return QApplication::clipboard()->text(); }
    void beep() override { QApplication::beep(); }

    // Qt stacks override cursors, so each true needs its own false. With two nested uses the wait
    // cursor stays until the second restore.
    void setBusyCursor(bool busy) override
    {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
};

// Not owned. Null selects Qt's implementation; a replacement must stay alive until another call to
// setServices takes it out.
Services *current = nullptr;

} // namespace

// A reference kept across setServices goes on naming the former object, so ask again rather than
// store it.
Services &services()
{
    static QtServices qtServices;
    return current ? *current : qtServices;
}

void setServices(Services *replacement) { current = replacement; }

} // namespace platform::ui
