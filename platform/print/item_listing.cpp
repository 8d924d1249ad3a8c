/*
 * Turns each item into one tab-separated record, in the order the document holds them, with no
 * sorting here; the text comes last and is the only field escaped, so a record never spans two
 * lines.
 */
#include "platform/print/item_listing.h"

#include "platform/core/replacing_file.h"

namespace platform::print {
namespace {

void appendEscaped(QString &out, const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Escaping the backslash itself keeps the listing reversible: otherwise a real tab and a
        // typed backslash followed by t would look alike.
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        default: out += c;
        }
    }
}

} // namespace

QString itemListing(const PrintDocument &document)
{
    QString out;
    for (const PrintItem &item : document.items()) {
        out += QString::number(item.page) + QLatin1Char('\t') + QString::number(item.line) + QLatin1Char('\t')
            + QString::number(item.column) + QLatin1Char('\t') + fontName(item.pitch) + QLatin1Char('\t');
        appendEscaped(out, item.text);
        out += QLatin1Char('\n');
    }
    return out;
}

void writeItemListing(const PrintDocument &document, const QString &fileName)
{
    replaceFileWith(fileName, itemListing(document).toUtf8());
}

} // namespace platform::print
