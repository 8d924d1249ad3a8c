#pragma once
// Command-line arguments of the `cargas` tool: "--name value" or "--name=value" options and
// positional words. Every message is Portuguese and never repeats an option's value unless the
// option is known to carry no secret.
#include "platform/core/datetime.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace cli {

// Bad arguments: the tool prints the message and the command's usage and exits with status 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

class Arguments {
public:
    // `flags` are options that take no value. Raises UsageError for an option given twice or
    // without its value.
    Arguments(const QStringList &args, const QStringList &flags = {});

    const QStringList &positional() const { return positional_; }
    bool has(const QString &option) const { return options_.contains(option); }
    QString text(const QString &option, const QString &fallback = QString()) const;
    QString requiredText(const QString &option) const;
    qint64 integer(const QString &option, qint64 fallback) const;
    qint64 requiredInteger(const QString &option) const;
    // AAAA-MM-DD, a day that exists.
    platform::DateTime requiredDate(const QString &option) const;
    // Raises UsageError naming (without its value) any option not in `known`.
    void allowOnly(const QStringList &known) const;

private:
    QStringList positional_;
    QMap<QString, QString> options_;
};

// "--help" or "-h" among a command's arguments.
bool asksForHelp(const QStringList &args);

} // namespace cli
