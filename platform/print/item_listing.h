#pragma once
// The plain item listing of a document, for tests and scripts: one item a line in print order,
// tab-separated: page, line, column where the text starts, font ("default", "10", "12", "17" or
// "20"), text with backslash, tab, CR and LF written as \\, \t, \r and \n. UTF-8, LF line ends.
#include "platform/print/print_document.h"

#include <QString>

namespace platform::print {

QString itemListing(const PrintDocument &document);

// Raises platform::Error when the file cannot be written.
void writeItemListing(const PrintDocument &document, const QString &fileName);

} // namespace platform::print
