/*
 * Parses a UTF-8 translation file into an ordered list of languages and a table of texts per
 * language, then looks texts up by id in the selected language. Loading replaces both tables and
 * selects the first language but leaves the active flag as it was, so translations show only once
 * the flag has been set as well.
 */
#include "platform/i18n/localizer.h"

#include "platform/core/errors.h"

#include <QFile>
#include <QTextStream>

namespace platform::i18n {

void Localizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Não foi possível ler o arquivo de tradução %1: %2").arg(path, file.errorString()));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);

    // Parsed into locals, so an error thrown midway leaves the earlier translations in place.
    QStringList languages;
    QHash<QString, QHash<QString, QString>> texts;
    QString section;
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // An entry such as "=Text" (eq is 0) has no key, and one above the first section has no
        // owner; both are refused.
        if (eq <= 0 || section.isEmpty())
            throw Error(QStringLiteral("Arquivo de tradução %1 inválido na linha %2").arg(path).arg(lineNumber));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // The key's number is not read: the order of the lines gives the index, so "2=English"
        // written first becomes index 0.
        if (section.compare(QLatin1String("Languages"), Qt::CaseInsensitive) == 0)
            languages << value;
        else
            texts[section].insert(key, value);
    }
    if (languages.isEmpty())
        throw Error(QStringLiteral("Arquivo de tradução %1 sem a seção [Languages]").arg(path));
    languages_ = languages;
    texts_ = texts;
    languageIndex_ = 0;
}

void Localizer::setLanguageIndex(int index)
{
    // With two languages, -1 becomes 0 and 5 becomes 1. An empty list is handled apart because its
    // upper bound would be -1, below the lower one.
    languageIndex_ = languages_.isEmpty() ? 0 : std::clamp(index, 0, int(languages_.size()) - 1);
}

// Turns the active flag off too, not only the tables.
void Localizer::clear() { *this = Localizer(); }

QString Localizer::text(const QString &id, const QString &fallback) const
{
    if (!active_ || languages_.isEmpty())
        return fallback;
    // The section name must match the listed language letter for letter; a language without a
    // section yields an empty table and so the fallback.
    return texts_.value(languages_[languageIndex_]).value(id, fallback);
}

Localizer &localizer()
{
    static Localizer instance;
    return instance;
}

} // namespace platform::i18n
