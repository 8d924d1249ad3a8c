#pragma once
// The Oracle-dialect adapter of the server engine: turns one statement of the dialect into what
// PostgreSQL runs. Each distinct text is translated once and kept; the cache is shared by every
// connection and thread.
#include "platform/db/engine.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform::postgres {

// A parameter the engine fills itself: the clock SYSDATE reads (no bind name can take this form).
inline const QString kSysdateParameter = QStringLiteral("#SYSDATE");

struct Statement {
    QString text;            // PostgreSQL text with $1, $2, ...
    QStringList parameters;  // upper-case bind name of $1, $2, ... (or kSysdateParameter)
};

struct Translation {
    enum class Kind {
        Empty,      // nothing to run (only blanks, comments or ';')
        Statement,  // statements[0]
        Block,      // statements in order, all or none (an anonymous block)
    };
    Kind kind = Kind::Empty;
    std::vector<Statement> statements;
    // Values the adapter took out of the text to bind them (SET ROLE's role and password).
    platform::db::Bindings values;
    // Result column names the statement wrote quoted; every other name is reported in upper case.
    QSet<QString> quotedNames;
};

// Cached: a repeated text costs one hash look-up.
std::shared_ptr<const Translation> translate(const QString &sql);
// Always rewrites (the benchmark's reference, and what the cache stores).
Translation translateUncached(const QString &sql);

// For the benchmark: with the cache off every call rewrites.
void setTranslationCacheEnabled(bool enabled);

} // namespace platform::postgres
