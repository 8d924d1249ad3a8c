/*
 * Reads the installation's "key=value" file into an InstallationConfig. load goes line by line and
 * puts the current section in front of each key, so the connection keys count only before the
 * first section line and the inquiry switches only under [consulta]. A missing file yields the
 * default values, whereas an unreadable file or a malformed value raises platform::Error.
 */
#include "session/installation_config.h"

#include "platform/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace {

std::chrono::seconds parsedLockTimeout(const QString &value, const QString &fileName)
{
    // An empty value is refused as well: to keep the default, the LOCK TIMEOUT line has to be left
    // out. 0 is accepted.
    bool ok = false;
    const int seconds = value.toInt(&ok);
    if (!ok || seconds < 0 || seconds > 86400)
        throw platform::Error(QStringLiteral("Valor inválido para LOCK TIMEOUT na configuração %1: \"%2\". "
                                             "Informe os segundos de espera por um bloqueio (de 0 a 86400).")
                                  .arg(fileName, value));
    return std::chrono::seconds(seconds);
}

bool parsedSwitch(const QString &key, const QString &value, const QString &fileName)
{
    // Case does not matter, so "True" passes. "1", "yes" or an empty value raises an error instead
    // of quietly counting as false.
    const QString word = value.toLower();
    if (word == QLatin1String("true"))
        return true;
    if (word == QLatin1String("false"))
        return false;
    throw platform::Error(QStringLiteral("Valor inválido para %1 na configuração %2: \"%3\". Informe true ou false.")
                              .arg(key, fileName, value));
}

// The [consulta] keys, by their names in the file.
struct InquiryKey {
    const char *name;
    bool loads::InquiryOptions::*option;
};

// Ties each key to the option it sets through a pointer to member, so load handles them all in one
// loop and a new switch needs only a row here. The names must be upper case, because load
// upper-cases the key before comparing.
const InquiryKey kInquiryKeys[] = {
    {"ANALISE", &loads::InquiryOptions::analysis},
    {"CONTAGEM", &loads::InquiryOptions::loadCount},
    {"RODAPE_PERCENTUAIS", &loads::InquiryOptions::percentFooters},
    {"MOVER_COLUNAS", &loads::InquiryOptions::movableColumns},
    {"LAYOUT_USUARIO", &loads::InquiryOptions::userLayout},
};

} // namespace

QString InstallationConfig::path()
{
    // A variable that is set but empty counts as not set.
    const QString named = qEnvironmentVariable("CARGAS_CONFIG");
    if (!named.isEmpty())
        return named;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("cargas/cargas.conf"));
}

namespace {

// Why the file cannot be read, in the user's words (Qt's own texts are English).
QString unreadableReason(const QFile &file)
{
    const QFileInfo info(file.fileName());
    // Asked before the permission, since a folder can be readable and would then end at Qt's own
    // text.
    if (info.isDir())
        return QStringLiteral("o caminho é uma pasta, não um arquivo");
    if (!info.isReadable())
        return QStringLiteral("sem permissão de leitura");
    return file.errorString();
}

} // namespace

InstallationConfig InstallationConfig::load()
{
    InstallationConfig config;
    QFile file(path());
    if (!file.exists())
        return config;
    if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw platform::Error(QStringLiteral("Não foi possível ler a configuração da instalação %1: %2.")
                                  .arg(QDir::toNativeSeparators(file.fileName()), unreadableReason(file)));
    config.found = true;
    QTextStream in(&file);
    QString section;  // the keys before any section line: none, so plain names
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // "[ Consulta ]" becomes "CONSULTA/", so a key "analise" below it is compared as
            // "CONSULTA/ANALISE". The prefix holds until the next section line.
            section = trimmed.mid(1, trimmed.size() - 2).trimmed().toUpper() + QLatin1Char('/');
            continue;
        }
        // Only the first '=' splits the line: "USER NAME=a=b" gives the value "a=b". Lines without
        // '=' or with nothing before it are skipped, and a '#' further along belongs to the value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (trimmed.startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        const QString key = section + line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1).trimmed();
        // Unknown keys are passed over without an error, and when a key is repeated its last line
        // wins.
        if (key == QLatin1String("SERVER NAME"))
            config.serverName = value;
        else if (key == QLatin1String("USER NAME"))
            config.userName = value;
        else if (key == QLatin1String("PASSWORD"))
            config.password = value;
        else if (key == QLatin1String("ROLE PASSWORD"))
            config.rolePassword = value;
        else if (key == QLatin1String("LOCK TIMEOUT"))
            config.lockTimeout = parsedLockTimeout(value, file.fileName());
        for (const InquiryKey &inquiryKey : kInquiryKeys) {
            const QString name = QLatin1String(inquiryKey.name);
            // The error message shows the key as a user would write it, for example "[consulta]
            // analise".
            if (key == QStringLiteral("CONSULTA/") + name)
                config.inquiry.*inquiryKey.option =
                    parsedSwitch(QStringLiteral("[consulta] ") + name.toLower(), value, file.fileName());
        }
    }
    return config;
}
