/*
 * Picks one of three writers from the file name's extension and hands it the document; the
 * extension is judged before any writer runs, so an unknown one raises without anything being
 * written.
 */
#include "platform/print/document_file.h"

#include "platform/core/errors.h"
#include "platform/print/escp_output.h"
#include "platform/print/item_listing.h"
#include "platform/print/painted_output.h"

namespace platform::print {

std::optional<DocumentFileKind> documentFileKind(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return DocumentFileKind::Listing;
    if (fileName.endsWith(QLatin1String(".prn"), Qt::CaseInsensitive))
        return DocumentFileKind::Escp;
    if (fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return DocumentFileKind::Pdf;
    return std::nullopt;
}

void writeDocumentFile(const PrintDocument &document, const QString &fileName, Accents accents)
{
    const auto kind = documentFileKind(fileName);
    if (!kind)
        throw Error(QStringLiteral("Tipo de arquivo desconhecido: %1 (use .txt, .prn ou .pdf)").arg(fileName));
    // Only the ESC/P writer is given the accents; the listing and the PDF come out the same
    // whatever the caller chose.
    switch (*kind) {
    case DocumentFileKind::Listing: writeItemListing(document, fileName); break;
    case DocumentFileKind::Escp: writeEscp(document, fileName, accents); break;
    case DocumentFileKind::Pdf: writePdf(document, fileName); break;
    }
}

} // namespace platform::print
