#pragma once
// Reading the current bill of the host's list: value texts and patterns, the rural-property
// look-up and the party blocks both layouts print.
#include "cargas/fretes_ctrc.h"

#include <QString>
#include <optional>

namespace freight_print {

// A column of the current row as text: a null prints nothing; numbers in their general form with
// the decimal separator of the regional settings; dates in the short date format.
QString columnText(platform::db::Query &query, const char *column);

// A column as a number (null as 0) in a fixed pattern: "000000", "0.00", "0.0" or "0".
QString columnNumber(platform::db::Query &query, const char *column, const char *pattern);

bool columnIsNull(platform::db::Query &query, const char *column);

// QUEMPAGA read as an integer, null as 0.
bool paidByIssuer(platform::db::Query &bills);

// The five items of a party.
struct PartyBlock {
    bool ruralProperty = false;
    QString address;
    QString city;
    QString state;
    QString taxId;
    QString registration;
};

// Where a layout prints the five items of a party.
struct Cell {
    int line;
    int column;
};
struct PartyCells {
    Cell address, city, state, taxId, registration;
};

// Prints the block's items in the order address, city, state, tax id, registration, in the default
// font or at `pitch`.
void printParty(platform::print::TextPrinter &printer, const PartyBlock &party, const PartyCells &cells,
                std::optional<platform::print::Pitch> pitch = std::nullopt);

// The sender's and the recipient's blocks. When the party is flagged as a rural property
// (flag equal to 1), the window's Q_PropriedadeRural is read for it first; the recipient's
// delivery address typed on the bill wins field by field.
PartyBlock senderBlock(TF_Fretes_CTRC &window);
PartyBlock recipientBlock(TF_Fretes_CTRC &window);

// The remarks as one line: trimmed, then the window's FlattenLineBreaks.
QString remarksLine(TF_Fretes_CTRC &window);

} // namespace freight_print
