// The lookup dialogs' statement builders: whatever the user types (search value, chosen operator)
// and whatever the result columns are called, the built statement has the same structure as with
// a harmless value: the same tokens (platform/db/sql_lexer.h) in the same order, differing only
// inside string literals and quoted names. The typed value arrives intact in its literal.
#include "fuzz/fuzz_support.h"
#include "lookup/lookup_statements.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/sql_lexer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

using platform::db::Token;
using platform::db::TokenKind;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Token kinds with their text, the text of literals, quoted names and comments left out.
std::vector<std::pair<TokenKind, QString>> shape(const QString &sql)
{
    std::vector<std::pair<TokenKind, QString>> result;
    for (const Token &t : platform::db::tokenize(sql)) {
        const bool data = t.kind == TokenKind::String || t.kind == TokenKind::QuotedName || t.kind == TokenKind::Comment;
        result.emplace_back(t.kind, data ? QString() : t.text);
    }
    return result;
}

// Contents of the string literals, in order.
QStringList literals(const QString &sql)
{
    QStringList result;
    for (const Token &t : platform::db::tokenize(sql))
        if (t.kind == TokenKind::String)
            result << platform::db::unquote(t);
    return result;
}

const QString callerStatements[] = {
    QStringLiteral("select codigo, nome from quarv.empresa"),
    QStringLiteral("select e.codigo \"Código\", e.nome from quarv.empresa e where e.ativo = 1 order by 2"),
    QStringLiteral("select codigo, descricao -- comentário\nfrom quarv_fro.veiculo\n/* Clausula WHERE */"),
};

struct Choice {
    QString column;
    QString operador;
    lookup::LetterCase letterCase;
    QString value;
    QString orderField;
};

// The statement a match-mode dialog runs after a search and a sort; nullopt when a builder
// refused the choice with platform::Error.
std::optional<QString> build(const QString &caller, const Choice &first, const Choice &second)
{
    try {
        QStringList lines = lookup::WrappedStatement(caller, first.orderField);
        lookup::PlaceFilter(lines, lookup::FilterLine({first.column, first.operador, first.letterCase, first.value}));
        lookup::PlaceFilter(lines, lookup::FilterLine({second.column, second.operador, second.letterCase, second.value}));
        if (!platform::Trim(second.orderField).isEmpty())
            lookup::PlaceOrder(lines, second.orderField);
        return lines.join(QLatin1Char('\n'));
    } catch (const platform::Error &) {
        return std::nullopt;
    }
}

// A harmless stand-in of the same kind: empty stays empty, blank stays blank.
QString harmless(const QString &typed, const QString &stand)
{
    if (typed.isEmpty())
        return QString();
    return platform::Trim(typed).isEmpty() ? QStringLiteral(" ") : stand;
}

Choice choose(FuzzedDataProvider &data)
{
    static const QStringList operators = lookup::operatorsPesquisa5();
    static constexpr lookup::LetterCase cases[] = {lookup::LetterCase::Upper, lookup::LetterCase::Lower,
                                                   lookup::LetterCase::Identical};
    Choice c;
    c.column = fuzz::text(data, 64);
    c.operador = data.ConsumeIntegralInRange(0, 7) == 7 ? fuzz::text(data, 8)
                                                        : operators[data.ConsumeIntegralInRange<int>(0, int(operators.size()) - 1)];
    c.letterCase = data.PickValueInArray(cases);
    c.value = fuzz::text(data);
    c.orderField = fuzz::text(data, 64);
    return c;
}

Choice harmless(const Choice &c)
{
    return {harmless(c.column, QStringLiteral("NOME")), c.operador, c.letterCase, QStringLiteral("abc"),
            harmless(c.orderField, QStringLiteral("CODIGO"))};
}

QString expectedLiteral(const Choice &c)
{
    const QString v = platform::Trim(lookup::CaseValue(c.value, c.letterCase));
    if (c.operador == QLatin1String("Contendo"))
        return QLatin1Char('%') + v + QLatin1Char('%');
    if (c.operador == QLatin1String("Iniciado"))
        return v + QLatin1Char('%');
    if (c.operador == QLatin1String("Finalizado"))
        return QLatin1Char('%') + v;
    return v;
}

bool cutsTheStatement(const QString &field)
{
    const QString lower = platform::LowerCase(field);
    return lower.contains(QLatin1String("where")) || lower.contains(QLatin1String("order by"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const QString &caller = data.PickValueInArray(callerStatements);
    const Choice first = choose(data);
    const Choice second = choose(data);

    const std::optional<QString> built = build(caller, first, second);
    const std::optional<QString> reference = build(caller, harmless(first), harmless(second));
    // The same choices are refused (no column, unknown operator) whatever the value.
    check(built.has_value() == reference.has_value());
    if (built) {
        check(shape(*built) == shape(*reference));
        // The second search replaced the first: its value is the statement's last literal.
        const QStringList found = literals(*built);
        check(!found.isEmpty() && found.last() == expectedLiteral(second));
    }

    // The simple dialog's title click, twice (the second on the same or another column). The
    // clicked field is a result column of the caller's statement, and the statement is cut at its
    // first "where" and "order by" even inside a word or name, so columns so named are left out.
    const QString field1 = fuzz::text(data, 64);
    const QString field2 = data.ConsumeBool() ? field1 : fuzz::text(data, 64);
    if (cutsTheStatement(field1) || cutsTheStatement(field2))
        return 0;
    const QString stand2 = field2 == field1 ? QStringLiteral("NOME") : QStringLiteral("CODIGO");
    const QString once = lookup::TitleSortStatement({caller}, field1);
    const QString twice = lookup::TitleSortStatement({once}, field2);
    const QString onceRef = lookup::TitleSortStatement({caller}, QStringLiteral("NOME"));
    const QString twiceRef = lookup::TitleSortStatement({onceRef}, stand2);
    check(shape(once) == shape(onceRef));
    check(shape(twice) == shape(twiceRef));
    return 0;
}
