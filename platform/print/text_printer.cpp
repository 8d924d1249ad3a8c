/*
 * Collects text items on a line and column grid and hands the finished document to an output. open
 * copies the public settings into a fresh document, so changing them afterwards affects only the
 * next one. Both print forms end in place, which checks state and position; the right-aligned form
 * first turns its end column into a start column. close ends the document and then runs the
 * preview or the printer. Calls out of order show a message and change nothing.
 */
#include "platform/print/text_printer.h"

#include "platform/ui/services.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::print {
namespace {

// The largest line or column the grid accepts, whatever its size.
constexpr int kPositionLimit = 1000;

// Returns normally after the message box, so each caller has to return by itself to stop the
// operation.
void refuse(const char *message)
{
    platform::ui::services().messageBox(platform::ui::MessageKind::Error, QString::fromUtf8(message),
                                        QStringLiteral("Erro"), platform::ui::ButtonOk);
}

// numerator / denominator to the nearest integer, halves to the even neighbour.
std::int64_t roundHalfEven(std::int64_t numerator, std::int64_t denominator)
{
    // C++ division truncates towards zero; the adjustment below turns it into a floor with a
    // remainder of zero or more, so negative numerators round by the same rule.
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {
        quotient -= 1;
        remainder += denominator;
    }
    const std::int64_t twice = 2 * remainder;
    // 25 / 10 gives quotient 2 and an exact half, and stays 2; 35 / 10 gives 3 and a half, and
    // becomes 4.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

} // namespace

int rightAlignedStart(int column, qsizetype length, std::optional<Pitch> itemPitch, Pitch defaultPitch)
{
    std::int64_t factor = 10000;
    if (itemPitch) {
        // A condensed item is narrower than its nominal 17 cpi would say.
        const double pitch = *itemPitch == Pitch::Cpi17 ? 17.1 : double(int(*itemPitch));
        factor = std::llround(10000.0 * int(defaultPitch) / pitch);
    }
    const std::int64_t scaled = std::int64_t(length) * factor;
    // Subtracting 4900 drops a partial column below 0.99. With a default pitch of 10, ten
    // characters at 17 cpi have factor 5848, and 58480 - 4900 rounds to 5 columns, so column 20
    // starts at 15. One character skips the subtraction, which would otherwise leave this pitch
    // with width 0.
    const std::int64_t width = length >= 2 ? roundHalfEven(scaled - 4900, 10000) : roundHalfEven(scaled, 10000);
    return int(std::max<std::int64_t>(1, column - width));
}

void TextPrinter::open()
{
    if (open_) {
        refuse("Erro #01 - (ABRIR) Relatório já foi aberto...");
        return;
    }
    PageSetup setup;
    setup.linesPerInch = TamanhoQteLPP;
    setup.defaultPitch = FonteTamanhoPadrao;
    setup.linesPerPage = TamanhoQteLinhas;
    setup.columnsPerLine = TamanhoQteColunas;
    setup.defaultStyle = defaultStyle;
    setup.orientation = orientation;
    setup.margins = margins;
    setup.title = reportTitle;
    document_ = PrintDocument(std::move(setup));
    open_ = true;
}

void TextPrinter::newPage()
{
    if (!open_) {
        refuse("Erro #04 - (NOVA PÁGINA) Relatório não foi aberto...");
        return;
    }
    document_.addPage();
}

void TextPrinter::print(int line, int column, const QString &text) { place(line, column, text, std::nullopt); }

void TextPrinter::print(int line, int column, const QString &text, Pitch pitch) { place(line, column, text, pitch); }

void TextPrinter::printRight(int line, int column, const QString &text) { placeRight(line, column, text, std::nullopt); }

void TextPrinter::printRight(int line, int column, const QString &text, Pitch pitch)
{
    placeRight(line, column, text, pitch);
}

void TextPrinter::placeRight(int line, int column, const QString &text, std::optional<Pitch> pitch)
{
    place(line, rightAlignedStart(column, text.size(), pitch, document_.setup().defaultPitch), text, pitch);
}

void TextPrinter::place(int line, int column, const QString &text, std::optional<Pitch> pitch)
{
    // The order matters: empty text is dropped before its position is checked, so it never raises
    // Erro #09. That error goes to onError rather than a message box.
    if (!open_) {
        refuse("Erro #06 - (IMP/IMPF) Relatório não foi aberto...");
        return;
    }
    if (text.isEmpty())
        return;
    if (line <= 0 || column <= 0 || line >= kPositionLimit || column >= kPositionLimit
        || column > document_.setup().columnsPerLine) {
        if (onError)
            onError(QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha %1, Coluna %2").arg(line).arg(column));
        return;
    }
    document_.addItem(line, column, pitch, text);
}

void TextPrinter::close()
{
    if (!open_) {
        refuse("Erro #02 - (FECHAR) Relatório não foi aberto...");
        return;
    }
    // Cleared before the output runs, so an exception from it still leaves the printer ready for
    // another open.
    open_ = false;
    if (!output_)
        return;
    if (OpcoesPreview.Preview)
        output_->preview(document_, *this);
    else
        output_->print(document_, *this);
}

} // namespace platform::print
