/*
 * Prints one bill as text items at fixed line and column positions and hands that routine to the
 * print driver, which calls it for each selected bill. Values come from the current row of
 * Q_Fretes, so the list must already stand on the bill and RDprint1 must be open. The routine
 * neither starts a page nor closes the document; the driver does both.
 */
#include "freight_print/layout_brantol.h"

#include "freight_print/bill_values.h"
#include "freight_print/print_driver.h"

namespace freight_print {

using platform::print::Pitch;

void printBrantolBill(TF_Fretes_CTRC &window)
{
    platform::db::Query &bill = window.Q_Fretes;
    platform::print::TextPrinter &p = window.RDprint1;
    // The driver makes 17 cpi the printer's default, so every item here names its pitch; a 10 cpi
    // item without one would come out at 17.
    constexpr Pitch cpi10 = Pitch::Cpi10;
    constexpr Pitch cpi17 = Pitch::Cpi17;

    p.print(6, 86, columnText(bill, "CODIGO_NATUREZA_OPERACAO"), cpi10);
    // Split by position: the date reads "dd/mm/yyyy".
    const QString date = columnText(bill, "DATA_EMISSAO");
    // The offsets skip the slashes: "05/03/2024" gives "05", "03" and "2024" in three separate
    // boxes. An empty date gives three empty texts.
    p.print(8, 83, date.mid(0, 2), cpi10);
    p.print(8, 90, date.mid(3, 2), cpi10);
    p.print(8, 97, date.mid(6, 4), cpi10);

    p.print(10, 11, columnText(bill, "NOME_REMETENTE"), cpi10);
    // The positions are line and column pairs matched by order to the parts of the block, so
    // swapping two pairs would swap the printed data.
    printParty(p, senderBlock(window), {{12, 11}, {13, 11}, {13, 76}, {14, 11}, {15, 11}}, cpi10);

    p.print(17, 11, columnText(bill, "NOME_DESTINATARIO"), cpi10);
    printParty(p, recipientBlock(window), {{19, 11}, {20, 11}, {20, 76}, {21, 11}, {22, 11}}, cpi10);

    // Exactly one box is marked: column 12 when the issuer pays, column 24 in every other case.
    if (paidByIssuer(bill))
        p.print(24, 12, QStringLiteral("X"), cpi10);
    else
        p.print(24, 24, QStringLiteral("X"), cpi10);
    // The entity's city even for a rural-property recipient.
    p.print(24, 63, columnIsNull(bill, "CIDADE_DESTINATARIO") ? columnText(bill, "CID_DESTIN") : columnText(bill, "CIDADE_DESTINATARIO"),
            cpi10);

    p.print(28, 1, columnText(bill, "DESCRICAO_NATUREZA"), cpi17);
    p.print(28, 29, columnNumber(bill, "QTDE_VOLUMES", "0"), cpi10);
    p.print(28, 42, columnText(bill, "ESPECIE"), cpi10);
    p.printRight(28, 71, columnNumber(bill, "PESO_FATURA", "0.00"), cpi10);
    // Read as text, so unlike the numbers around it no mask is applied.
    p.printRight(28, 83, columnText(bill, "M3_LITROS"), cpi10);
    p.print(28, 86, columnNumber(bill, "NOTA_SAIDA_TRANSPORTADA", "000000"), cpi10);
    p.printRight(28, 130, columnNumber(bill, "TOTAL_FATURA", "0.00"), cpi10);

    p.printRight(32, 16, columnNumber(bill, "PESO_FRETE", "0.00"), cpi17);
    p.printRight(32, 35, columnNumber(bill, "VALOR_SUBTOTAL", "0.00"), cpi10);
    p.printRight(32, 47, columnNumber(bill, "VALOR_SEC_CAT", "0.00"), cpi17);
    p.printRight(32, 58, columnNumber(bill, "VALOR_DESPESAS", "0.00"), cpi17);
    p.printRight(32, 67, columnNumber(bill, "VALOR_PEDAGIO", "0.00"), cpi17);
    p.printRight(32, 76, columnNumber(bill, "VALOR_OUTROS", "0.00"), cpi17);
    p.printRight(32, 94, columnNumber(bill, "VALOR_TOTAL", "0.00"), cpi10);
    p.printRight(32, 110, columnNumber(bill, "BASE_CALCULO", "0.00"), cpi10);
    p.printRight(32, 119, columnNumber(bill, "ALIQUOTA", "0.0"), cpi10);
    p.printRight(32, 130, columnNumber(bill, "VALOR_ICMS", "0.00"), cpi10);

    p.print(36, 10, columnText(bill, "RAZAO_SOCIAL_TRANSPORTADORA"), cpi10);
    p.print(36, 78, columnText(bill, "NOME_MOTORISTA"), cpi10);
    p.print(37, 10, columnText(bill, "ENDERECO_TRANSPORTADORA"), cpi10);
    p.print(37, 78, columnText(bill, "CNH_MOTORISTA"), cpi10);
    p.print(37, 105, columnText(bill, "RG_MOTORISTA"), cpi10);
    p.print(38, 10, columnText(bill, "CIDADE_TRANSPORTADORA"), cpi10);
    p.print(38, 78, columnText(bill, "PLACA"), cpi10);
    p.print(38, 112, columnText(bill, "PLACA_CARRETA"), cpi10);
    p.print(39, 10, columnText(bill, "CGC_TRANSPORTADORA"), cpi10);
    p.print(39, 47, columnText(bill, "TELEFONE_TRANSPORTADORA"), cpi10);
    p.print(39, 78, columnText(bill, "CIDADE_PLACA"), cpi10);
    p.print(40, 78, columnText(bill, "FONE_MOTORISTA"), cpi10);
    p.print(40, 105, columnText(bill, "CPF_MOTORISTA"), cpi10);

    p.print(34, 82, remarksLine(window), cpi17);
}

void printBrantolBills(TF_Fretes_CTRC &window) { runPrintDriver(window, kBrantolLinesPerPage, printBrantolBill); }

} // namespace freight_print
