#include "cli/login_session.h"

#include "erpdb/erpdb.h"
#include "platform/core/errors.h"
#include "platform/postgres/postgres_engine.h"

#include <QFileInfo>
#include <cstdio>

namespace cli {

std::unique_ptr<platform::db::Connection> openLoggedIn(const QString &name, double company)
{
    if (!platform::postgres::isConnectionString(name)) {
        const QFileInfo file(name);
        if (file.isDir())
            throw platform::Error(QStringLiteral("'%1' é uma pasta, não um arquivo de banco de dados").arg(name));
        if (!file.exists())
            throw platform::Error(QStringLiteral("arquivo de banco de dados '%1' não encontrado").arg(name));
    }
    erpdb::registerServerObjects();
    try {
        std::unique_ptr<platform::db::Connection> connection = platform::db::openConnection(name);
        erpdb::login(*connection, company);
        return connection;
    } catch (const platform::DatabaseError &e) {
        // The engine's words ("file is not a database") do not say which database.
        const QString shown =
            platform::postgres::isConnectionString(name) ? platform::postgres::withoutPassword(name) : name;
        throw platform::DatabaseError(QStringLiteral("banco de dados '%1': %2").arg(shown, e.message()), e.code());
    }
}

namespace {

bool answersOne(platform::db::Connection &connection, const QString &sql, double key)
{
    const platform::db::ResultSet result = connection.run(sql, {{QStringLiteral("chave"), platform::Variant(key)}});
    return !result.rows.empty() && result.rows[0][0].asFloat() == 1;
}

QString code(double value) { return QString::number(qint64(value)); }

} // namespace

void checkCompany(platform::db::Connection &connection, double company)
{
    if (!answersOne(connection,
                    QStringLiteral("select count(*) from quarv_fis.empresa where codigo_empresa = :chave"), company)) {
        std::fprintf(stderr, "cargas: empresa %s não cadastrada\n", qPrintable(code(company)));
        return;
    }
    if (!answersOne(connection, QStringLiteral("select QUARV.PERMISSAO_EMPRESA(:chave) from dual"), company))
        throw platform::Error(QStringLiteral("a empresa %1 não é permitida para este usuário").arg(code(company)));
}

void warnIfLoadMissing(platform::db::Connection &connection, double load)
{
    if (!answersOne(connection,
                    QStringLiteral("select count(*) from quarv_ven.romaneio where sequencial_romaneio = :chave"), load))
        std::fprintf(stderr, "cargas: romaneio %s não encontrado\n", qPrintable(code(load)));
}

LoginSession::LoginSession(const QString &name, double company) : connection_(openLoggedIn(name, company))
{
    handle_ = connection_->handle();
    database_.attachHandle(&handle_);
}

LoginSession::~LoginSession() { database_.detachHandle(); }

} // namespace cli
