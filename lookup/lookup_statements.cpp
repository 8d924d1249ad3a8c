/*
 * Builds the SQL text, column choices and grid layout for the searches, from its arguments alone
 * and without running a query. The wrappers place the caller's statement in a subquery followed by
 * two marker lines; PlaceFilter and PlaceOrder later find those markers and rewrite the lines
 * around them, so repeated searches replace each other instead of piling up. FilterLine applies
 * one letter case to both column and value before joining them. TitleSortStatement ignores the
 * markers and works on the statement's text. Unusable input raises platform::Error.
 */
#include "lookup/lookup_statements.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace lookup {

namespace {

const QString Contendo = QStringLiteral("Contendo");
const QString Iniciado = QStringLiteral("Iniciado");
const QString Finalizado = QStringLiteral("Finalizado");

// Serves both as the tail of the operator lists and as the set Predicado accepts, so an operator
// added here is offered and allowed at once.
QStringList comparisons()
{
    return {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
            QStringLiteral(">="), QStringLiteral("<>")};
}

} // namespace

// Order matters because defaults are given by position: the default operator 3 in
// TParametrosPesquisa is "Contendo" in this list, but would be "Finalizado" in the next one.
QStringList operatorsPesquisa5() { return QStringList{Iniciado, Finalizado, Contendo} + comparisons(); }

QStringList operatorsPesquisa2() { return QStringList{Contendo, Iniciado, Finalizado} + comparisons(); }

// Doubling an inner quote keeps it part of the name: a"b becomes "a""b". In standard SQL a quoted
// name must match the column's exact spelling, including letter case.
QString QuotedName(const QString &name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString Predicado(const QString &operador, const QString &valor)
{
    // Outer blanks are dropped for every operator. With " ana " the patterns are %ana% for
    // "Contendo", ana% for "Iniciado" and %ana for "Finalizado"; an empty value gives %% or %,
    // which match any non-null text.
    const QString value = platform::Trim(valor);
    if (operador == Contendo)
        return QStringLiteral("LIKE ") + platform::QuotedSqlLiteral(QLatin1Char('%') + value + QLatin1Char('%')) + QLatin1Char(' ');
    if (operador == Iniciado)
        return QStringLiteral("LIKE ") + platform::QuotedSqlLiteral(value + QLatin1Char('%')) + QLatin1Char(' ');
    if (operador == Finalizado)
        return QStringLiteral("LIKE ") + platform::QuotedSqlLiteral(QLatin1Char('%') + value) + QLatin1Char(' ');
    // The operator is written into the statement as it stands, so only the listed ones pass.
    if (!comparisons().contains(operador))
        throw platform::Error(QStringLiteral("Selecione um operador de pesquisa válido."));
    return operador + QLatin1Char(' ') + platform::QuotedSqlLiteral(value) + QLatin1Char(' ');
}

QString ColumnExpression(const QString &column, LetterCase letterCase)
{
    switch (letterCase) {
    case LetterCase::Upper:
        return QStringLiteral("Upper(") + QuotedName(column) + QLatin1Char(')');
    case LetterCase::Lower:
        return QStringLiteral("Lower(") + QuotedName(column) + QLatin1Char(')');
    case LetterCase::Identical:
        break;
    }
    return QuotedName(column);
}

QString CaseValue(const QString &value, LetterCase letterCase)
{
    switch (letterCase) {
    case LetterCase::Upper:
        return platform::UpperCase(value);
    case LetterCase::Lower:
        return platform::LowerCase(value);
    case LetterCase::Identical:
        break;
    }
    return value;
}

QString FilterLine(const SearchFilter &filter)
{
    // No column would give the zero-length name "", which the database rejects in obscure words.
    if (filter.column.isEmpty())
        throw platform::Error(QStringLiteral("Selecione a coluna da pesquisa."));
    // Example: column NOME, upper case, "Contendo" and the value "Ana" compare Upper("NOME") with
    // the pattern %ANA%. Changing the case on one side only would lose matches.
    return QStringLiteral("WHERE ") + ColumnExpression(filter.column, filter.letterCase) + QLatin1Char(' ')
           + Predicado(filter.operador, CaseValue(filter.value, filter.letterCase));
}

QStringList WrappedStatement(const QString &sql, const QString &orderField)
{
    // The caller's statement stays one list entry whatever line breaks it holds, so the markers
    // start out at indexes 3 and 4.
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), WhereMarker, OrderByMarker};
    const QString order = platform::Trim(orderField);
    if (!order.isEmpty())
        lines << QStringLiteral("ORDER BY ") + QuotedName(order);
    return lines;
}

