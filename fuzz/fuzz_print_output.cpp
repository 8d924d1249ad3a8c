// The text printer's ESC/P writer and item listing: random grids, texts, positions, pitches and
// page breaks. Neither output may crash, hit undefined behaviour or hang; the listing holds one
// line per printed item, and every character of a text becomes one printer byte.
#include "fuzz/fuzz_support.h"
#include "platform/print/escp_output.h"
#include "platform/print/item_listing.h"
#include "platform/print/text_printer.h"

#include <cstddef>
#include <cstdint>

using namespace platform::print;

namespace {

// Trapping aborts the process at the failed condition, so the fuzzer keeps the input that led to
// it.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    static constexpr Pitch pitches[] = {Pitch::Cpi10, Pitch::Cpi12, Pitch::Cpi17, Pitch::Cpi20};
    static constexpr Accents accents[] = {Accents::Transliterate, Accents::Strip};

    TextPrinter printer;
    printer.TamanhoQteLPP = data.ConsumeBool() ? LinesPerInch::Eight : LinesPerInch::Six;
    printer.FonteTamanhoPadrao = data.PickValueInArray(pitches);
    printer.TamanhoQteLinhas = fuzz::smallInt(data, 0, 200);
    printer.TamanhoQteColunas = fuzz::smallInt(data, 0, 300);
    printer.defaultStyle = data.ConsumeBool() ? FontStyle::Bold : FontStyle::Plain;
    printer.accents = data.PickValueInArray(accents);
    printer.onError = [](const QString &) {};
    printer.open();
    // The choice of operation takes input on every round, so the loop ends when the bytes run out.
    while (data.remaining_bytes() > 0) {
        const int operation = data.ConsumeIntegralInRange(0, 9);
        if (operation == 0) {
            printer.newPage();
            continue;
        }
        // The usual ranges already leave the grid on purpose: -2 lies before the first cell and
        // column 320 beyond the widest regular grid of 300. One draw in sixteen can be any int.
        const int line = fuzz::smallInt(data, -2, 120);
        const int column = fuzz::smallInt(data, -2, 320);
        const bool ownPitch = data.ConsumeBool();
        const Pitch pitch = data.PickValueInArray(pitches);
        const QString text = fuzz::text(data, 200);
        // Of the ten operations, 0 starts a page, 1 to 6 print from a column and 7 to 9 print with
        // printRight.
        const bool right = operation >= 7;
        if (right && ownPitch)
            printer.printRight(line, column, text, pitch);
        else if (right)
            printer.printRight(line, column, text);
        else if (ownPitch)
            printer.print(line, column, text, pitch);
        else
            printer.print(line, column, text);
        // QString::size() counts UTF-16 units, so a character stored as a surrogate pair counts as
        // two here.
        check(escpText(text, printer.accents).size() == text.size());
    }
    printer.close();

    const PrintDocument &document = printer.document();
    escpBytes(document, printer.accents);
    const QString listing = itemListing(document);
    // A line break inside a printed text must not reach the listing as one, or this count would
    // exceed the items.
    check(listing.count(QLatin1Char('\n')) == qsizetype(document.items().size()));
    return 0;
}
