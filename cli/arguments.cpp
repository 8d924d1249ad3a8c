/*
 * Splits a command line into positional words and named options, then hands out the options as
 * text, whole numbers or dates. The constructor does the splitting and rejects malformed input;
 * allowOnly rejects unknown names; the typed readers build on requiredText. Errors are UsageError
 * with a message in Portuguese.
 */
#include "cli/arguments.h"

#include <QDate>
#include <QRegularExpression>

namespace cli {

// Options keep their dashes as keys. A value follows "=" or is the next word, while a name listed
// in the flags takes none. A single dash does not start an option, so -h is positional.
Arguments::Arguments(const QStringList &args, const QStringList &flags)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            positional_ << arg;
            continue;
        }
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? arg : arg.left(equals);
        if (options_.contains(name))
            throw UsageError(QStringLiteral("a opção %1 foi informada mais de uma vez").arg(name));
        if (flags.contains(name)) {
            if (equals >= 0)
                throw UsageError(QStringLiteral("a opção %1 não leva valor").arg(name));
            options_.insert(name, QString());
        } else if (equals >= 0) {
            // Only the first "=" separates, so --filtro=a=b gives a=b.
            options_.insert(name, arg.mid(equals + 1));
        } else if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"))) {
            options_.insert(name, args[++i]);
        } else {
            throw UsageError(QStringLiteral("falta o valor da opção %1").arg(name));
        }
    }
}

QString Arguments::text(const QString &option, const QString &fallback) const
{
    return options_.value(option, fallback);
}

QString Arguments::requiredText(const QString &option) const
{
    if (!options_.contains(option))
        throw UsageError(QStringLiteral("falta a opção %1").arg(option));
    return options_.value(option);
}

// The fallback serves only an absent option; a present one that is not a number still throws.
qint64 Arguments::integer(const QString &option, qint64 fallback) const
{
    return has(option) ? requiredInteger(option) : fallback;
}

qint64 Arguments::requiredInteger(const QString &option) const
{
    bool ok = false;
    const QString value = requiredText(option);
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("%1 deve ser um número inteiro, não '%2'").arg(option, value));
    return number;
}

platform::DateTime Arguments::requiredDate(const QString &option) const
{
    const QString value = requiredText(option);
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(value);
    if (!match.hasMatch())
        throw UsageError(QStringLiteral("%1 deve ser uma data no formato AAAA-MM-DD, não '%2'").arg(option, value));
    const auto date = platform::DateTime::fromIso(value);
    // The pattern checks digits only: 2023-02-29 passes it and is refused here by QDate.
    if (!date || !QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()).isValid())
        throw UsageError(QStringLiteral("%1: o dia %2 não existe (data no formato AAAA-MM-DD)").arg(option, value));
    return *date;
}

// Flags are stored with the options, so the list must name them too.
void Arguments::allowOnly(const QStringList &known) const
{
    for (auto it = options_.cbegin(); it != options_.cend(); ++it)
        if (!known.contains(it.key()))
            throw UsageError(QStringLiteral("opção desconhecida %1").arg(it.key()));
}

bool asksForHelp(const QStringList &args)
{
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

} // namespace cli
