/*
 * Manages the shared database connection: its starting profile, the login steps when it connects
 * on its own, and the take-over of a session the host has already opened. For its own connection,
 * the before-connect hook loads the installation's configuration and the after-connect hook sets
 * role, NLS parameters and company. HandOver instead attaches the host's handle and replaces the
 * profile with the rows found in the session table. The profile built from an empty configuration
 * doubles as the mark that nothing has replaced it yet.
 */
#include "session/data_module_library.h"

#include "platform/core/errors.h"
#include "platform/core/format_settings.h"
#include "platform/db/query.h"
#include "platform/i18n/localizer.h"
#include "platform/ui/services.h"
#include "session/installation_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <utility>

using platform::db::Query;

TDataModule_Library *DataModule_Library = nullptr;

namespace {

const char kSessionPrefix[] = "*BDE*";

// "DEFAULT COMPANY" as a decimal number with the workstation's decimal separator; 1 when missing
// or not a number.
double defaultCompany(const QString &text)
{
    const QChar separator = platform::moduleFormatSettings().decimalSeparator;
    QString normal = text.trimmed();
    for (const QChar c : normal)
        if (!c.isDigit() && c != separator && c != QLatin1Char('-') && c != QLatin1Char('+'))
            return 1;
    normal.replace(separator, QLatin1Char('.'));
    bool ok = false;
    const double value = normal.toDouble(&ok);
    return ok ? value : 1;
}

// The role password goes into the SET ROLE text, so only a plain word is accepted.
QString checkedRolePassword(const QString &password)
{
    // The + asks for at least one character, so an empty password is refused too.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!word.match(password).hasMatch())
        throw platform::Error(QStringLiteral("A senha do papel QUARV_USER não está configurada ou é inválida."));
    return password;
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject *owner)
    : QObject(owner),
      siLangDispatcher_Main({QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}),
      Database1(QStringLiteral("Data_Base"))
{
    // The installation's values come in only when Data_Base connects on its own: start-up makes no
    // connection and must not fail on a broken configuration.
    Database1.setParams(configuredProfile({}));
    Database1.beforeConnect = [this](platform::db::Database &database) { Database1BeforeConnect(database); };
    Database1.afterConnect = [this](platform::db::Database &database) { Database1AfterConnect(database); };
    DataModuleCreate();
}

// Closed in the body, while every member still exists. connectingRolePassword_ is declared after
// Database1 and so is destroyed before it, yet the hooks use it.
TDataModule_Library::~TDataModule_Library() { Database1.close(); }

// Database1BeforeConnect compares whole lists, so the result for an empty configuration must be
// the same on every call: order and text count, not just the keys.
QStringList TDataModule_Library::configuredProfile(const InstallationConfig &config)
{
    return {
        QStringLiteral("SERVER NAME=") + config.serverName,
        QStringLiteral("USER NAME=") + config.userName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("DEFAULT COMPANY=1"),
        QStringLiteral("PASSWORD=") + config.password,
    };
}

void TDataModule_Library::DataModuleCreate()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFile::exists(path))
        return;
    auto &localizer = platform::i18n::localizer();
    try {
        localizer.loadFromFile(path);
        localizer.setLanguageIndex(1);
        localizer.setActive(true);
    } catch (const platform::Error &e) {
        // Reported, and the module goes on without grid translations.
        localizer.clear();
        platform::ui::services().messageBox(platform::ui::MessageKind::Error, e.message(), QString(), platform::ui::ButtonOk);
    }
}

