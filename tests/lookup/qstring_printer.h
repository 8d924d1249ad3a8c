/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they must share QString's
 * namespace and be declared before a test prints such values.
 */
#pragma once
// Readable QString values in GoogleTest failure messages.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &lines, std::ostream *out)
{
    *out << '{';
    for (const QString &line : lines)
        *out << "\n  \"" << line.toStdString() << '"';
    *out << " }";
}
