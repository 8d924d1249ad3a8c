#pragma once
// The installation's settings for a connection the module opens on its own: server alias (the
// database file for the embedded engine), database login and role password. They come from a
// file of "KEY=value" lines named by the environment variable CARGAS_CONFIG, or else
// <user config folder>/cargas/cargas.conf. Nothing here is built in; values are never logged or
// shown. A missing file gives empty settings.
#include <QString>

struct InstallationConfig {
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;

    // Raises platform::Error when the file exists but cannot be read.
    static InstallationConfig load();
    static QString path();
};