// The handle is attached twice: first under the old profile, only to read the session rows, then
// again once the new profile is in place. Reading deletes the rows, so the text in `rows` is their
// only copy until setParams has taken it.
void TDataModule_Library::HandOver(const cargas_db_handle *handle)
{
    Database1.closeDataSets();
    Database1.close();
    Database1.attachHandle(handle);
    const QString rows = ReadSessionRows();
    Database1.detachHandle();
    // The text ends in CR LF, which would otherwise leave an empty last entry in the profile.
    Database1.setParams(rows.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    Database1.attachHandle(handle);

    // A LANGUAGE that does not read as a whole number selects 1.
    bool ok = false;
    const int language = Database1.param(QStringLiteral("LANGUAGE")).toInt(&ok);
    siLangDispatcher_Main.setActiveLanguage(ok ? language : 1);
}

QString TDataModule_Library::ReadSessionRows()
{
    Query query;
    // The asterisks are plain characters to LIKE; only % is a wildcard. The lines come out in
    // n_value order.
    query.setSql(QStringLiteral("select * from quarv.quarv_session where name like '*BDE*%' order by n_value"));
    query.open();
    QString text;
    for (query.first(); !query.eof(); query.next()) {
        // The marker is cut from the name, so "*BDE*LANGUAGE" with the value 2 becomes the line
        // "LANGUAGE=2".
        const QString key = query.fieldByName(QStringLiteral("NAME")).asString().remove(QLatin1String(kSessionPrefix));
        text += key + QLatin1Char('=') + query.fieldByName(QStringLiteral("C_VALUE")).asString() + QStringLiteral("\r\n");
    }
    query.close();
    // Uses the same condition as the select, so other rows of the table stay. It runs only after
    // every row has been read into the text.
    query.setSql(QStringLiteral("delete quarv.quarv_session where name like '*BDE*%'"));
    query.execSql();
    return text;
}

void TDataModule_Library::Database1BeforeConnect(platform::db::Database &database)
{
    // Loaded before the profile is examined, because the lock timeout and the role password come
    // from the file even when the session rows supplied the profile.
    const InstallationConfig installation = InstallationConfig::load();
    database.openOptions.lockTimeout = installation.lockTimeout;
    connectingRolePassword_ = installation.rolePassword;
    // A profile the session rows replaced is used as it stands.
    if (database.params() != configuredProfile({}))
        return;
    // Only a missing file or server stops the connection here. An empty role password passes and
    // is refused in Database1AfterConnect.
    if (!installation.found)
        throw platform::Error(QStringLiteral("A configuração da instalação %1 não existe: crie o arquivo com o servidor do "
                                             "banco (SERVER NAME) ou informe outro em CARGAS_CONFIG.")
                                  .arg(QDir::toNativeSeparators(InstallationConfig::path())));
    if (installation.serverName.isEmpty())
        throw platform::Error(QStringLiteral("A configuração da instalação %1 não informa o servidor do banco (SERVER NAME).")
                                  .arg(QDir::toNativeSeparators(InstallationConfig::path())));
    // From now on the profile differs from the empty one, so a later reconnect keeps this server
    // and login and takes only the lock timeout and the role password from the file again.
    database.setParams(configuredProfile(installation));
}

void TDataModule_Library::Database1AfterConnect(platform::db::Database &database)
{
    // The member is emptied before the check can throw, so the password does not stay behind after
    // a refused login.
    const QString rolePassword = checkedRolePassword(std::exchange(connectingRolePassword_, QString()));
    Query query(database.databaseName());
    query.setSql(QStringLiteral("SET ROLE QUARV_USER IDENTIFIED BY \"%1\"").arg(rolePassword));
    query.execSql();
    query.setSql(QStringLiteral("BEGIN QUARV.SET_NLS_PARAMETERS; END;"));
    query.execSql();
    query.setSql(QStringLiteral("BEGIN QUARV.PKG_QUARV.SET_EMPRESA(:empresa); END;"));
    query.paramByName(QStringLiteral("empresa")).setFloat(defaultCompany(database.param(QStringLiteral("DEFAULT COMPANY"))));
    query.execSql();
}

// Makes the same call as the last login step, with the caller's company. The value is bound as a
// number, so the decimal separator plays no part.
void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    Query query;
    query.setSql(QStringLiteral("BEGIN QUARV.PKG_QUARV.SET_EMPRESA(:empresa); END;"));
    query.paramByName(QStringLiteral("empresa")).setFloat(codigoEmpresa);
    query.execSql();
}
