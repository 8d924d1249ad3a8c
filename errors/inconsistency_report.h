#pragma once
// The printed list of accounting inconsistencies: A4 portrait, a header with the title, the
// company and the period (items "pplbEmpresa" and "pplbPeriodo", filled before printing), framed
// column titles, one detail band per inconsistency with its description wrapped in full, and a
// footer with the print date and the page number.
#include "platform/report/report_definition.h"

platform::report::ReportDefinition inconsistencyReport();
