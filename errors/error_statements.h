#pragma once
// The statements of the error window and of the accounting inconsistency report, in one place.
// Each runs on Data_Base.
#include <QString>
#include <QStringList>

namespace error_statements {

// The text to show for an error: binds :1 to the complete message; column MENSAGEM.
QString messageLookup();
// Has the server record the on-line accounting's inconsistencies.
QString recordInconsistencies();
// Clears the recorded inconsistencies and their table.
QString clearInconsistencies();
// Every recorded inconsistency with its description cut to 250 characters (column DESCRICAO),
// ordered by date, then kind of document.
QStringList inconsistencyList();

} // namespace error_statements
