/*
 * Builds a form from the queues and the current choice, and reads the result back from the widgets
 * on request. Each row and model entry carries its real value as item data, so the translated
 * labels can change without affecting choice(). The dialog stores nothing outside itself: the
 * caller asks for choice() after the dialog is accepted, while it still exists.
 */
#include "platform/ui/printer_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace platform::ui {

QString queueStateText(const print::PrintQueue &queue)
{
    QString text = queue.state == print::QueueState::Stopped    ? QStringLiteral("Parada")
                   : queue.state == print::QueueState::Printing ? QStringLiteral("Imprimindo")
                                                                : QStringLiteral("Pronta");
    // Accepting jobs is independent of the state, so the note can follow any of the three, as in
    // "Parada, não aceita trabalhos".
    if (!queue.acceptingJobs)
        text += QStringLiteral(", não aceita trabalhos");
    return text;
}

PrinterSetupDialog::PrinterSetupDialog(const std::vector<print::PrintQueue> &queues, const PrinterChoice &current,
                                       const QString &caption, const QString &problem, QWidget *parent)
    : QDialog(parent), problem_(new QLabel(problem, this)), queues_(new QTreeWidget(this)), model_(new QComboBox(this)), copies_(new QSpinBox(this)),
      currentPrinter_(current.printerName)
{
    setWindowTitle(caption);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: darkred"));
    problem_->setVisible(!problem.isEmpty());
    queues_->setObjectName(QStringLiteral("queues"));
    queues_->setHeaderLabels({QStringLiteral("Impressora"), QStringLiteral("Descrição"), QStringLiteral("Situação")});
    queues_->setRootIsDecorated(false);
    queues_->setAllColumnsShowFocus(true);
    QTreeWidgetItem *selected = nullptr;
    for (const print::PrintQueue &queue : queues) {
        const QString name = queue.isDefault ? QStringLiteral("%1 (padrão)").arg(queue.name) : queue.name;
        auto *item = new QTreeWidgetItem(queues_, {name, queue.description, queueStateText(queue)});
        // Keeps the bare queue name, because the visible text may end in "(padrão)" and would not
        // name a queue.
        item->setData(0, Qt::UserRole, queue.name);
        // The named queue wins wherever it stands: listed after the default it replaces it, and
        // listed before it the default no longer qualifies. An empty or unknown name leaves the
        // default selected.
        if (queue.name == current.printerName || (!selected && queue.isDefault))
            selected = item;
    }
    // With neither a match nor a default the first row is taken. An empty list gives a null item
    // and no current row, a case choice() handles.
    if (QTreeWidgetItem *first = selected ? selected : queues_->topLevelItem(0))
        queues_->setCurrentItem(first);
    queues_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    model_->setObjectName(QStringLiteral("model"));
    model_->addItem(QStringLiteral("Matricial em modo texto (ESC/P)"), int(print::PrinterModel::TextMode));
    model_->addItem(QStringLiteral("Gráfica"), int(print::PrinterModel::Graphics));
    // Found by the stored model value, so the order of the entries does not matter.
    model_->setCurrentIndex(model_->findData(int(current.model)));
    copies_->setObjectName(QStringLiteral("copies"));
    copies_->setRange(1, 99);
    // The spin box forces the value into its range: 0 copies becomes 1 and 150 becomes 99.
    copies_->setValue(current.copies);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Modelo:"), model_);
    form->addRow(QStringLiteral("Cópias:"), copies_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(problem_);
    layout->addWidget(queues_, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(560, 320);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Double-clicking a queue counts as choosing it and pressing OK.
    connect(queues_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
}

// With no row selected it returns the printer name it was given, so model and copies can still be
// changed when no queue is listed.
PrinterChoice PrinterSetupDialog::choice() const
{
    const QTreeWidgetItem *queue = queues_->currentItem();
    return {queue ? queue->data(0, Qt::UserRole).toString() : currentPrinter_,
            print::PrinterModel(model_->currentData().toInt()), copies_->value()};
}

} // namespace platform::ui
