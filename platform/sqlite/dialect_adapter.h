#pragma once
// The Oracle-dialect adapter: turns one statement of the dialect into what SQLite runs. Each
// distinct text is translated once and kept (the cache also notices routines registered later).
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace platform::sqlite {

struct Translation {
    enum class Kind {
        Empty,         // nothing to run (only blanks, comments or ';')
        Statement,     // statements[0]
        Block,         // statements in order, all or none (an anonymous block)
        SetRole,       // SET ROLE role [IDENTIFIED BY password]; role empty for NONE
        AlterSession,  // ALTER SESSION SET name = value ...
    };
    Kind kind = Kind::Empty;
    QStringList statements;
    QString role;
    QString password;
    std::vector<std::pair<QString, QString>> settings;  // ALTER SESSION: upper-case name, value
};

// Cached: a repeated text costs one hash look-up.
std::shared_ptr<const Translation> translate(const QString &sql);
// Always rewrites (the benchmark's reference, and what the cache stores).
Translation translateUncached(const QString &sql);

// For the benchmark: with the cache off every call rewrites.
void setTranslationCacheEnabled(bool enabled);
void clearTranslationCache();

} // namespace platform::sqlite
