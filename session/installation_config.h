#pragma once
// The installation's settings for a connection the module opens on its own: server alias (the
// database file for the embedded engine), database login, role password and how long a statement
// waits for another connection's lock. They come from a file of "KEY=value" lines named by the
// environment variable CARGAS_CONFIG, or else <user config folder>/cargas/cargas.conf. Nothing but
// the lock timeout's default (LOCK TIMEOUT, whole seconds, 5) is built in; values are never logged
// or shown. A missing file gives empty settings.
//
// A line "[name]" opens a section: the keys after it, up to the next section, belong to that
// section and are named "name/KEY"; the connection's keys above stand before any section. So far
// one section is read: [consulta], whose keys (true or false, false when missing) turn on what the
// shipped-loads inquiry adds to its design (loads/inquiry_options.h). Sections and keys the module
// does not know are passed over.
#include "loads/inquiry_options.h"

#include <QString>
#include <chrono>

struct InstallationConfig {
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;
    std::chrono::seconds lockTimeout{5};
    // The [consulta] keys.
    loads::InquiryOptions inquiry;
    // Whether the file was there: a missing file and one that names no server say different things.
    bool found = false;

    // Raises platform::Error when the file exists but cannot be read, LOCK TIMEOUT is not a whole
    // number of seconds or a [consulta] key is neither true nor false.
    static InstallationConfig load();
    static QString path();
};
