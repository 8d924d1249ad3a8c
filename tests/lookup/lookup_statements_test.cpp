// Statement building of the lookup dialogs, without database or windows: exact lines for searches,
// sorts and both together, and typed text that can only ever be data.
#include "lookup/lookup_statements.h"
#include "tests/lookup/qstring_printer.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

#include <gtest/gtest.h>

using namespace lookup;

namespace {

const QString Caller = QStringLiteral("select codigo as \"Código\", nome from pessoa");

// Reads the SQL string literal that starts at `from` (a quote) the way the database does: a
// doubled quote is one quote of data, a single one ends the literal. Returns the data and moves
// `from` past the closing quote; -1 when the literal never ends.
QString readLiteral(const QString &text, qsizetype &from)
{
    QString data;
    for (qsizetype i = from + 1; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\''))
            data += text[i];
        else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\''))
            data += text[++i];
        else {
            from = i + 1;
            return data;
        }
    }
    from = -1;
    return data;
}

const QStringList hostileValues{
    QStringLiteral("O'Brien"),
    QStringLiteral("'"),
    QStringLiteral("''"),
    QStringLiteral("x' OR '1'='1"),
    QStringLiteral("'; DELETE FROM pessoa; --"),
    QStringLiteral("*/ OR 1=1 /*"),
    QStringLiteral("-- comentário"),
    QStringLiteral("a;b"),
    QStringLiteral("/* Clausula WHERE */"),
    QStringLiteral("/* Clausula ORDER BY */ ORDER BY 1"),
    QStringLiteral("\\'"),
    QStringLiteral(":WordSearch"),
};

} // namespace

TEST(Predicado, followsTheOperatorTable)
{
    struct Case {
        const char *operador;
        const char *valor;
        const char *expected;
    };
    const Case cases[] = {
        {"Contendo", "abc", "LIKE '%abc%' "},
        {"Iniciado", "abc", "LIKE 'abc%' "},
        {"Finalizado", "abc", "LIKE '%abc' "},
        {"=", "10", "= '10' "},
        {"<", "10", "< '10' "},
        {"<=", "10", "<= '10' "},
        {">", "10", "> '10' "},
        {">=", "10", ">= '10' "},
        {"<>", "10", "<> '10' "},
        // Trimmed of blanks and control characters, inner blanks kept.
        {"Contendo", " \t a b \r\n", "LIKE '%a b%' "},
        {"Iniciado", "", "LIKE '%' "},
        {"=", "", "= '' "},
        // Wildcards typed by the user keep their meaning.
        {"Contendo", "5%_", "LIKE '%5%_%' "},
        // Quotes are doubled.
        {"Contendo", "D'Ávila", "LIKE '%D''Ávila%' "},
        {"=", "'", "= '''' "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor)), QString::fromUtf8(c.expected))
            << c.operador << " " << c.valor;
}

TEST(Predicado, refusesOperatorsOutsideTheLists)
{
    for (const char *op : {"", "contendo", "LIKE", "= '' OR 1=1 --", "!="})
        EXPECT_THROW(Predicado(QString::fromUtf8(op), QStringLiteral("x")), platform::Error) << op;
}

TEST(Predicado, typedTextIsOnlyEverOneLiteral)
{
    for (const QString &op : operatorsPesquisa5()) {
        for (const QString &value : hostileValues) {
            const QString predicate = Predicado(op, value);
            qsizetype at = predicate.indexOf(QLatin1Char('\''));
            ASSERT_GT(at, 0);
            const QString head = predicate.left(at);
            const QString data = readLiteral(predicate, at);
            ASSERT_NE(at, -1) << predicate.toStdString();
            // One literal, then only the trailing blank: nothing typed escaped into the statement.
            EXPECT_EQ(predicate.mid(at), QStringLiteral(" ")) << predicate.toStdString();
            if (op.front().isLetter()) {
                EXPECT_EQ(head, QStringLiteral("LIKE "));
                EXPECT_TRUE(data.contains(value)) << predicate.toStdString();
            } else {
                EXPECT_EQ(head, op + QLatin1Char(' '));
                EXPECT_EQ(data, value);
            }
        }
    }
}