QStringList WrappedReportStatement(const QString &sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), WhereMarker, OrderByMarker};
}

int LastMarkerLine(const QStringList &lines, const QString &marker)
{
    // Searching from the end finds the wrapper's own marker even if the caller's statement, which
    // comes earlier, has an identical line.
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (platform::Trim(lines[i]) == marker)
            return i;
    return -1;
}

void PlaceFilter(QStringList &lines, const QString &filterLine)
{
    const int where = LastMarkerLine(lines, WhereMarker);
    const int order = LastMarkerLine(lines, OrderByMarker);
    // A missing order marker is -1 and so also fails the second test; past this point the range to
    // remove is never negative.
    if (where < 0 || order < where)
        throw platform::Error(QStringLiteral("A consulta não tem as marcas de filtro e ordem."));
    lines.remove(where, order - where);
    lines.insert(where, WhereMarker);
    lines.insert(where + 1, filterLine);
}

void PlaceOrder(QStringList &lines, const QString &fieldName)
{
    // Everything from the marker to the end goes, so an earlier sort is replaced. Without a
    // marker, both lines are simply appended.
    const int order = LastMarkerLine(lines, OrderByMarker);
    if (order >= 0)
        lines.remove(order, lines.size() - order);
    lines << OrderByMarker << QStringLiteral("ORDER BY ") + QuotedName(fieldName);
}

// The line starts with AND, so it can only extend a condition already present. Both boxes ticked,
// or neither, means no restriction and gives a null string. The column name is written unquoted.
QString ActiveConditionLine(const QString &flagColumn, bool ativos, bool inativos)
{
    if (ativos && !inativos)
        return QStringLiteral(" AND ") + flagColumn + QStringLiteral(" = 1 ");
    if (inativos && !ativos)
        return QStringLiteral(" AND ") + flagColumn + QStringLiteral(" = 0 ");
    return QString();
}

bool IsRowIdName(const QString &fieldName) { return platform::UpperCase(fieldName) == QLatin1String("ROWID"); }

ColumnChoices ColumnChoicesFor(const QStringList &fieldNames, int defaultField, bool dropRowId)
{
    // The 1-based default becomes a 0-based index; out of range leaves -1, nothing selected.
    ColumnChoices choices{fieldNames, -1};
    if (defaultField >= 1 && defaultField <= fieldNames.size())
        choices.selected = defaultField - 1;
    if (!dropRowId)
        return choices;
    int rowId = -1;
    for (int i = 0; i < fieldNames.size(); ++i)
        if (IsRowIdName(fieldNames[i]))
            rowId = i;
    if (rowId < 0)
        return choices;
    // Removing an entry shifts those after it. With ROWID, COD, NOME and default 3, the selection
    // starts at 2 and becomes 1, still NOME; with default 1 it was ROWID itself and becomes -1.
    choices.entries.removeAt(rowId);
    // The chosen column stays chosen; the row identifier itself is no choice.
    if (choices.selected == rowId)
        choices.selected = -1;
    else if (choices.selected > rowId)
        --choices.selected;
    return choices;
}

QString FlagColumnFor(const QString &givenName, const QString &sql)
{
    // A given name is returned unchanged and takes precedence; detection looks at the statement's
    // text in any letter case.
    if (!givenName.isEmpty())
        return givenName;
    return platform::UpperCase(sql).contains(QLatin1String("ATIVO")) ? QStringLiteral("ATIVO") : QString();
}

