#pragma once
// The statements of the lookup dialogs, built as plain functions: the dialogs only collect what
// the user chose (column, operator, letter-case mode, value, clicked title) and hand it here.
//
// Typed text enters a statement only as the body of a string literal whose quotes are doubled
// (platform::QuotedSqlLiteral), so it can only ever be data. Column names come from the result
// columns of the caller's own statement and are written as double-quoted identifiers with any
// inner double quote doubled. Pure functions, no database, no widgets.
#include <QString>
#include <QStringList>
#include <vector>

namespace lookup {

// Comment lines that mark where a filter and a sort clause go. The caller's statement is never
// parsed: the dialogs add these as lines of their own after it.
inline const QString WhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString OrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// Operator lists of the search panels, in list order.
QStringList operatorsPesquisa5();  // "Iniciado", "Finalizado", "Contendo", comparisons
QStringList operatorsPesquisa2();  // "Contendo", "Iniciado", "Finalizado", comparisons

// The letter-case buttons: "Maiúsculas", "Minúsculas", "Idêntico".
enum class LetterCase { Upper, Lower, Identical };

// What the user chose on a search panel.
struct SearchFilter {
    QString column;    // a result column name of the caller's statement
    QString operador;  // one entry of the operator list
    LetterCase letterCase = LetterCase::Upper;
    QString value;     // as typed
};

// `name` as a double-quoted identifier, inner double quotes doubled.
QString QuotedName(const QString &name);

// The predicate that follows the column expression, trailing blank included:
// "LIKE '%v%' ", "LIKE 'v%' ", "LIKE '%v' " or "<op> 'v' ", v being `valor` trimmed (codes <= 32)
// with its quotes doubled; "%" and "_" keep their LIKE meaning. Raises platform::Error for an
// operator outside the lists (an empty one included).
QString Predicado(const QString &operador, const QString &valor);

// "Upper("col")", "Lower("col")" or "col" quoted, by letter-case mode.
QString ColumnExpression(const QString &column, LetterCase letterCase);
// The value upper- or lower-cased (ASCII letters only) or as typed, by letter-case mode.
QString CaseValue(const QString &value, LetterCase letterCase);
// "WHERE " + column expression + " " + Predicado(operator, cased value). Raises platform::Error
// when no column was chosen.
QString FilterLine(const SearchFilter &filter);

// The wrapped statement of the match-mode dialogs: "SELECT * FROM (", `sql`, ")", the WHERE
// marker, the ORDER BY marker and, when `orderField` is not blank, "ORDER BY " + its quoted name.
QStringList WrappedStatement(const QString &sql, const QString &orderField = QString());
// The wrapped statement of the multi-select dialog: "SELECT T.*  FROM (", `sql`, ") T ", markers.
QStringList WrappedReportStatement(const QString &sql);

// Index of the last line that is `marker` (surrounding blanks ignored), -1 when none. A line that
// merely contains the marker's text (a typed value, the caller's own statement) never counts.
int LastMarkerLine(const QStringList &lines, const QString &marker);
// Replaces what lies between the WHERE marker and the ORDER BY marker by `filterLine`, keeping
// both markers and anything after the ORDER BY marker. Raises platform::Error when the markers
// are missing or out of order.
void PlaceFilter(QStringList &lines, const QString &filterLine);
// Replaces the ORDER BY marker and everything after it by the marker and "ORDER BY " + the quoted
// field name (ascending). Appends the marker first when there is none.
void PlaceOrder(QStringList &lines, const QString &fieldName);

// The multi-select dialog's active-state line: " AND <flag> = 1 " (only active ticked),
// " AND <flag> = 0 " (only inactive ticked), "" (both). Neither ticked is the dialog's message.
QString ActiveConditionLine(const QString &flagColumn, bool ativos, bool inativos);

// Column list of the match-mode dialogs: the field names with the row identifier ("ROWID" in any
// case, the last one) removed; `selected` is the entry that `defaultField` (1-based, counted with
// the row identifier) picks, -1 when out of range or when it picked the row identifier.
struct ColumnChoices {
    QStringList entries;
    int selected = -1;
};
ColumnChoices ColumnChoicesFor(const QStringList &fieldNames, int defaultField, bool dropRowId);
bool IsRowIdName(const QString &fieldName);

// Column layout of the multi-select dialog's table view: position 0 is the check box column,
// 1 to 9 the display columns, 10 the active flag. Fields are bound by position (from view column 0
// in multi-select mode, from 1 in single mode); view column 10, when no field reaches it, is bound
// by the dialog to the flag column's name.
struct ReportLayout {
    static constexpr int ViewColumns = 11;
    static constexpr int FlagViewColumn = 10;
    static constexpr int DisplayColumns = 9;
    std::vector<int> viewField = std::vector<int>(ViewColumns, -1);  // view column -> field index, -1: none
    std::vector<bool> viewVisible = std::vector<bool>(ViewColumns, false);
    QStringList entries;   // the search panel's column list (display columns)
    int selected = -1;     // entry picked by DefaultField
    int flagField = -1;    // field index of the active flag, -1 when not among the fields
    int selField = -1;     // field index of SEL (multi-select mode)
    bool autoWidth = true; // false: every column sized to its content
};
// Raises platform::Error when the statement has more than nine display columns.
ReportLayout ReportLayoutFor(const QStringList &fieldNames, const QString &flagColumn, bool multiSelect,
                             int defaultField);
// The flag column in use: the given name, or "ATIVO" when none was given and the letters ATIVO
// occur anywhere in the statement (ASCII upper-cased).
QString FlagColumnFor(const QString &givenName, const QString &sql);

// The simple dialog's search word: ASCII upper-cased, trimmed, with LIKE wildcards by match mode.
enum class MatchMode { Contains, StartsWith, EndsWith };
QString SearchPattern(const QString &text, MatchMode mode);

// The simple dialog's title-click sort: the statement `lines` (each taken as followed by CR LF)
// cut at its first "where" and first "order by" (ASCII letter case ignored, also inside longer
// words), reassembled, with " order by " + quoted name + direction appended. The direction is
// " DESC /* ORDER DESC */" when the text already sorts ascending by that column through an earlier
// click, " ASC /* ORDER ASC */" otherwise. Returns the new statement as one line.
QString TitleSortStatement(const QStringList &lines, const QString &fieldName);

} // namespace lookup
