/*
 * Shows a document page by page and turns button presses into navigation, zoom, search, set-up,
 * printing and saving. Page and zoom are the only view state: showPage and setZoom clamp and store
 * them, then refresh redraws the page and brings the controls into line. Printing asks for the
 * printer choice at each press, so a pick made in set-up counts at once, and it branches to a raw
 * queue job or to painted output. Errors of the platform's Error type raised while printing or
 * saving end in a message box and leave the window open.
 */
#include "platform/ui/print_preview_window.h"

#include "platform/core/errors.h"
#include "platform/print/print_queue.h"
#include "platform/print/document_file.h"
#include "platform/print/page_renderer.h"
#include "platform/print/painted_output.h"
#include "platform/ui/print_progress.h"
#include "platform/ui/printer_choice.h"
#include "platform/ui/printer_setup_dialog.h"
#include "platform/ui/services.h"
#include "platform/ui/window_placement.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace platform::ui {

// Shows one page as an image painted by the page renderer at the zoomed resolution.
class PrintPreviewWindow::PageView : public QWidget {
public:
    explicit PageView(const print::PrintDocument &document) : document_(document) {}

    // Renders the page once into image_, which paintEvent then only copies. Paper size is in
    // points, 72 to the inch, so a 595 x 842 point page at 96 dpi becomes 793 x 1123 pixels.
    void showPage(int page, double dpi)
    {
        const QRectF paper = print::pageLayout(document_.setup()).fullRectPoints();
        image_ = QImage((paper.size() * dpi / 72.0).toSize(), QImage::Format_RGB32);
        const int dotsPerMeter = qRound(dpi / 0.0254);
        // The image's resolution must be set before the painter opens on it, because text sized in
        // points is scaled by it; 96 dpi gives 3780 dots per metre.
        image_.setDotsPerMeterX(dotsPerMeter);
        image_.setDotsPerMeterY(dotsPerMeter);
        // A new QImage holds uninitialised pixels, so the paper has to be painted white first.
        image_.fill(Qt::white);
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::TextAntialiasing);
        print::PageRenderer(document_).paintPage(painter, page);
        painter.end();
        // The border is added on both sides, so a 793 pixel wide image needs an 809 pixel wide
        // widget. The scroll area does not resize its widget, so this size sets the scroll range.
        setFixedSize(image_.size() + QSize(2 * kBorder, 2 * kBorder));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().dark());
        painter.drawImage(kBorder, kBorder, image_);
    }

private:
    static constexpr int kBorder = 8;
    const print::PrintDocument &document_;
    QImage image_;
};

namespace {

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default, so Enter in the search field would also press one
    // of them; here it must only start the search.
    b->setAutoDefault(false);
    return b;
}

} // namespace

