#pragma once
// The shared data module: the database Data_Base that every module statement names, the
// translation dispatcher and the grid localiser, and the hand-over of the host's session.
#include "cargas/cargas.h"
#include "platform/db/database.h"
#include "platform/i18n/lang_dispatcher.h"

#include <QObject>
#include <QString>

struct InstallationConfig;

class TDataModule_Library : public QObject {
public:
    // Runs DataModuleCreate; makes no database connection and reads no configuration.
    explicit TDataModule_Library(QObject *owner = nullptr);
    ~TDataModule_Library() override;

    platform::i18n::LangDispatcher siLangDispatcher_Main;
    platform::db::Database Database1;

    // Hands the host's session over (DBSync): closes everything on Data_Base, consumes the session
    // rows through the handle, adopts them as the connection profile and selects the language.
    void HandOver(const cargas_db_handle *handle);
    // Reads and deletes the host's session rows; one "key=value" line each, ended by CR LF.
    QString ReadSessionRows();
    // Runs before Data_Base opens a connection of its own: while the profile is still the one it
    // started with, reads the installation's configuration into it. Raises platform::Error when
    // that configuration cannot be read or names no server.
    void Database1BeforeConnect(platform::db::Database &database);
    // Runs when Data_Base opens a connection of its own: role, NLS parameters, default company.
    void Database1AfterConnect(platform::db::Database &database);
    void SetEmpresa(double codigoEmpresa);

private:
    // The fixed driver settings with the installation's server alias and login (empty in the
    // profile Data_Base starts with).
    static QStringList configuredProfile(const InstallationConfig &config);
    void DataModuleCreate();

    // The role password of the configuration read before connecting, kept only until the login
    // steps have used it: the file is read once per connection.
    QString connectingRolePassword_;
};

// The singleton, created by ModuleStartup and released by LibExit.
extern TDataModule_Library *DataModule_Library;
