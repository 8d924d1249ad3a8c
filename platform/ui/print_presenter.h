#pragma once
// What a text printer's close does on the desktop: the modal preview window when the preview is
// on, else printing on the chosen printer (see printer_choice.h) with the progress window: in text
// mode one raw job to a print queue, which the user may cancel before it is submitted; else the
// pages painted through Qt.
#include "platform/print/text_printer.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QPrinter;

namespace platform::ui {

class PrintPresenter final : public print::DocumentOutput {
public:
    // `parent` (may be null) owns the preview and progress windows while they show.
    explicit PrintPresenter(QWidget *parent = nullptr) : parent_(parent) {}

    void preview(const print::PrintDocument &document, const print::TextPrinter &printer) override;
    void print(const print::PrintDocument &document, const print::TextPrinter &printer) override;

    // Adjusts the printer before printing without preview (tests send it to a PDF file).
    std::function<void(QPrinter &)> preparePrinter;

private:
    QPointer<QWidget> parent_;
};

} // namespace platform::ui