PrintPreviewWindow::PrintPreviewWindow(const print::PrintDocument &document, const print::TextPrinter &printer,
                                       QWidget *parent)
    : QDialog(parent), document_(document), printer_(printer), view_(new PageView(document)),
      scroll_(new QScrollArea(this)), first_(button(QStringLiteral("|<"), "firstPage", this)),
      previous_(button(QStringLiteral("<"), "previousPage", this)), pageNumber_(new QSpinBox(this)),
      pageCount_(new QLabel(this)), next_(button(QStringLiteral(">"), "nextPage", this)),
      last_(button(QStringLiteral(">|"), "lastPage", this)), zoomBox_(new QComboBox(this)),
      searchText_(new QLineEdit(this)), search_(button(QStringLiteral("&Procurar"), "search", this)),
      setup_(button(printer.setupCaption, "setup", this)), print_(button(QStringLiteral("&Imprimir"), "print", this)),
      save_(button(QStringLiteral("&Salvar"), "save", this)), close_(button(QStringLiteral("&Fechar"), "close", this)), status_(new QLabel(this))
{
    setWindowTitle(printer.OpcoesPreview.caption);
    first_->setToolTip(QStringLiteral("Primeira página"));
    previous_->setToolTip(QStringLiteral("Página anterior"));
    next_->setToolTip(QStringLiteral("Próxima página"));
    last_->setToolTip(QStringLiteral("Última página"));
    pageNumber_->setObjectName(QStringLiteral("pageNumber"));
    pageNumber_->setRange(1, document.pageCount());
    pageCount_->setObjectName(QStringLiteral("pageCount"));
    pageCount_->setText(QStringLiteral("de %1").arg(document.pageCount()));
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    for (int percent : {25, 50, 75, 100, 125, 150, 200, 300, 400})
        zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent);
    searchText_->setObjectName(QStringLiteral("searchText"));
    search_->setVisible(printer.OpcoesPreview.searchButton);
    searchText_->setVisible(printer.OpcoesPreview.searchButton);
    setup_->setVisible(printer.OpcoesPreview.setupButton);
    print_->setVisible(printer.OpcoesPreview.printButton);
    save_->setVisible(printer.OpcoesPreview.saveButton);
    status_->setObjectName(QStringLiteral("printStatus"));
    // The view was created without a parent; the scroll area takes ownership of it here.
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{first_, previous_, new QLabel(QStringLiteral("Página"), this), pageNumber_, pageCount_, next_, last_, zoomBox_,
                                                       searchText_, search_, setup_, print_, save_})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);
    resize(1000, 760);

    connect(first_, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(previous_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { showPage(document_.pageCount()); });
    connect(pageNumber_, &QSpinBox::valueChanged, this, [this](int page) { showPage(page); });
    // Unlike currentIndexChanged, activated fires only on the user's own pick, so refresh can set
    // the index without coming back to setZoom.
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) { setZoom(zoomBox_->itemData(index).toInt()); });
    connect(search_, &QPushButton::clicked, this, [this] { findText(searchText_->text()); });
    connect(searchText_, &QLineEdit::returnPressed, this, [this] { findText(searchText_->text()); });
    connect(setup_, &QPushButton::clicked, this, &PrintPreviewWindow::setUpPrinter);
    connect(print_, &QPushButton::clicked, this, &PrintPreviewWindow::printDocument);
    connect(save_, &QPushButton::clicked, this, &PrintPreviewWindow::saveDocument);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    // A zoom of zero or less in the printer's settings means 100%.
    zoom_ = printer.OpcoesPreview.zoom > 0 ? printer.OpcoesPreview.zoom : 100;
    // Called directly because showPage(1) would return early: page_ is already 1 and nothing would
    // be drawn.
    refresh();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; centring then would undo the place the user moved it to.
    if (!event->spontaneous())
        centreWindowOnScreen(*this);
}

void PrintPreviewWindow::showPage(int page)
{
    // Clamping lets the buttons ask for page_ - 1 or page_ + 1 without checking the ends. The
    // document must have at least one page, as std::clamp needs its upper bound not below the
    // lower.
    page = std::clamp(page, 1, document_.pageCount());
    if (page == page_)
        return;
    page_ = page;
    refresh();
}

void PrintPreviewWindow::setZoom(int percent)
{
    percent = std::clamp(percent, 10, 800);
    if (percent == zoom_)
        return;
    zoom_ = percent;
    refresh();
}

// Redraws from page_ and zoom_ and makes each control match them. Call it after changing either
// one.
void PrintPreviewWindow::refresh()
{
    // The zoom scales the screen's resolution: 150% on a 96 dpi screen renders at 144 dpi, so text
    // is drawn anew at that size instead of being stretched.
    view_->showPage(page_, logicalDpiX() * zoom_ / 100.0);
    // A spin box emits valueChanged for changes made in code too; blocking it keeps this update
    // from calling showPage again.
    const QSignalBlocker blockPage(pageNumber_);
    pageNumber_->setValue(page_);
    const int zoomIndex = zoomBox_->findData(zoom_);
    // A zoom outside the preset list, such as 110 from the settings, is appended as its own entry.
    // It stays in the list, so the next refresh at that zoom finds it and adds no duplicate.
    if (zoomIndex < 0) {
        zoomBox_->addItem(QStringLiteral("%1%").arg(zoom_), zoom_);
        zoomBox_->setCurrentIndex(zoomBox_->count() - 1);
    } else {
        zoomBox_->setCurrentIndex(zoomIndex);
    }
    first_->setEnabled(page_ > 1);
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < document_.pageCount());
    last_->setEnabled(page_ < document_.pageCount());
}

