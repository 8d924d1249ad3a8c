// The ERP's server objects on the embedded engine: packages, functions and the role check, each
// behaving as its name promises and keeping its data in tables of the ERP database.
#include "erpdb/erpdb.h"

#include "erpdb/settings.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/sqlite/schema_names.h"
#include "platform/sqlite/server_routines.h"

#include <sqlite3.h>

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace erpdb {
namespace {

using platform::Variant;
using platform::sqlite::Arguments;
using platform::sqlite::ServerSession;

const QString kCompanyValue = QStringLiteral("EMPRESA");
const QString kBrazilianPortuguese = QStringLiteral("BRAZILIAN PORTUGUESE");

Variant firstValue(const platform::db::ResultSet &result)
{
    if (result.rows.empty() || result.rows.front().empty())
        return {};
    return result.rows.front().front();
}

// A number argument as Oracle converts it: text that is no number raises ORA-06502.
Variant numberArgument(const Variant &value)
{
    if (value.isNull() || value.isNumeric())
        return value;
    try {
        const double number = value.asFloat();
        if (number == double(std::int64_t(number)))
            return Variant(std::int64_t(number));
        return Variant(number);
    } catch (const platform::Error &) {
        throw platform::DatabaseError(QStringLiteral("ORA-06502: PL/SQL: numeric or value error"), 6502);
    }
}

// --- QUARV.PKG_QUARV: the session's current company --------------------------------------------

void setCompany(ServerSession &session, const Arguments &args)
{
    session.setValue(kCompanyValue, numberArgument(args.at(0)));
}

Variant currentCompany(ServerSession &session, const Arguments &)
{
    return session.value(kCompanyValue);
}

// --- QUARV.SET_NLS_PARAMETERS and QUARV.PERMISSAO_EMPRESA ---------------------------------------

void setNlsParameters(ServerSession &session, const Arguments &)
{
    session.setDateLanguage(kBrazilianPortuguese);
}

Variant companyPermission(ServerSession &session, const Arguments &args)
{
    const Variant company = numberArgument(args.at(0));
    if (company.isNull())
        return Variant(0);
    const Variant found = firstValue(session.run(
        QStringLiteral("select count(*) from quarv.empresa_permitida"
                       " where codigo_empresa = :empresa and upper(usuario) = 'QUARV_USER'"),
        {{QStringLiteral("empresa"), company}}));
    return Variant(found.asInteger() > 0 ? 1 : 0);
}

// --- quarv.pkg_erro.mensagem_erro ---------------------------------------------------------------

// The text for an error message: the message-table row whose fragment occurs in the text (the
// longest fragment wins), or the text itself when no row matches.
Variant errorText(ServerSession &session, const Arguments &args)
{
    const Variant message = args.at(0);
    if (message.isNull())
        return {};
    const Variant text = firstValue(session.run(
        QStringLiteral("select mensagem from quarv.mensagem_erro"
                       " where instr(:texto, trecho) > 0"
                       " order by length(trecho) desc, id_mensagem"),
        {{QStringLiteral("texto"), message}}));
    return text.isNull() ? message : text;
}

// --- QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL -------------------------------------------------------
// The on-line accounting collects the inconsistencies it finds in the session (a temporary table
// of the connection, as a package collection lives in a server session); grava_inconsistencia
// writes them into QUARV_FIS.INCONSISTENCIA_CONTABILIZACAO and zera_inconsistencia clears both.

const QString kPendingTable = QStringLiteral("QUARV_FIS.INCONSISTENCIA_PENDENTE");

void ensurePendingTable(ServerSession &session)
{
    const QByteArray sql = QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS temp.%1 ("
                                          "CODIGO_EMPRESA NUMERIC, DATA TEXT, CHAVE NUMERIC, ESPECIE TEXT,"
                                          " DOCUMENTO TEXT, DESCRICAO_ERRO TEXT)")
                               .arg(platform::sqlite::sqliteName(kPendingTable))
                               .toUtf8();
    char *error = nullptr;
    if (sqlite3_exec(session.db(), sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw platform::DatabaseError(message);
    }
}

void addInconsistency(ServerSession &session, const Arguments &args)
{
    ensurePendingTable(session);
    session.run(QStringLiteral("insert into quarv_fis.inconsistencia_pendente"
                               " (codigo_empresa, data, chave, especie, documento, descricao_erro)"
                               " values (:empresa, :data, :chave, :especie, :documento, :descricao)"),
                {{QStringLiteral("empresa"), numberArgument(args.at(0))},
                 {QStringLiteral("data"), args.at(1)},
                 {QStringLiteral("chave"), numberArgument(args.at(2))},
                 {QStringLiteral("especie"), args.at(3)},
                 {QStringLiteral("documento"), args.at(4)},
                 {QStringLiteral("descricao"), args.at(5)}});
}

void writeInconsistencies(ServerSession &session, const Arguments &)
{
    ensurePendingTable(session);
    session.run(QStringLiteral("insert into quarv_fis.inconsistencia_contabilizacao"
                               " (codigo_empresa, data, chave, especie, documento, descricao_erro)"
                               " select codigo_empresa, data, chave, especie, documento, descricao_erro"
                               " from quarv_fis.inconsistencia_pendente"));
}

void clearInconsistencies(ServerSession &session, const Arguments &)
{
    ensurePendingTable(session);
    session.run(QStringLiteral("delete from quarv_fis.inconsistencia_pendente"));
    session.run(QStringLiteral("delete from quarv_fis.inconsistencia_contabilizacao"));
}

// Rejects the operation the way the on-line accounting does when it has found inconsistencies.
void checkAccounting(ServerSession &session, const Arguments &)
{
    ensurePendingTable(session);
    const std::int64_t count =
        firstValue(session.run(QStringLiteral("select count(*) from quarv_fis.inconsistencia_pendente"))).asInteger();
    if (count > 0)
        platform::sqlite::raiseApplicationError(
            20900, QStringLiteral("CTB_ONLINE - A contabilização on-line encontrou %1 inconsistência(s).").arg(count));
}

// --- quarv_ven.valor_pedido, quarv_fro.descricao_equipamento, quarv_nfe.descricao_situacao -------

// Decimal arithmetic, as Oracle's NUMBER does it: a value is read from the shortest text of its
// double (what the database shows), so that 311.097 * 35 is 10888.395 and rounds to 10888.40,
// where the product of the doubles (10888.394999...) would round down.
// The decimal digits of a value as it is shown, without sign or point: 311.097 is "311097", scale 3.
struct Decimal {
    std::string digits;
    int scale = 0;
    bool negative = false;
};

Decimal decimalOf(double value)
{
    Decimal d;
    bool fraction = false;
    for (const char c : platform::shortestDigits(value)) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        d.digits += c;
        d.scale += fraction ? 1 : 0;
    }
    d.negative = value < 0;
    return d;
}

// The exact product of two digit strings (schoolbook): products of two doubles' digits need up to
// 34 digits, more than any integer type of every target holds.
std::string productDigits(const std::string &a, const std::string &b)
{
    std::vector<int> sums(a.size() + b.size(), 0);
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            sums[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (std::size_t k = sums.size(); k-- > 1;) {
        sums[k - 1] += sums[k] / 10;
        sums[k] %= 10;
    }
    std::string digits;
    for (const int digit : sums)
        digits += char('0' + digit);
    return digits;
}

// a * b in cents, rounded half away from zero.
std::int64_t productInCents(double a, double b)
{
    const Decimal x = decimalOf(a);
    const Decimal y = decimalOf(b);
    std::string digits = productDigits(x.digits, y.digits);
    int scale = x.scale + y.scale;
    for (; scale < 2; ++scale)
        digits += '0';
    const bool roundUp = scale > 2 && digits[digits.size() - std::size_t(scale - 2)] >= '5';
    digits.resize(digits.size() - std::size_t(scale - 2));
    std::int64_t cents = 0;
    for (const char c : digits)
        cents = cents * 10 + (c - '0');
    cents += roundUp ? 1 : 0;
    return x.negative != y.negative ? -cents : cents;
}

// The value of an order: its items' quantities at their unit prices, each rounded to cents. A
// cancelled order (situacao 'C') ships nothing, so its value is 0.
Variant orderValue(ServerSession &session, const Arguments &args)
{
    const Variant order = numberArgument(args.at(0));
    if (order.isNull())
        return {};
    const platform::db::ResultSet items = session.run(
        QStringLiteral("select nvl(i.quantidade, 0), nvl(i.preco_unitario, 0)"
                       " from quarv_ven.item_pedido i where i.sequencial_pedido = :pedido"
                       " and not exists (select 1 from quarv_ven.pedido p"
                       " where p.sequencial_pedido = i.sequencial_pedido and p.situacao = 'C')"),
        {{QStringLiteral("pedido"), order}});
    std::int64_t cents = 0;
    for (const auto &item : items.rows)
        cents += productInCents(item[0].asFloat(), item[1].asFloat());
    return Variant(double(cents) / 100.0);
}

// A vehicle's description: its own, else make and model, else its fleet type; null when unknown.
Variant vehicleDescription(ServerSession &session, const Arguments &args)
{
    const Variant vehicle = numberArgument(args.at(0));
    if (vehicle.isNull())
        return {};
    const platform::db::ResultSet result = session.run(
        QStringLiteral("select e.descricao, e.marca, e.modelo,"
                       " (select tf.descricao from quarv_fro.tipo_frota tf where tf.codigo_tipo = e.codigo_tipo) tipo"
                       " from quarv_fro.equipamento e where e.codigo_equipamento = :equipamento"),
        {{QStringLiteral("equipamento"), vehicle}});
    if (result.rows.empty())
        return {};
    const auto &row = result.rows.front();
    const QString own = row[0].asText().trimmed();
    if (!own.isEmpty())
        return Variant(own);
    const QString makeAndModel = (row[1].asText().trimmed() + QLatin1Char(' ') + row[2].asText().trimmed()).trimmed();
    if (!makeAndModel.isEmpty())
        return Variant(makeAndModel);
    return row[3];
}

// The status text of an electronic invoice ("NF") or of an invoice ("NS", a null status being
// the normal one); null for an unknown status or kind.
Variant statusText(ServerSession &session, const Arguments &args)
{
    const QString kind = args.at(1).asText().trimmed().toUpper();
    Variant status = args.at(0);
    if (status.isNull() && kind == QLatin1String("NS"))
        status = Variant("A");
    if (status.isNull())
        return {};
    return firstValue(session.run(
        QStringLiteral("select descricao from quarv_nfe.situacao_documento where tipo = :tipo and situacao = :situacao"),
        {{QStringLiteral("tipo"), Variant(kind)}, {QStringLiteral("situacao"), Variant(status.asText().trimmed())}}));
}

// --- SET ROLE ... IDENTIFIED BY ... ------------------------------------------------------------

bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    // Compares every byte whatever the first difference, so the time taken tells nothing.
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

platform::sqlite::RoleCheck checkRole(ServerSession &session, const QString &role, const QString &password)
{
    using platform::sqlite::RoleCheck;
    Variant stored;
    try {
        stored = firstValue(session.run(settings::readStatement(),
                                        {{QStringLiteral("nome"), settings::rolePasswordKey(role)}}));
    } catch (const platform::DatabaseError &e) {
        // A lock or a failing disk is reported as itself; only a database without the ERP's
        // settings table (a plain SQL error) has no roles.
        if (e.code() != SQLITE_ERROR)
            throw;
        return RoleCheck::UnknownRole;
    }
    if (stored.isNull())
        return RoleCheck::UnknownRole;
    return sameSecret(stored.asText().toUtf8(), password.toUtf8()) ? RoleCheck::Granted : RoleCheck::WrongPassword;
}

// quarv.role_enabled: whether the connection enabled QUARV_USER (1), else ORA-01031, as the
// server engine's row-level policies answer.
Variant roleEnabled(ServerSession &session, const Arguments &)
{
    if (!session.roleEnabled(QString::fromLatin1(kRole)))
        throw platform::DatabaseError(QStringLiteral("ORA-01031: insufficient privileges"), 1031);
    return Variant(1);
}

} // namespace

void registerServerObjects()
{
    using namespace platform::sqlite;
    registerProcedure(QStringLiteral("QUARV.PKG_QUARV.SET_EMPRESA"), 1, setCompany);
    registerFunction(QStringLiteral("QUARV.PKG_QUARV.GET_EMPRESA"), 0, currentCompany);
    registerProcedure(QStringLiteral("QUARV.SET_NLS_PARAMETERS"), 0, setNlsParameters);
    registerFunction(QStringLiteral("QUARV.PERMISSAO_EMPRESA"), 1, companyPermission);
    registerFunction(QStringLiteral("QUARV.PKG_ERRO.MENSAGEM_ERRO"), 1, errorText);
    registerProcedure(QStringLiteral("QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA"), 6,
                      addInconsistency);
    registerProcedure(QStringLiteral("QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"), 0,
                      writeInconsistencies);
    registerProcedure(QStringLiteral("QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"), 0,
                      clearInconsistencies);
    registerProcedure(QStringLiteral("QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.VALIDA_CONTABILIZACAO"), 0,
                      checkAccounting);
    registerFunction(QStringLiteral("QUARV_VEN.VALOR_PEDIDO"), 1, orderValue);
    registerFunction(QStringLiteral("QUARV_FRO.DESCRICAO_EQUIPAMENTO"), 1, vehicleDescription);
    registerFunction(QStringLiteral("QUARV_NFE.DESCRICAO_SITUACAO"), 2, statusText);
    registerFunction(QStringLiteral("QUARV.ROLE_ENABLED"), 0, roleEnabled);
    setRolePasswordCheck(checkRole);
}

} // namespace erpdb
