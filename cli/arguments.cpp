#include "cli/arguments.h"

namespace cli {

Arguments::Arguments(const QStringList &args, const QStringList &flags)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            positional_ << arg;
            continue;
        }
        if (flags.contains(arg)) {
            options_.insert(arg, QString());
            continue;
        }
        if (i + 1 >= args.size())
            throw UsageError(QStringLiteral("option %1 needs a value").arg(arg));
        options_.insert(arg, args[++i]);
    }
}

QString Arguments::text(const QString &option, const QString &fallback) const
{
    return options_.value(option, fallback);
}

QString Arguments::requiredText(const QString &option) const
{
    if (!options_.contains(option))
        throw UsageError(QStringLiteral("missing option %1").arg(option));
    return options_.value(option);
}

qint64 Arguments::integer(const QString &option, qint64 fallback) const
{
    return has(option) ? requiredInteger(option) : fallback;
}

qint64 Arguments::requiredInteger(const QString &option) const
{
    bool ok = false;
    const qint64 value = requiredText(option).toLongLong(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("%1 must be a whole number, not '%2'").arg(option, options_.value(option)));
    return value;
}

platform::DateTime Arguments::requiredDate(const QString &option) const
{
    const QString value = requiredText(option);
    const auto date = platform::DateTime::fromIso(value);
    if (value.size() != 10 || !date)
        throw UsageError(QStringLiteral("%1 must be a date YYYY-MM-DD, not '%2'").arg(option, value));
    return *date;
}

void Arguments::allowOnly(const QStringList &known) const
{
    for (auto it = options_.cbegin(); it != options_.cend(); ++it)
        if (!known.contains(it.key()))
            throw UsageError(QStringLiteral("unknown option %1").arg(it.key()));
}

} // namespace cli