ReportLayout ReportLayoutFor(const QStringList &fieldNames, const QString &flagColumn, bool multiSelect,
                             int defaultField)
{
    ReportLayout layout;
    // View column 0 is kept for the tick boxes, so without multi-select the first field goes to
    // view column 1.
    const int firstView = multiSelect ? 0 : 1;
    for (int i = 0; i < fieldNames.size(); ++i) {
        const QString upper = platform::UpperCase(fieldNames[i]);
        // Only the field name is upper-cased, so the flag name has to arrive in upper case to be
        // found. If a name occurs twice, the last one counts.
        if (!flagColumn.isEmpty() && upper == flagColumn)
            layout.flagField = i;
        if (multiSelect && upper == QLatin1String("SEL"))
            layout.selField = i;
    }
    const int displayColumns =
        int(fieldNames.size()) - (layout.flagField >= 0 ? 1 : 0) - (layout.selField >= 0 ? 1 : 0);
    if (displayColumns > ReportLayout::DisplayColumns)
        throw platform::Error(QStringLiteral("A pesquisa exibe no máximo %1 colunas; a consulta tem %2.")
                                  .arg(ReportLayout::DisplayColumns)
                                  .arg(displayColumns));
    // Nine display columns plus SEL and the flag always fit the eleven view columns.
    for (int i = 0; i < fieldNames.size() && i + firstView < ReportLayout::ViewColumns; ++i)
        layout.viewField[i + firstView] = i;

    // Entries by field index, so that removing one never shifts the other.
    std::vector<int> entryFields;
    for (int i = 0; i < fieldNames.size(); ++i)
        if (i != layout.flagField)
            entryFields.push_back(i);
    // The count leaves out the flag but still includes SEL, hence the n - 1 below. For SEL, COD,
    // NOME, ATIVO with ATIVO as flag, n is 3 and views 1 and 2 are shown; the flag sits in view 3
    // and stays hidden, which relies on it being the last field.
    const int n = int(entryFields.size());
    const int lastShown = multiSelect ? n - 1 : n;
    for (int view = 1; view < ReportLayout::FlagViewColumn; ++view)
        layout.viewVisible[view] = view <= lastShown && layout.viewField[view] >= 0;
    layout.viewVisible[0] = multiSelect;
    layout.autoWidth = n <= 3;

    // SEL leaves the list only now, after the widths and visibility were worked out with it, so
    // the default column counts display columns alone.
    std::erase(entryFields, layout.selField);
    for (int field : entryFields)
        layout.entries << fieldNames[field];
    if (defaultField >= 1 && defaultField <= layout.entries.size())
        layout.selected = defaultField - 1;
    return layout;
}

QString SearchPattern(const QString &text, MatchMode mode)
{
    // The text is always upper-cased: " ana" gives %ANA%, ANA% or %ANA depending on the mode.
    const QString word = platform::Trim(platform::UpperCase(text));
    switch (mode) {
    case MatchMode::Contains:
        return QLatin1Char('%') + word + QLatin1Char('%');
    case MatchMode::StartsWith:
        return word + QLatin1Char('%');
    case MatchMode::EndsWith:
        break;
    }
    return QLatin1Char('%') + word;
}

QString TitleSortStatement(const QStringList &lines, const QString &fieldName)
{
    static const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const QString &line : lines)
        text += line + crlf;
    // Used only to locate the keywords in any letter case; the pieces are cut from the original
    // text, so literals keep their case.
    const QString lower = platform::LowerCase(text);
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype order = lower.indexOf(QLatin1String("order by"));
    const qsizetype end = text.size() - crlf.size();  // the final line break is not part of a clause

    // Cut into base, filter part and order part. The filter starts one character after "where"
    // and the order part one character after "order by".
    auto part = [&](qsizetype from, qsizetype to) { return to > from ? text.mid(from, to - from) : QString(); };
    QString base = text;
    QString filter;
    if (where >= 0) {
        base = text.left(where);
        // The 6 is the five letters of "where" plus the separator after it. The filter runs up to
        // "order by" or, without one, to the end less the final line break.
        filter = part(where + 6, order >= 0 ? order : end);
    } else if (order >= 0) {
        base = text.left(order);
    }

    QString statement = base;
    if (!filter.isEmpty())
        statement += QStringLiteral(" where ") + platform::Trim(filter);
    const QString quoted = QuotedName(fieldName);
    static const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    static const QString descending = QStringLiteral(" DESC /* ORDER DESC */");
    // Matches the exact text written below, comment included, so the direction is remembered in
    // the statement itself: the first call on NOME sorts ASC, the next on that result DESC, the
    // one after ASC again. Another column starts at ASC.
    const bool sortedAscending = text.contains(QStringLiteral(" order by ") + quoted + ascending);
    // Always sort: the caller's own "order by" is cut away above, even when it names this column.
    statement += QStringLiteral(" order by ") + quoted + (sortedAscending ? descending : ascending);
    return statement;
}

} // namespace lookup