TEST(FilterLine, letterCaseModes)
{
    struct Case {
        LetterCase mode;
        const char *column;
        const char *op;
        const char *value;
        const char *expected;
    };
    const Case cases[] = {
        {LetterCase::Upper, "Nome Fantasia", "Contendo", "joão", "WHERE Upper(\"Nome Fantasia\") LIKE '%JOãO%' "},
        {LetterCase::Lower, "Código", "Iniciado", "ÁGUA Mole", "WHERE Lower(\"Código\") LIKE 'Água mole%' "},
        {LetterCase::Identical, "Placa", "=", " ABC-1234 ", "WHERE \"Placa\" = 'ABC-1234' "},
        {LetterCase::Identical, "Código", "<", "9", "WHERE \"Código\" < '9' "},
        {LetterCase::Upper, "a\"b", "Finalizado", "x", "WHERE Upper(\"a\"\"b\") LIKE '%X' "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilterLine({QString::fromUtf8(c.column), QString::fromUtf8(c.op), c.mode, QString::fromUtf8(c.value)}),
                  QString::fromUtf8(c.expected));
    EXPECT_THROW(FilterLine({QString(), QStringLiteral("="), LetterCase::Upper, QStringLiteral("1")}), platform::Error);
}

TEST(OperatorLists, inTheirOrder)
{
    EXPECT_EQ(operatorsPesquisa5(), (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(operatorsPesquisa2(), (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
}

TEST(WrappedStatement, linesAroundTheCallersStatement)
{
    EXPECT_EQ(WrappedStatement(Caller),
              (QStringList{"SELECT * FROM (", Caller, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    EXPECT_EQ(WrappedStatement(Caller, QStringLiteral("  Nome Fantasia ")),
              (QStringList{"SELECT * FROM (", Caller, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                           "ORDER BY \"Nome Fantasia\""}));
    EXPECT_EQ(WrappedStatement(Caller, QStringLiteral(" \t")).size(), 5);
    EXPECT_EQ(WrappedReportStatement(Caller),
              (QStringList{"SELECT T.*  FROM (", Caller, ") T ", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
}

TEST(PlaceFilterAndOrder, searchesAndSortsTogether)
{
    const QString f1 = QStringLiteral("WHERE Upper(\"NOME\") LIKE '%A%' ");
    const QString f2 = QStringLiteral("WHERE \"Código\" = '7' ");
    const QStringList head{"SELECT * FROM (", Caller, ")"};
    const QString wm = WhereMarker;
    const QString om = OrderByMarker;

    QStringList lines = WrappedStatement(Caller);
    PlaceFilter(lines, f1);
    EXPECT_EQ(lines, head + (QStringList{wm, f1, om}));
    PlaceFilter(lines, f2);  // the earlier filter line goes
    EXPECT_EQ(lines, head + (QStringList{wm, f2, om}));
    PlaceOrder(lines, QStringLiteral("NOME"));  // the filter stays
    EXPECT_EQ(lines, head + (QStringList{wm, f2, om, "ORDER BY \"NOME\""}));
    PlaceOrder(lines, QStringLiteral("NOME"));  // the same title again changes nothing
    EXPECT_EQ(lines, head + (QStringList{wm, f2, om, "ORDER BY \"NOME\""}));
    PlaceFilter(lines, f1);  // the order stays
    EXPECT_EQ(lines, head + (QStringList{wm, f1, om, "ORDER BY \"NOME\""}));
    PlaceOrder(lines, QStringLiteral("Có\"digo"));
    EXPECT_EQ(lines, head + (QStringList{wm, f1, om, "ORDER BY \"Có\"\"digo\""}));

    // A first order given by the caller is replaced by a click, kept by a search.
    lines = WrappedStatement(Caller, QStringLiteral("Código"));
    PlaceFilter(lines, f1);
    EXPECT_EQ(lines, head + (QStringList{wm, f1, om, "ORDER BY \"Código\""}));
}

TEST(PlaceFilterAndOrder, markersInTheCallersStatementAreNeverCut)
{
    const QString caller = QStringLiteral("select nome from pessoa\n/* Clausula WHERE */\nwhere ativo = 1\n"
                                          "/* Clausula ORDER BY */\norder by nome");
    QStringList lines = WrappedStatement(caller);
    PlaceFilter(lines, QStringLiteral("WHERE x"));
    PlaceOrder(lines, QStringLiteral("NOME"));
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", caller, ")", WhereMarker, "WHERE x", OrderByMarker,
                                  "ORDER BY \"NOME\""}));
    // As separate lines too: the dialog's own markers come last and are the ones used.
    QStringList split = QStringList{"SELECT T.*  FROM ("} + caller.split(QLatin1Char('\n'))
                        + QStringList{") T ", WhereMarker, OrderByMarker};
    const QStringList before = split;
    PlaceFilter(split, QStringLiteral("WHERE y"));
    EXPECT_EQ(split.mid(0, before.size() - 1), before.mid(0, before.size() - 1));
    EXPECT_EQ(split.mid(before.size() - 1), (QStringList{"WHERE y", OrderByMarker}));
}

TEST(PlaceFilterAndOrder, hostileValuesNeverChangeTheLines)
{
    // Whatever is typed, repeated searches and sorts give the same lines as a harmless value does,
    // apart from the literal itself.
    for (const QString &value : hostileValues) {
        QStringList lines = WrappedStatement(Caller);
        for (int round = 0; round < 3; ++round) {
            PlaceFilter(lines, FilterLine({QStringLiteral("NOME"), QStringLiteral("Contendo"), LetterCase::Identical, value}));
            PlaceOrder(lines, QStringLiteral("NOME"));
        }
        PlaceFilter(lines, FilterLine({QStringLiteral("NOME"), QStringLiteral("="), LetterCase::Identical, value}));
        ASSERT_EQ(lines.size(), 7) << value.toStdString();
        EXPECT_EQ(lines[3], WhereMarker);
        EXPECT_EQ(lines[4], QStringLiteral("WHERE \"NOME\" = ") + platform::QuotedSqlLiteral(platform::Trim(value))
                                + QLatin1Char(' '));
        EXPECT_EQ(lines[5], OrderByMarker);
        EXPECT_EQ(lines[6], QStringLiteral("ORDER BY \"NOME\""));
    }
}

TEST(PlaceFilterAndOrder, missingMarkers)
{
    QStringList lines{"select 1 from dual"};
    EXPECT_THROW(PlaceFilter(lines, QStringLiteral("WHERE x")), platform::Error);
    PlaceOrder(lines, QStringLiteral("A"));
    EXPECT_EQ(lines, (QStringList{"select 1 from dual", OrderByMarker, "ORDER BY \"A\""}));
}

TEST(ColumnChoices, rowIdIsNeverOffered)
{
    const QStringList withRowId{"Código", "ROWID", "Nome", "Placa"};
    struct Case {
        QStringList fields;
        int defaultField;
        bool dropRowId;
        QStringList entries;
        int selected;
    };
    const Case cases[] = {
        {withRowId, 1, true, {"Código", "Nome", "Placa"}, 0},
        {withRowId, 3, true, {"Código", "Nome", "Placa"}, 1},  // counted with ROWID: still "Nome"
        {withRowId, 4, true, {"Código", "Nome", "Placa"}, 2},
        {withRowId, 2, true, {"Código", "Nome", "Placa"}, -1},  // picked ROWID itself
        {withRowId, 0, true, {"Código", "Nome", "Placa"}, -1},
        {withRowId, 5, true, {"Código", "Nome", "Placa"}, -1},
        {{"rowid", "A", "RowId"}, 2, true, {"rowid", "A"}, 1},  // the last one goes
        {withRowId, 2, false, withRowId, 1},                    // the older dialog lists everything
    };
    for (const Case &c : cases) {
        const ColumnChoices choices = ColumnChoicesFor(c.fields, c.defaultField, c.dropRowId);
        EXPECT_EQ(choices.entries, c.entries) << c.defaultField;
        EXPECT_EQ(choices.selected, c.selected) << c.defaultField;
    }
}

TEST(ReportLayout, singleAndMultiSelect)
{
    // Single mode, flag last: display columns at view positions 1.., flag bound to 10 and hidden.
    ReportLayout single = ReportLayoutFor({"CODIGO", "NOME", "ATIVO"}, QStringLiteral("ATIVO"), false, 2);
    EXPECT_EQ(single.entries, (QStringList{"CODIGO", "NOME"}));
    EXPECT_EQ(single.selected, 1);
    EXPECT_EQ(single.flagField, 2);
    EXPECT_EQ(single.viewField, (std::vector<int>{-1, 0, 1, 2, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(single.viewVisible,
              (std::vector<bool>{false, true, true, false, false, false, false, false, false, false, false}));
    EXPECT_TRUE(single.autoWidth);

    // Multi-select: SEL at view 0 and out of the list; DefaultField counts display columns only.
    ReportLayout multi = ReportLayoutFor({"SEL", "CODIGO", "NOME", "CIDADE", "ATIVO"}, QStringLiteral("ATIVO"), true, 1);
    EXPECT_EQ(multi.entries, (QStringList{"CODIGO", "NOME", "CIDADE"}));
    EXPECT_EQ(multi.selected, 0);
    EXPECT_EQ(multi.selField, 0);
    EXPECT_EQ(multi.viewField, (std::vector<int>{0, 1, 2, 3, 4, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(multi.viewVisible,
              (std::vector<bool>{true, true, true, true, false, false, false, false, false, false, false}));
    EXPECT_FALSE(multi.autoWidth);  // four entries with SEL

    // A flag name in lower case is not found: its column stays listed and shown.
    ReportLayout lower = ReportLayoutFor({"CODIGO", "NOME", "ATIVO"}, QStringLiteral("ativo"), false, 1);
    EXPECT_EQ(lower.entries, (QStringList{"CODIGO", "NOME", "ATIVO"}));
    EXPECT_EQ(lower.flagField, -1);
    EXPECT_TRUE(lower.viewVisible[3]);
    EXPECT_EQ(lower.viewField[10], -1);

    // Nine display columns fit, ten do not.
    QStringList nine;
    for (int i = 1; i <= 9; ++i)
        nine << QStringLiteral("C%1").arg(i);
    EXPECT_NO_THROW(ReportLayoutFor(nine + QStringList{"ATIVO"}, QStringLiteral("ATIVO"), false, 1));
    EXPECT_NO_THROW(ReportLayoutFor(QStringList{"SEL"} + nine + QStringList{"ATIVO"}, QStringLiteral("ATIVO"), true, 1));
    EXPECT_EQ(ReportLayoutFor(nine + QStringList{"ATIVO"}, QStringLiteral("ATIVO"), false, 1).viewField[10], 9);
    EXPECT_THROW(ReportLayoutFor(nine + QStringList{"C10", "ATIVO"}, QStringLiteral("ATIVO"), false, 1), platform::Error);
    EXPECT_THROW(ReportLayoutFor(nine + QStringList{"C10"}, QString(), false, 1), platform::Error);
    EXPECT_THROW(ReportLayoutFor(QStringList{"SEL"} + nine + QStringList{"C10"}, QString(), true, 1), platform::Error);
    EXPECT_EQ(ReportLayoutFor(nine, QString(), false, 10).selected, -1);
}

TEST(ReportLayout, flagColumnDetection)
{
    EXPECT_EQ(FlagColumnFor(QString(), QStringLiteral("select a, inativo from t")), QStringLiteral("ATIVO"));
    EXPECT_EQ(FlagColumnFor(QString(), QStringLiteral("select a from cadastro_ativos")), QStringLiteral("ATIVO"));
    EXPECT_EQ(FlagColumnFor(QString(), QStringLiteral("select a from t")), QString());
    EXPECT_EQ(FlagColumnFor(QStringLiteral("situacao"), QStringLiteral("select ativo from t")), QStringLiteral("situacao"));
    EXPECT_EQ(ActiveConditionLine(QStringLiteral("ATIVO"), true, false), QStringLiteral(" AND ATIVO = 1 "));
    EXPECT_EQ(ActiveConditionLine(QStringLiteral("ATIVO"), false, true), QStringLiteral(" AND ATIVO = 0 "));
    EXPECT_EQ(ActiveConditionLine(QStringLiteral("ATIVO"), true, true), QString());
}

TEST(SearchPattern, upperCasedTrimmedWithWildcards)
{
    struct Case {
        const char *text;
        MatchMode mode;
        const char *expected;
    };
    const Case cases[] = {
        {"", MatchMode::Contains, "%%"},
        {"", MatchMode::StartsWith, "%"},
        {"", MatchMode::EndsWith, "%"},
        {"joão", MatchMode::StartsWith, "JOãO%"},
        {"  silva\t", MatchMode::Contains, "%SILVA%"},
        {"d'ávila", MatchMode::EndsWith, "%D'áVILA"},  // bound, never pasted: the quote stays single
        {"a_b%", MatchMode::Contains, "%A_B%%"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SearchPattern(QString::fromUtf8(c.text), c.mode), QString::fromUtf8(c.expected)) << c.text;
}

TEST(TitleSort, cutsAndAppendsTheOrder)
{
    struct Case {
        QStringList lines;
        const char *field;
        const char *expected;
    };
    const Case cases[] = {
        // Neither clause: the text with its final line break, then the order.
        {{"select nome, codigo from pessoa"}, "NOME",
         "select nome, codigo from pessoa\r\n order by \"NOME\" ASC /* ORDER ASC */"},
        // The WHERE clause is kept (written in lower case, one character after it dropped).
        {{"select nome from pessoa", "WHERE upper(nome) like :WordSearch"}, "NOME",
         "select nome from pessoa\r\n where upper(nome) like :WordSearch order by \"NOME\" ASC /* ORDER ASC */"},
        // The caller's ORDER BY is dropped.
        {{"select nome from pessoa", "Order By codigo desc"}, "NOME",
         "select nome from pessoa\r\n order by \"NOME\" ASC /* ORDER ASC */"},
        {{"select nome from pessoa", "where ativo = 1", "order by codigo"}, "CODIGO",
         "select nome from pessoa\r\n where ativo = 1 order by \"CODIGO\" ASC /* ORDER ASC */"},
        // A caller's ORDER BY that is exactly the clicked column still sorts.
        {{"select nome from pessoa order by \"NOME\""}, "NOME",
         "select nome from pessoa  order by \"NOME\" ASC /* ORDER ASC */"},
        // A quote in the field name is doubled.
        {{"select 1 as \"a\"\"b\" from dual"}, "a\"b",
         "select 1 as \"a\"\"b\" from dual\r\n order by \"a\"\"b\" ASC /* ORDER ASC */"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TitleSortStatement(c.lines, QString::fromUtf8(c.field)), QString::fromUtf8(c.expected)) << c.field;
}

TEST(TitleSort, directionCycle)
{
    const QString caller = QStringLiteral("select nome, codigo from pessoa where codigo > :minimo");
    // The blank before "where" is kept and " where " written again, so each click adds one blank.
    auto expected = [](int blanks, const char *order) {
        return QStringLiteral("select nome, codigo from pessoa") + QString(blanks, QLatin1Char(' '))
               + QStringLiteral("where codigo > :minimo order by ") + QString::fromUtf8(order);
    };
    QString s1 = TitleSortStatement({caller}, QStringLiteral("NOME"));
    EXPECT_EQ(s1, expected(2, "\"NOME\" ASC /* ORDER ASC */"));
    QString s2 = TitleSortStatement({s1}, QStringLiteral("NOME"));
    EXPECT_EQ(s2, expected(3, "\"NOME\" DESC /* ORDER DESC */"));
    QString s3 = TitleSortStatement({s2}, QStringLiteral("NOME"));
    EXPECT_EQ(s3, expected(4, "\"NOME\" ASC /* ORDER ASC */"));
    // Another column starts ascending; back on the first, ascending again.
    QString s4 = TitleSortStatement({s3}, QStringLiteral("CODIGO"));
    EXPECT_EQ(s4, expected(5, "\"CODIGO\" ASC /* ORDER ASC */"));
    EXPECT_EQ(TitleSortStatement({s4}, QStringLiteral("NOME")), expected(6, "\"NOME\" ASC /* ORDER ASC */"));
}
