/*
 * Checks the state rules of TextPrinter and its placement of text. A report has to be opened
 * before pages or texts are added, and closing hands the document to the output that was set.
 * Misuse of that order shows an error message, while a position outside the grid goes to the
 * onError callback alone. The tests read the outcome from the document's item listing, the
 * recorded messages and a small output class that notes its calls.
 */
#include "platform/print/item_listing.h"
#include "platform/print/text_printer.h"
#include "tests/support/recording_services.h"

#include <gtest/gtest.h>

using namespace platform::print;

namespace {

// Records what close hands over.
class RecordingOutput : public DocumentOutput {
public:
    // Records the way chosen and the page count, so "preview 2" means a document of two pages was
    // handed to the preview.
    void preview(const PrintDocument &document, const TextPrinter &) override { calls << QStringLiteral("preview %1").arg(document.pageCount()); }
    void print(const PrintDocument &document, const TextPrinter &) override { calls << QStringLiteral("print %1").arg(document.pageCount()); }
    QStringList calls;
};

TextPrinter formPrinter()
{
    TextPrinter printer;
    printer.TamanhoQteLPP = LinesPerInch::Six;
    printer.FonteTamanhoPadrao = Pitch::Cpi17;
    printer.TamanhoQteLinhas = 48;
    printer.TamanhoQteColunas = 140;
    return printer;
}

// Returns the texts of the messages shown so far, oldest first, and checks on the way that each is
// an error with just an OK button.
QStringList shownMessages()
{
    QStringList texts;
    for (const auto &m : testing_support::services().messages) {
        EXPECT_EQ(m.kind, platform::ui::MessageKind::Error);
        EXPECT_EQ(m.buttons, platform::ui::ButtonOk);
        texts << m.text;
    }
    return texts;
}

} // namespace

TEST(TextPrinter, OperationsOutOfOrderShowTheirMessageAndChangeNothing)
{
    // The printer is never opened, so each of the four calls is refused. Both ways of printing
    // share message #06, which is why it appears twice.
    TextPrinter printer = formPrinter();
    printer.newPage();
    printer.print(1, 1, QStringLiteral("a"));
    printer.printRight(1, 10, QStringLiteral("a"), Pitch::Cpi10);
    printer.close();
    EXPECT_EQ(shownMessages(), (QStringList{QStringLiteral("Erro #04 - (NOVA PÁGINA) Relatório não foi aberto..."),
                                            QStringLiteral("Erro #06 - (IMP/IMPF) Relatório não foi aberto..."),
                                            QStringLiteral("Erro #06 - (IMP/IMPF) Relatório não foi aberto..."),
                                            QStringLiteral("Erro #02 - (FECHAR) Relatório não foi aberto...")}));
    EXPECT_TRUE(printer.document().items().empty());
    EXPECT_FALSE(printer.isOpen());
}

TEST(TextPrinter, OpeningTwiceKeepsTheOpenDocument)
{
    TextPrinter printer = formPrinter();
    printer.open();
    printer.print(2, 3, QStringLiteral("antes"));
    printer.newPage();
    printer.TamanhoQteLinhas = 36; // not applied: nothing is reset
    // The second open is refused and the first document goes on: "depois" lands on page 2, the
    // page that was current before the call.
    printer.open();
    printer.print(4, 5, QStringLiteral("depois"));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("Erro #01 - (ABRIR) Relatório já foi aberto...")});
    EXPECT_EQ(itemListing(printer.document()), QStringLiteral("1\t2\t3\tdefault\tantes\n2\t4\t5\tdefault\tdepois\n"));
    // The form length was taken over at the first open, so the later change to 36 has no effect on
    // this document.
    EXPECT_EQ(printer.document().setup().linesPerPage, 48);
}

