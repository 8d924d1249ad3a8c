#pragma once
// The text printer's modal preview: the document's pages one at a time, drawn by the same
// renderer as the printed and PDF pages, with zoom, page navigation, text search, printing and
// saving as PDF or ESC/P. Settings (caption, zoom, buttons, copies, accents) come from the printer
// that closed the document. Main (UI) thread only; the document must outlive the window.
#include "platform/print/text_printer.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace platform::ui {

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

    // The buttons' actions.
    void printDocument();
    void saveDocument();
    // Shows the next page (after the current one, wrapping) holding `text`, without regard to case.
    void findText(const QString &text);

private:
    void refresh();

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
    QPushButton *print_;
    QPushButton *save_;
    QPushButton *close_;
};

} // namespace platform::ui
