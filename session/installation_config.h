#pragma once
// The installation's settings for a connection the module opens on its own: server alias (the
// database file for the embedded engine), database login, role password and how long a statement
// waits for another connection's lock. They come from a file of "KEY=value" lines named by the
// environment variable CARGAS_CONFIG, or else <user config folder>/cargas/cargas.conf. Nothing but
// the lock timeout's default (LOCK TIMEOUT, whole seconds, 5) is built in; values are never logged
// or shown. A missing file gives empty settings.
#include <QString>
#include <chrono>

struct InstallationConfig {
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;
    std::chrono::seconds lockTimeout{5};

    // Raises platform::Error when the file exists but cannot be read, or LOCK TIMEOUT is not a
    // whole number of seconds.
    static InstallationConfig load();
    static QString path();
};