TEST(TextPrinter, PositionsOutsideTheGridAreDroppedAndReportedOnlyToTheErrorEvent)
{
    TextPrinter printer = formPrinter();
    QStringList events;
    printer.onError = [&](const QString &message) { events << message; };
    printer.open();
    // Lines are accepted from 1 to 999 and columns from 1 to the 140 of the setup. The cases sit
    // on both sides of each limit.
    const struct { int line, column; bool kept; } cases[] = {
        {1, 1, true}, {999, 140, true}, {60, 1, true}, // lines beyond the form length are not refused
        {0, 1, false}, {1, 0, false}, {-3, 5, false}, {1000, 1, false}, {1, 141, false},
    };
    for (const auto &c : cases)
        printer.print(c.line, c.column, QStringLiteral("x"));
    printer.print(5, 5, QString()); // empty text prints nothing, wherever it is
    printer.print(0, 0, QString());
    EXPECT_EQ(printer.document().items().size(), 3u);
    EXPECT_EQ(events, (QStringList{QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha 0, Coluna 1"),
                                   QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha 1, Coluna 0"),
                                   QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha -3, Coluna 5"),
                                   QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha 1000, Coluna 1"),
                                   QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha 1, Coluna 141")}));
    EXPECT_TRUE(testing_support::services().messages.isEmpty());
    printer.onError = nullptr; // the host sets no handler: nothing happens
    printer.print(1, 500, QStringLiteral("x"));
    EXPECT_EQ(printer.document().items().size(), 3u);
}

TEST(TextPrinter, RightAlignedPlacement)
{
    // The start is the given column minus the text's width in grid columns, rounded. With F as
    // that width per character in ten-thousandths, seven characters at F 17000 give 11.41, so 11
    // columns, and 94 - 11 = 83. An explicit pitch equal to the default is not the same as no
    // pitch: seven characters take 6 columns and start at 88, where the default rule would give 94
    // - 7 = 87.
    const struct {
        int column;
        int length;
        std::optional<Pitch> pitch;
        Pitch defaultPitch;
        int start;
    } cases[] = {
        {94, 5, std::nullopt, Pitch::Cpi17, 89},  // default font: the text fills C - L .. C - 1
        {94, 7, Pitch::Cpi10, Pitch::Cpi17, 83},  // F 17000: (119000 - 4900) / 10000 = 11.41
        {94, 7, Pitch::Cpi17, Pitch::Cpi17, 88},  // F 9942: (69594 - 4900) / 10000 = 6.47
        {130, 4, Pitch::Cpi10, Pitch::Cpi17, 124}, // (68000 - 4900) / 10000 = 6.31
        {50, 1, Pitch::Cpi10, Pitch::Cpi17, 48},  // one character: 17000 / 10000 = 1.7
        {50, 0, Pitch::Cpi10, Pitch::Cpi17, 50},
        {50, 1, Pitch::Cpi20, Pitch::Cpi10, 50},  // F 5000: 0.5 goes to the even 0
        {50, 3, Pitch::Cpi20, Pitch::Cpi10, 49},  // (15000 - 4900) / 10000 = 1.01
        {5, 9, std::nullopt, Pitch::Cpi17, 1},    // never left of column 1
    };
    for (const auto &c : cases)
        EXPECT_EQ(rightAlignedStart(c.column, c.length, c.pitch, c.defaultPitch), c.start)
            << c.column << " " << c.length << " " << fontName(c.pitch).toStdString();

    TextPrinter printer = formPrinter();
    printer.open();
    // The same figures as in the table: seven characters at 10 cpi start at 83, and the five of
    // "12,50" in the default font at 94 - 5 = 89.
    printer.printRight(32, 94, QStringLiteral("1234,50"), Pitch::Cpi10);
    printer.printRight(20, 94, QStringLiteral("12,50"));
    EXPECT_EQ(itemListing(printer.document()), QStringLiteral("1\t32\t83\t10\t1234,50\n1\t20\t89\tdefault\t12,50\n"));
}

TEST(TextPrinter, CloseHandsTheDocumentToPreviewOrPrinter)
{
    RecordingOutput output;
    TextPrinter printer = formPrinter();
    printer.setOutput(&output);
    printer.open();
    printer.newPage();
    printer.close();
    printer.OpcoesPreview.Preview = false;
    // Opening again after close starts a fresh document, hence one page and not three. The output
    // set earlier stays in use.
    printer.open();
    printer.close();
    EXPECT_EQ(output.calls, (QStringList{QStringLiteral("preview 2"), QStringLiteral("print 1")}));
}

TEST(TextPrinter, AFailingOutputLeavesTheDocumentClosed)
{
    // The overrides are private but still reachable, because the call goes through the base class.
    // Preview is left at its default here, and the throwing override is the one that runs.
    class Failing : public DocumentOutput {
        void preview(const PrintDocument &, const TextPrinter &) override { throw std::runtime_error("sem impressora"); }
        void print(const PrintDocument &, const TextPrinter &) override {}
    } failing;
    TextPrinter printer = formPrinter();
    printer.setOutput(&failing);
    printer.open();
    printer.print(1, 1, QStringLiteral("x"));
    // The exception reaches the caller, yet the printer must already count as closed. Otherwise a
    // failed output would block the next report.
    EXPECT_THROW(printer.close(), std::runtime_error);
    EXPECT_FALSE(printer.isOpen());
    EXPECT_EQ(printer.document().items().size(), 1u); // still readable after close
    // Were the printer still open, this call would show message #01; the empty message list proves
    // that it does not.
    printer.open();
    EXPECT_TRUE(testing_support::services().messages.isEmpty());
}
