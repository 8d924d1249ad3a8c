#include "session/installation_config.h"

#include "platform/core/errors.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

std::chrono::seconds parsedLockTimeout(const QString &value, const QString &fileName)
{
    bool ok = false;
    const int seconds = value.toInt(&ok);
    if (!ok || seconds < 0 || seconds > 86400)
        throw platform::Error(QStringLiteral("Valor inválido para LOCK TIMEOUT na configuração %1: \"%2\". "
                                             "Informe os segundos de espera por um bloqueio (de 0 a 86400).")
                                  .arg(fileName, value));
    return std::chrono::seconds(seconds);
}

} // namespace

QString InstallationConfig::path()
{
    const QString named = qEnvironmentVariable("CARGAS_CONFIG");
    if (!named.isEmpty())
        return named;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("cargas/cargas.conf"));
}

InstallationConfig InstallationConfig::load()
{
    InstallationConfig config;
    QFile file(path());
    if (!file.exists())
        return config;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw platform::Error(QStringLiteral("Não foi possível ler a configuração %1: %2").arg(file.fileName(), file.errorString()));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.trimmed().startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1).trimmed();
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
    }
    return config;
}
