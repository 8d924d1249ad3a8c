#pragma once
// What every freight-bill window gives the print driver alike, whoever builds it: the design
// settings of its bill printer and the line-break flattening of the remarks. Header only, so that
// the host's own window uses them without linking the module.
#include "platform/print/text_printer.h"

#include <QString>

namespace freight_print {

// RDprint1 as the window designs it: preview on ("Rdprint Preview", zoom 100, print, save and
// search buttons), report title "Emissão dos Fretes", set-up caption "Configuração", the dot-matrix
// printer in text mode on the default queue, one copy, progress window, accents in the printer's
// code page, plain style, portrait, margins of 10 mm.
inline void applyBillPrinterDesign(platform::print::TextPrinter &printer)
{
    printer.OpcoesPreview.Preview = true;
    printer.OpcoesPreview.caption = QStringLiteral("Rdprint Preview");
    printer.OpcoesPreview.zoom = 100;
    printer.OpcoesPreview.printButton = true;
    printer.OpcoesPreview.saveButton = true;
    printer.OpcoesPreview.searchButton = true;
    printer.reportTitle = QStringLiteral("Emissão dos Fretes");
    printer.setupCaption = QStringLiteral("Configuração");
    printer.printerModel = platform::print::PrinterModel::TextMode;
    printer.printerName.clear();
    printer.copies = 1;
    printer.showProgress = true;
    printer.accents = platform::print::Accents::Transliterate;
    printer.defaultStyle = platform::print::FontStyle::Plain;
    printer.orientation = platform::print::Orientation::Portrait;
    printer.margins = platform::print::Margins{10, 10, 10, 10};
}

// Every carriage return and line feed replaced by one blank each; the length does not change.
inline QString flattenLineBreaks(const QString &text)
{
    QString flat = text;
    for (QChar &c : flat)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return flat;
}

} // namespace freight_print
