/*
 * Prints one bill after finding out how its freight invoice is collected. That lookup runs a query
 * of its own on Data_Base for every bill, and its answer, together with paidByIssuer, decides
 * which of four boxes gets the payment mark. Everything else comes from the current row of
 * Q_Fretes, which the driver has to position first.
 */
#include "freight_print/layout_selvaris.h"

#include "freight_print/bill_values.h"
#include "freight_print/freight_print_statements.h"
#include "freight_print/print_driver.h"

namespace freight_print {

QString paymentKind(double invoice)
{
    platform::db::Query receivables(QStringLiteral("Data_Base")); // released on every path
    for (const QString &line : receivableKindSql())
        receivables.addSql(line);
    // The key travels as a double, which holds whole numbers exactly up to 2^53.
    receivables.paramByName(QStringLiteral("SEQUENCIAL_NOTA_FRETE")).setFloat(invoice);
    receivables.open();
    // Tested before any field is read, since without receivables there is no row to take a kind
    // from.
    if (receivables.isEmpty())
        return QStringLiteral("AV");
    // Only the first row is used, and field 0 is the single column the statement selects.
    return receivables.field(0).asString();
}

void printSelvarisBill(TF_Fretes_CTRC &window)
{
    platform::db::Query &bill = window.Q_Fretes;
    platform::print::TextPrinter &p = window.RDprint1;
    // Looked up before the first item, so if the query fails, nothing of this bill has been
    // printed yet.
    const QString kind = paymentKind(bill.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")).asFloat());

    // No item here passes a pitch, so all of them depend on the 17 cpi default the driver sets
    // before opening the document.
    p.print(3, 120, columnNumber(bill, "NUMERO_CTRC", "000000"));
    p.print(2, 120, columnText(bill, "CODIGO_NATUREZA_OPERACAO"));
    p.print(4, 120, columnText(bill, "DATA_EMISSAO"));

    p.print(8, 12, columnText(bill, "NOME_REMETENTE"));
    printParty(p, senderBlock(window), {{9, 12}, {10, 12}, {10, 60}, {11, 41}, {11, 12}});

    p.print(8, 81, columnText(bill, "NOME_DESTINATARIO"));
    // Kept in a variable because its ruralProperty flag is also needed to choose a column below.
    const PartyBlock recipient = recipientBlock(window);
    // The form's registration box starts a column earlier for a rural property.
    printParty(p, recipient, {{9, 81}, {10, 81}, {10, 130}, {11, 110}, {11, recipient.ruralProperty ? 80 : 81}});

    p.print(13, 12, columnText(bill, "NOME_CONSIGNATARIO"));
    p.print(14, 12, columnText(bill, "ENDERECO_CONSIGNATARIO"));
    p.print(15, 12, columnText(bill, "CIDADE_CONSIGNATARIO"));
    p.print(15, 60, columnText(bill, "UF_CONSIGNATARIO"));

    const bool paid = paidByIssuer(bill);
    // With "AV" the mark goes to column 24 if the issuer pays, else 30; with another kind, to 50
    // or 57. An invoice without receivables counts as "AV", while an empty kind from a null TIPO
    // takes the second pair.
    if (kind == QLatin1String("AV"))
        p.print(17, paid ? 24 : 30, QStringLiteral("X"));
    else
        p.print(17, paid ? 50 : 57, QStringLiteral("X"));

    p.printRight(20, 11, columnNumber(bill, "PESO_FRETE", "0.00"));
    p.printRight(20, 29, columnNumber(bill, "VALOR_SUBTOTAL", "0.00"));
    p.printRight(20, 43, QStringLiteral("0,00")); // the form's two fee boxes always read zero
    p.printRight(20, 56, QStringLiteral("0,00"));
    p.printRight(20, 66, columnNumber(bill, "VALOR_DESPESAS", "0.00"));
    p.printRight(20, 76, columnNumber(bill, "VALOR_OUTROS", "0.00"));
    p.printRight(20, 94, columnNumber(bill, "VALOR_TOTAL", "0.00"));
    p.printRight(20, 110, columnNumber(bill, "BASE_CALCULO", "0.00"));
    p.printRight(20, 119, columnNumber(bill, "ALIQUOTA", "0.0"));
    p.printRight(20, 132, columnNumber(bill, "VALOR_ICMS", "0.00"));

    p.print(23, 3, columnText(bill, "DESCRICAO_NATUREZA"));
    p.print(23, 25, columnNumber(bill, "QTDE_VOLUMES", "0"));
    p.print(23, 37, columnText(bill, "ESPECIE"));
    p.printRight(23, 63, columnNumber(bill, "PESO_FATURA", "0.00"));
    p.printRight(23, 84, columnNumber(bill, "TOTAL_FATURA", "0.00"));
    p.print(25, 3, columnNumber(bill, "NOTA_SAIDA_TRANSPORTADA", "000000"));
    p.print(28, 6, remarksLine(window));
}

// The line count must match the form, because the driver sets it as the page length before opening
// the document.
void printSelvarisBills(TF_Fretes_CTRC &window) { runPrintDriver(window, kSelvarisLinesPerPage, printSelvarisBill); }

} // namespace freight_print
