#pragma once
// Raw ESC/P for dot-matrix printers on continuous forms: the bytes a user sends to the printer
// unchanged (a raw queue, or the device itself).
//
// Layout of the stream: ESC @ (reset), ESC 2 or ESC 0 (1/6 or 1/8 inch line spacing), ESC C n
// (form length in lines), ESC ( t and ESC t (code page 860, Portuguese), the default pitch and
// style; then per page each line up to the last one printed, its items in column order, each at
// its absolute position (ESC $, 1/60 inch) and pitch (ESC P / ESC M with DC2 or SI), the line
// ended by CR LF; every page ends with a form feed.
#include "platform/print/print_document.h"
#include "platform/print/text_printer.h"

#include <QByteArray>
#include <QString>

namespace platform::print {

QByteArray escpBytes(const PrintDocument &document, Accents accents = Accents::Transliterate);

// Raises platform::Error when the file cannot be written.
void writeEscp(const PrintDocument &document, const QString &fileName, Accents accents = Accents::Transliterate);

// One text as the printer receives it: code page 860 (or plain ASCII when stripping accents);
// characters the code page lacks print as their base letter, or '?'; control characters as blanks.
QByteArray escpText(const QString &text, Accents accents);

} // namespace platform::print
