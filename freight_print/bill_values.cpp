/*
 * Turns columns of the current bill into printable texts and gathers the address data of its
 * sender and recipient. senderBlock and recipientBlock read the window's Q_Fretes and, for a party
 * flagged as a rural property, run Q_PropriedadeRural with the id found on the bill. Their
 * PartyBlock holds finished texts, which printParty places at the cells a layout supplies.
 * Q_Fretes must already stand on the bill to print, since nothing here moves it.
 */
#include "freight_print/bill_values.h"

#include "platform/core/format.h"
#include "platform/core/text.h"

namespace freight_print {
namespace {

using platform::db::Query;

bool flaggedAsRuralProperty(Query &bills, const char *flagColumn)
{
    return bills.fieldByName(QLatin1String(flagColumn)).asFloat() == 1.0;
}

// Step P: the party's property, read into Q_PropriedadeRural. Without a row every column is null.
Query &readRuralProperty(TF_Fretes_CTRC &window, const char *idColumn)
{
    // Both parties share this one query, so reading the second replaces the row of the first. The
    // blocks therefore copy the texts out and keep no reference to it.
    Query &property = window.Q_PropriedadeRural;
    // Closed before the new id is set, so that the open below runs the statement for this party.
    property.close();
    property.paramByName(QStringLiteral("Propriedade")).setFloat(window.Q_Fretes.fieldByName(QLatin1String(idColumn)).asFloat());
    property.open();
    return property;
}

// The typed column of the bill when it holds a value, else the fallback text.
QString typedOr(Query &bills, const char *typedColumn, const QString &fallback)
{
    // Only a null gives way to the fallback. The caller has already worked out the fallback text,
    // even when the typed column wins.
    return columnIsNull(bills, typedColumn) ? fallback : columnText(bills, typedColumn);
}

} // namespace

QString columnText(Query &query, const char *column)
{
    return platform::FormatValue(query.fieldByName(QLatin1String(column)).value());
}

QString columnNumber(Query &query, const char *column, const char *pattern)
{
    return platform::FormatFloat(QLatin1String(pattern), query.fieldByName(QLatin1String(column)).asFloat());
}

bool columnIsNull(Query &query, const char *column) { return query.fieldByName(QLatin1String(column)).isNull(); }

// A null QUEMPAGA reads as 0 and so counts as paid by the issuer.
bool paidByIssuer(Query &bills) { return bills.fieldByName(QStringLiteral("QUEMPAGA")).asInteger() == 0; }

// The braces fill PartyBlock by position, so the order must follow its fields: flag, address,
// city, state, tax id, registration. For a rural property the PROPRIEDADE column takes the place
// of the address.
PartyBlock senderBlock(TF_Fretes_CTRC &window)
{
    Query &bills = window.Q_Fretes;
    if (!flaggedAsRuralProperty(bills, "PROPRIEDADE_RURAL_REMETENTE"))
        return {false, columnText(bills, "END_REMETENTE"), columnText(bills, "CID_REMETENTE"), columnText(bills, "UF_REMETENTE"),
                columnText(bills, "CPF_CNPJ_REMETENTE"), columnText(bills, "RG_INSC_REMETENTE")};
    Query &property = readRuralProperty(window, "ID_PROPRIEDADE_REMETENTE");
    return {true, columnText(property, "PROPRIEDADE"), columnText(property, "CIDADE"), columnText(property, "UF"),
            columnText(property, "CPF"), columnText(property, "INSCRICAO")};
}

// Address, city and state are chosen one by one: with only CIDADE_DESTINATARIO typed, that city is
// printed with the address and state of the register or the property. Tax id and registration have
// no typed counterpart.
PartyBlock recipientBlock(TF_Fretes_CTRC &window)
{
    Query &bills = window.Q_Fretes;
    if (!flaggedAsRuralProperty(bills, "PROPRIEDADE_RURAL_DESTINATARIO"))
        return {false, typedOr(bills, "ENDERECO_DESTINATARIO", columnText(bills, "END_DESTIN")),
                typedOr(bills, "CIDADE_DESTINATARIO", columnText(bills, "CID_DESTIN")),
                typedOr(bills, "UF_DESTINATARIO", columnText(bills, "UF_DESTIN")), columnText(bills, "CPF_CNPJ_DESTINATARIO"),
                columnText(bills, "RG_INSC_DESTINATARIO")};
    Query &property = readRuralProperty(window, "ID_PROPRIEDADE_DESTINATARIO");
    return {true, typedOr(bills, "ENDERECO_DESTINATARIO", columnText(property, "PROPRIEDADE")),
            typedOr(bills, "CIDADE_DESTINATARIO", columnText(property, "CIDADE")),
            typedOr(bills, "UF_DESTINATARIO", columnText(property, "UF")), columnText(property, "CPF"),
            columnText(property, "INSCRICAO")};
}

void printParty(platform::print::TextPrinter &printer, const PartyBlock &party, const PartyCells &cells,
                std::optional<platform::print::Pitch> pitch)
{
    // Without a pitch the shorter overload is called, which leaves the font to the printer.
    const auto print = [&](Cell cell, const QString &text) {
        if (pitch)
            printer.print(cell.line, cell.column, text, *pitch);
        else
            printer.print(cell.line, cell.column, text);
    };
    print(cells.address, party.address);
    print(cells.city, party.city);
    print(cells.state, party.state);
    print(cells.taxId, party.taxId);
    print(cells.registration, party.registration);
}

QString remarksLine(TF_Fretes_CTRC &window)
{
    // Flattening goes through the window because its class decides how: CFreightWindow may hand
    // the text to a routine of the host.
    return window.FlattenLineBreaks(platform::Trim(columnText(window.Q_Fretes, "OBSERVACAO")));
}

} // namespace freight_print
