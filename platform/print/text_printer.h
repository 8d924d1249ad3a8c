#pragma once
// The text-grid page printer: a document is opened, items are printed at line and column positions
// (each in the default font or at its own pitch), pages are broken explicitly, and closing hands
// the finished document to the printer's output: the modal preview, or the printer itself.
//
// Owned by the window that declares it; main (UI) thread only. Refusals (an operation out of
// order) are shown as error message boxes through platform::ui::services() and never thrown.
#include "platform/print/print_document.h"

#include <QString>
#include <functional>

namespace platform::print {

class TextPrinter;

// What close does with the finished document. The UI implementation (platform/ui) shows the
// preview or prints with a progress window; headless users capture or write the document.
class DocumentOutput {
public:
    virtual ~DocumentOutput() = default;
    // Shows the pages modally; returns when the user closes the preview.
    virtual void preview(const PrintDocument &document, const TextPrinter &printer) = 0;
    // Sends the pages to the configured printer.
    virtual void print(const PrintDocument &document, const TextPrinter &printer) = 0;
};

// How accented letters reach a dot-matrix printer.
enum class Accents {
    Transliterate, // converted to the printer's Portuguese code page, so they print
    Strip,         // printed as their base letters
};

// How the pages reach the printer.
enum class PrinterModel {
    TextMode, // a dot-matrix printer on continuous forms: the ESC/P bytes as one raw job to a CUPS queue
    Graphics, // a page printer: the pages painted through Qt
};

struct PreviewOptions {
    bool Preview = true; // false: close prints at once, with a progress window
    QString caption = QStringLiteral("Visualização");
    int zoom = 100; // percent
    bool printButton = true;
    bool saveButton = true;
    bool searchButton = true;
    bool setupButton = true;
};

class TextPrinter {
public:
    // The page grid. Read when the document is opened.
    LinesPerInch TamanhoQteLPP = LinesPerInch::Six; // vertical pitch: line height
    Pitch FonteTamanhoPadrao = Pitch::Cpi10;        // default pitch: grid column width
    int TamanhoQteLinhas = 66;                      // lines per page
    int TamanhoQteColunas = 80;                     // columns per line

    // Design settings.
    PreviewOptions OpcoesPreview;
    QString reportTitle;
    QString setupCaption = QStringLiteral("Configuração"); // the preview's set-up button and dialog
    PrinterModel printerModel = PrinterModel::Graphics;
    QString printerName; // empty: the system's default printer (CUPS's default queue in text mode)
    int copies = 1;
    bool showProgress = true;
    Accents accents = Accents::Transliterate;
    FontStyle defaultStyle = FontStyle::Plain;
    Orientation orientation = Orientation::Portrait;
    Margins margins;

    // Error event: receives the position refusal ("Erro #09 ..."); nothing is shown when unset.
    std::function<void(const QString &)> onError;

    // The output used by close; not owned. Without one, close only ends the document, which
    // stays readable through document().
    void setOutput(DocumentOutput *output) { output_ = output; }
    DocumentOutput *output() const { return output_; }

    bool isOpen() const { return open_; }
    // The open document, or the last one closed.
    const PrintDocument &document() const { return document_; }

    // Starts an empty document on page 1 with the grid settings above.
    void open();
    // Every later item goes to the next page.
    void newPage();
    // Prints `text` with its first character at `column` of `line` on the current page, in the
    // default font or at `pitch`. Empty text prints nothing; a position outside the grid drops the
    // item and reports it to onError.
    void print(int line, int column, const QString &text);
    void print(int line, int column, const QString &text, Pitch pitch);
    // As print, but the text ends just before `column` (see rightAlignedStart).
    void printRight(int line, int column, const QString &text);
    void printRight(int line, int column, const QString &text, Pitch pitch);
    // Ends the document and hands it to the output: the preview when OpcoesPreview.Preview is on
    // (returns once the preview is closed), the printer otherwise. An output error propagates;
    // the document is closed in any case.
    void close();

private:
    void place(int line, int column, const QString &text, std::optional<Pitch> pitch);
    void placeRight(int line, int column, const QString &text, std::optional<Pitch> pitch);

    PrintDocument document_;
    DocumentOutput *output_ = nullptr;
    bool open_ = false;
};

// The first column of a right-aligned text of `length` characters that ends before `column`:
// width factor F = 10000 for the default font, else round(10000 x default pitch / item pitch) with
// a 17 cpi item counting as 17.1; width W = round((L x F - 4900) / 10000) for L >= 2, else
// round(L x F / 10000), halves to even; start = max(1, column - W).
int rightAlignedStart(int column, qsizetype length, std::optional<Pitch> itemPitch, Pitch defaultPitch);

} // namespace platform::print
