#pragma once
// Writing a document to a file whose kind follows the extension: .txt (item listing), .prn
// (ESC/P) or .pdf.
#include "platform/print/print_document.h"
#include "platform/print/text_printer.h"

#include <QString>
#include <optional>
#include <utility>

namespace platform::print {

enum class DocumentFileKind { Listing, Escp, Pdf };

// By extension, without regard to case; nullopt for any other.
std::optional<DocumentFileKind> documentFileKind(const QString &fileName);

// Raises platform::Error for an unknown extension or a file that cannot be written.
void writeDocumentFile(const PrintDocument &document, const QString &fileName, Accents accents = Accents::Transliterate);

// A text printer's output that writes the closed document to a file instead of previewing or
// printing it, with the printer's accents.
class DocumentFileOutput final : public DocumentOutput {
public:
    explicit DocumentFileOutput(QString fileName) : fileName_(std::move(fileName)) {}
    void preview(const PrintDocument &document, const TextPrinter &printer) override { print(document, printer); }
    void print(const PrintDocument &document, const TextPrinter &printer) override
    {
        writeDocumentFile(document, fileName_, printer.accents);
    }

private:
    QString fileName_;
};

} // namespace platform::print
