#pragma once
// Routines the screens share. Each database routine runs one statement on Data_Base through a
// temporary query and lets database errors go back to the caller.
#include "platform/core/datetime.h"
#include "platform/core/variant.h"

#include <QString>

class QWidget;

// "<Todas>" for a code of 0 or less (without touching the database); otherwise the company's name
// with the letters a to z raised; empty for an unknown code.
QString CompanyName(double codigoEmpresa);

// The value of one column of QUARV.CONFIG_QUARV, or Null when the table has no row. The column
// name comes from the calling code and must be a plain identifier (Error otherwise).
platform::Variant ConfigValue(const QString &columnName);

// The session's current company (a null company reads 0).
platform::Variant CurrentCompany();

// The database server's date and time.
platform::DateTime ServerClock();

// Checks a typed date range, warning and moving the focus to the offending edit when one is given.
bool CheckDateRange(QWidget *startEdit, QWidget *endEdit, platform::DateTime start, platform::DateTime end);
