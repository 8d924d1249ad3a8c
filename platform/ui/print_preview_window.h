#pragma once
// The text printer's modal preview: the document's pages one at a time, drawn by the same
// renderer as the printed and PDF pages, with zoom, page navigation, text search, printer set-up,
// printing and saving as PDF or ESC/P. Settings (caption, zoom, buttons, printer, copies, accents)
// come from the printer that closed the document, the set-up the user chose in this process
// winning over its printer, model and copies. Main (UI) thread only; the document must outlive
// the window.
#include "platform/print/text_printer.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace platform::ui {

struct PrinterChoice;

class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    PrintPreviewWindow(const print::PrintDocument &document, const print::TextPrinter &printer,
                       QWidget *parent = nullptr);
    ~PrintPreviewWindow() override;

    int currentPage() const { return page_; }
    void showPage(int page);
    int zoom() const { return zoom_; }
    void setZoom(int percent);

    // The buttons' actions. Set-up keeps the user's choice for the process; printing in text mode
    // sends one raw job to the chosen print queue and tells the outcome in the status line.
    void setUpPrinter();
    void printDocument();
    void saveDocument();
    // Shows the next page (after the current one, wrapping) holding `text`, without regard to case.
    void findText(const QString &text);

protected:
    // Centred on the screen, as the module's other windows are.
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void sendToQueue(const PrinterChoice &choice);

    const print::PrintDocument &document_;
    const print::TextPrinter &printer_;
    int page_ = 1;
    int zoom_ = 100;

    class PageView;
    PageView *view_;
    QScrollArea *scroll_;
    QPushButton *first_;
    QPushButton *previous_;
    QSpinBox *pageNumber_;
    QLabel *pageCount_;
    QPushButton *next_;
    QPushButton *last_;
    QComboBox *zoomBox_;
    QLineEdit *searchText_;
    QPushButton *search_;
    QPushButton *setup_;
    QPushButton *print_;
    QPushButton *save_;
    QPushButton *close_;
    QLabel *status_;
};

} // namespace platform::ui