void PrintPreviewWindow::findText(const QString &text)
{
    if (text.isEmpty())
        return;
    const int count = document_.pageCount();
    // Starts after the current page and comes to it last. On page 4 of 5, step 1 gives (3 + 1) % 5
    // + 1 = 5, step 2 gives 1, and step 5 gives 4 again. A match on the current page alone
    // therefore leaves the view unchanged and shows no message.
    for (int step = 1; step <= count; ++step) {
        const int page = (page_ - 1 + step) % count + 1;
        // Each item is searched by itself, so a phrase split between two items is not found.
        for (const print::PrintItem &item : document_.pageItems(page)) {
            if (item.text.contains(text, Qt::CaseInsensitive)) {
                showPage(page);
                return;
            }
        }
    }
    services().messageBox(MessageKind::Information, QStringLiteral("Texto não encontrado."), windowTitle(), ButtonOk, this);
}

void PrintPreviewWindow::setUpPrinter()
{
    // Without the print manager's queues the dialog still opens, saying why its list is empty:
    // graphics mode, a PDF and the copies need no queue.
    std::vector<print::PrintQueue> queues;
    QString problem;
    try {
        queues = print::printQueues();
        // An empty list without an error gets its own explanation; a failed query shows the
        // error's message instead.
        if (queues.empty())
            problem = QStringLiteral("Nenhuma impressora está instalada no %1.").arg(print::printServiceName());
    } catch (const Error &e) {
        problem = e.message();
    }
    // Opens on the choice in force now, which may be an earlier pick of this process. Cancelling
    // leaves that choice as it was.
    PrinterSetupDialog dialog(queues, printerChoice(printer_), printer_.setupCaption, problem, this);
    if (dialog.exec() == QDialog::Accepted)
        setSessionPrinterChoice(dialog.choice());
}

void PrintPreviewWindow::printDocument()
{
    const PrinterChoice choice = printerChoice(printer_);
    if (choice.model == print::PrinterModel::TextMode) {
        sendToQueue(choice);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    print::setUpPrinter(printer, document_, choice.copies);
    if (!choice.printerName.isEmpty())
        printer.setPrinterName(choice.printerName);
    // The dialog comes after the copies and printer name are set, so it starts from the current
    // choice and the user has the last word. Declining it prints nothing.
    if (!services().printDialog(printer, this))
        return;
    try {
        printWithProgress(document_, printer, printer_.showProgress, this);
    } catch (const Error &e) {
        services().messageBox(MessageKind::Error, e.message(), windowTitle(), ButtonOk, this);
    }
}

void PrintPreviewWindow::sendToQueue(const PrinterChoice &choice)
{
    // Removes the previous job's outcome, so that it does not remain beside an error raised by
    // this one.
    status_->clear();
    try {
        const std::optional<print::SentJob> job =
            sendWithProgress(document_, choice, printer_.accents, printer_.showProgress, this);
        // No job means the user cancelled; a failure arrives as an exception instead and leaves
        // the line empty.
        status_->setText(job ? QStringLiteral("Enviado para a impressora \"%1\" (trabalho %2).").arg(job->queue).arg(job->id)
                             : QStringLiteral("Impressão cancelada: nada foi enviado para a impressora."));
    } catch (const Error &e) {
        services().messageBox(MessageKind::Error, e.message(), windowTitle(), ButtonOk, this);
    }
}

void PrintPreviewWindow::saveDocument()
{
    SaveFileRequest request;
    request.title = QStringLiteral("Salvar como");
    request.filter = QStringLiteral("Arquivo PDF (*.pdf)|*.pdf|Arquivo ESC/P para impressora matricial (*.prn)|*.prn");
    request.defaultExtension = QStringLiteral("pdf");
    const std::optional<QString> chosen = services().saveFile(request, this);
    if (!chosen)
        return;
    QString fileName = *chosen;
    // Only a name without any suffix gets one: "pedido" becomes "pedido.pdf", while "pedido.prn"
    // and "pedido.txt" stay as typed.
    if (!print::documentFileKind(fileName) && QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");
    // Checked on the final name, since the suffix added above may point to a file other than the
    // one picked in the dialog. Any answer but yes gives up the save.
    if (QFileInfo::exists(fileName)
        && services().messageBox(MessageKind::Confirmation,
                                 QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(fileName),
                                 windowTitle(), ButtonYes | ButtonNo, this)
            != ButtonYes)
        return;
    try {
        print::writeDocumentFile(document_, fileName, printer_.accents);
    } catch (const Error &e) {
        services().messageBox(MessageKind::Error, e.message(), windowTitle(), ButtonOk, this);
    }
}

} // namespace platform::ui
