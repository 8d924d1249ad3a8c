#pragma once
// The preview's printer set-up: the print manager's queues (name, description, state), the printer
// model (text mode or graphics) and the number of copies. It only collects the choice; the caller
// keeps it (see printer_choice.h). Main (UI) thread only.
#include "platform/print/print_queue.h"
#include "platform/ui/printer_choice.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QSpinBox;
class QTreeWidget;

namespace platform::ui {

class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    // The current queue is preselected, else the default one. With no queue the list is empty,
    // `problem` (why there is none) shows above it, and the choice keeps the current queue.
    PrinterSetupDialog(const std::vector<print::PrintQueue> &queues, const PrinterChoice &current,
                       const QString &caption, const QString &problem = QString(), QWidget *parent = nullptr);

    PrinterChoice choice() const;

private:
    QLabel *problem_;
    QTreeWidget *queues_;
    QComboBox *model_;
    QSpinBox *copies_;
    QString currentPrinter_;
};

// "Pronta", "Imprimindo" or "Parada", with ", não aceita trabalhos" when the queue rejects jobs.
QString queueStateText(const print::PrintQueue &queue);

} // namespace platform::ui
