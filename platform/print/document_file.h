#pragma once
// Writing a document to a file whose kind follows the extension: .txt (item listing), .prn
// (ESC/P) or .pdf.
#include "platform/print/print_document.h"
#include "platform/print/text_printer.h"

#include <QString>
#include <optional>

namespace platform::print {

enum class DocumentFileKind { Listing, Escp, Pdf };

// By extension, without regard to case; nullopt for any other.
std::optional<DocumentFileKind> documentFileKind(const QString &fileName);

// Raises platform::Error for an unknown extension or a file that cannot be written.
void writeDocumentFile(const PrintDocument &document, const QString &fileName, Accents accents = Accents::Transliterate);

} // namespace platform::print
