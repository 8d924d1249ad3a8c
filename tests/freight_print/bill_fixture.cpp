/*
 * Supplies the database and the window that the freight-bill printing tests print from, and checks
 * printed listings against stored text. BillDatabase opens an ERP database in memory, logs in,
 * writes the rows with fillBills and attaches the connection's handle to its Data_Base object.
 * TestBillWindow loads its list through Q_Fretes as soon as it is built, so the database has to be
 * attached first, and it keeps the chosen bills as bookmarks, which a later reload discards.
 * expectMatchesReference compares a listing line by line, or rewrites the reference when an
 * environment variable asks for it.
 */
#include "tests/freight_print/bill_fixture.h"

#include "erpdb/erpdb.h"
#include "freight_print/bill_window_defaults.h"
#include "host/freight_bill_list.h"
#include "platform/core/errors.h"
#include "tests/support/insert_row.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace freight_print_test {
namespace {

using platform::Variant;
using testing_support::insertRow;
using testing_support::Row;

// The day comes first and the month defaults to March: date(5) is 5 March 2024, date(1, 4) is 1
// April 2024.
Variant date(int day, int month = 3) { return platform::DateTime::fromDate(2024, month, day); }

// A bill with the parts every bill has; `extra` adds or overrides columns.
Row bill(int number, const char *status, Variant emitted, const Row &extra)
{
    // The number is both the row's id and its NUMERO_CTRC, so no two bills may share one. Without
    // overrides the bill belongs to company 1 and goes from entity 10 to entity 11, collected in
    // city 1 and delivered in city 2.
    Row row = {{QStringLiteral("id_frete_ctrc"), number},
               {QStringLiteral("codigo_empresa"), 1},
               {QStringLiteral("numero_ctrc"), number},
               {QStringLiteral("situacao"), status},
               {QStringLiteral("data_emissao"), emitted},
               {QStringLiteral("codigo_natureza_operacao"), 5352},
               {QStringLiteral("id_entidade_remetente"), 10},
               {QStringLiteral("id_entidade_destinatario"), 11},
               {QStringLiteral("id_natureza_carga"), 1},
               {QStringLiteral("id_cidade_coleta"), 1},
               {QStringLiteral("id_cidade_entrega"), 2}};
    // Column names are compared exactly, so an override has to be spelled like the default, lower
    // case included; otherwise the row would hold the column twice. Bill 9999 gives codigo_empresa
    // 2, which replaces the default 1, while a column without a default, such as quempaga, is
    // appended.
    for (const auto &[column, value] : extra) {
        auto it = std::find_if(row.begin(), row.end(), [&](const auto &c) { return c.first == column; });
        if (it != row.end())
            it->second = value;
        else
            row.emplace_back(column, value);
    }
    return row;
}

} // namespace

// Rows are written before the rows that name them: cities before postal codes, entities before
// properties, invoices and receivables before the rows that link them, and the bills last. The ids
// are fixed by hand and repeated across tables, so changing one means changing its references too.
void fillBills(platform::db::Connection &c)
{
    insertRow(c, QStringLiteral("quarv_fis.empresa"), {{"codigo_empresa", 1}, {"razao_social", "Frigorífico Modelo Ltda"}});
    insertRow(c, QStringLiteral("quarv_fis.empresa"), {{"codigo_empresa", 2}, {"razao_social", "Distribuidora Modelo Ltda"}});
    // Company 2 gets no permission row. It is there to own bill 9999, which the list of company 1
    // must leave out.
    insertRow(c, QStringLiteral("quarv.empresa_permitida"), {{"usuario", "QUARV_USER"}, {"codigo_empresa", 1}});
    const QString city = QStringLiteral("quarv_fin.cidade");
    insertRow(c, city, {{"id_cidade", 1}, {"descricao", "Campo Grande"}, {"uf", "MS"}});
    insertRow(c, city, {{"id_cidade", 2}, {"descricao", "Dourados"}, {"uf", "MS"}});
    insertRow(c, city, {{"id_cidade", 3}, {"descricao", "Ponta Porã"}, {"uf", "MS"}});
    const QString cep = QStringLiteral("quarv_fin.cep");
    // The rural properties below carry a postal code and no city, so their city is found through
    // this table: property 102 has 79900000, which leads to city 3.
    insertRow(c, cep, {{"cep", "79000000"}, {"codigo_cidade", 1}});
    insertRow(c, cep, {{"cep", "79900000"}, {"codigo_cidade", 3}});
    insertRow(c, cep, {{"cep", "79999999"}, {"codigo_cidade", 999}}); // a city that is not there

    const QString entity = QStringLiteral("quarv_ven.entidade");
    insertRow(c, entity, {{"id_entidade", 10}, {"nome", "Agropecuária Boa Vista Ltda"}, {"endereco", "Rodovia BR-163"},
                       {"numero", "km 12"}, {"cidade", "Campo Grande"}, {"uf", "MS"}, {"cpf_cnpj", "03.456.789/0001-10"},
                       {"rg_inscricao", "28.345.678-9"}});
    insertRow(c, entity, {{"id_entidade", 11}, {"nome", "Frigorífico São José S.A."}, {"endereco", "Avenida das Indústrias"},
                       {"numero", "1500"}, {"cidade", "Dourados"}, {"uf", "MS"}, {"cpf_cnpj", "11.222.333/0001-44"},
                       {"rg_inscricao", "28.999.111-2"}});
    // No street and no tax number here: bill 4713 names this entity as consignee and types the
    // address on the bill itself.
    insertRow(c, entity, {{"id_entidade", 12}, {"nome", "Comercial Oeste Distribuidora"}, {"cidade", "Chapecó"}, {"uf", "SC"}});
    // The person behind employee 7, the driver of bill 4711. The tax number, identity document and
    // phone are here; the driving licence is in the employee row.
    insertRow(c, entity, {{"id_entidade", 13}, {"nome", "José Aparecido da Silva"}, {"cpf_cnpj", "123.456.789-09"},
                       {"rg_inscricao", "001.234.567 SSP/MS"}, {"fone", "(67) 99876-5432"}});
    // City and state but no street or number, for the sender of bill 4715.
    insertRow(c, entity, {{"id_entidade", 14}, {"nome", "Pecuária Três Lagoas"}, {"cidade", "Três Lagoas"}, {"uf", "MS"}});

    const QString property = QStringLiteral("quarv_pec.propriedade_rural");
    insertRow(c, property, {{"id_propriedade_rural", 100}, {"id_entidade", 10}, {"descricao", "Sítio Três Irmãos"},
                         {"endereco", "Estrada Vicinal"}, {"numero", "s/n"}, {"cep", "79000000"},
                         {"inscricao_produtor", "28.123.456-7"}});
    // The postal code exists but its city, 999, does not, so bill 4714 has a sending property for
    // which no city can be found.
    insertRow(c, property, {{"id_propriedade_rural", 101}, {"id_entidade", 10}, {"descricao", "Fazenda Sem Cidade"},
                         {"cep", "79999999"}, {"inscricao_produtor", "28.000.000-1"}});
    // Belongs to entity 11, the default recipient, yet has a CNPJ and a producer registration of
    // its own, so a test can tell whether the property or the entity was printed.
    insertRow(c, property, {{"id_propriedade_rural", 102}, {"id_entidade", 11}, {"descricao", "Fazenda Santa Rita"},
                         {"cep", "79900000"}, {"inscricao_produtor", "28.555.444-3"},
                         {"cnpj_propriedade", "12.345.678/0001-90"}});

    insertRow(c, QStringLiteral("quarv_pec.natureza_carga"), {{"id_natureza_carga", 1}, {"descricao", "Bovinos para abate"}});
    insertRow(c, QStringLiteral("quarv_pec.natureza_carga"), {{"id_natureza_carga", 2}, {"descricao", "Suínos vivos"}});
    insertRow(c, QStringLiteral("quarv_ven.transportadora"),
           {{"sequencial_transportadora", 5}, {"razao_social", "Transportes Pantanal Ltda"},
            {"endereco", "Rua Quinze de Novembro"}, {"numero", "410"}, {"cidade", "Campo Grande"}, {"uf", "MS"},
            {"cgc", "04.111.222/0001-33"}, {"telefone", "(67) 3383-4000"}});
    insertRow(c, QStringLiteral("quarv_rh.funcionario"),
           {{"codigo_funcionario", 7}, {"nome", "José Aparecido da Silva"}, {"cnh", "01234567890"}, {"id_entidade", 13}});

    const QString invoice = QStringLiteral("quarv_mat.nota_saida");
    // The invoice for the goods carried by bill 4711. The 600s below are invoices for the freight
    // itself, which bills name in sequencial_nota_saida_frete.
    insertRow(c, invoice, {{"sequencial_nota_saida", 500}, {"codigo_empresa", 1}, {"nota_saida", 123456}});
    // Ids and numbers rise together: 600 has number 9001 and 603 has number 9004.
    for (int i = 0; i < 4; ++i)
        insertRow(c, invoice, {{"sequencial_nota_saida", 600 + i}, {"codigo_empresa", 1}, {"nota_saida", 9001 + i}});
    const QString kind = QStringLiteral("quarv_fin.especie_cobranca");
    insertRow(c, kind, {{"id_especie_cobranca", 1}, {"tipo", "AV"}, {"descricao", "À vista"}});
    insertRow(c, kind, {{"id_especie_cobranca", 2}, {"tipo", "BL"}, {"descricao", "Boleto bancário"}});
    insertRow(c, kind, {{"id_especie_cobranca", 3}, {"descricao", "Sem tipo"}});
    // Invoice 600: no receivable; 601: a bank slip; 602: a kind without TIPO; 603: "AV".
    const struct { int receivable, kind, invoice; } receivables[] = {{1000, 2, 601}, {1001, 3, 602}, {1002, 1, 603}};
    // A bill reaches its kind of charge in steps: bill 4712 names freight invoice 601, the link
    // row leads to receivable 1000, and that has kind 2, "BL". Bill 4715 shares invoice 601 and
    // differs in who pays.
    for (const auto &r : receivables) {
        insertRow(c, QStringLiteral("quarv_fin.titulo_receber"),
               {{"sequencial_titulo_receber", r.receivable}, {"id_especie_cobranca", r.kind}, {"codigo_empresa", 1}});
        insertRow(c, QStringLiteral("quarv_fin.relacionamento_titulo_receber"),
               {{"sequencial_titulo_receber", r.receivable}, {"sequencial_nota_saida", r.invoice}});
    }

    // The C host tests depend on exactly six of these bills being listed, in the order 4711 to
    // 4716: they select by position (3, 0, 1) and expect position 6 to be refused. They also count
    // four line-break characters in the remarks of 4711, 4712 and 4714: two in the CR LF of 4711,
    // an LF and a CR in 4714.
    const QString bills = QStringLiteral("quarv_pec.frete_ctrc");
    // Entities for both parties, paid by the issuer, no receivable, every amount, carrier and driver.
    insertRow(c, bills, bill(4711, "P", date(5), {
        {"propriedade_rural_remetente", 0}, {"quempaga", 0}, {"qtde_volumes", 18}, {"especie", "Cabeças"},
        {"peso_fatura", 8640.5}, {"total_fatura", 54320.75}, {"peso_frete", 8640.5}, {"valor_subtotal", 1234.5},
        {"valor_sec_cat", 12.3}, {"valor_despesas", 45}, {"valor_pedagio", 78.9}, {"valor_outros", 0},
        {"valor_total", 1234.5}, {"base_calculo", 1234.5}, {"aliquota", 12}, {"valor_icms", 148.14},
        {"situacao_tributacao_icms", "000"}, {"observacao", "Carga viva.\r\nEntregar até 18h."},
        {"sequencial_nota_saida", 500}, {"sequencial_nota_saida_frete", 600}, {"transportadora", 5},
        {"codigo_motorista", 7}, {"codigo_veiculo", 8}, {"placa", "HQX1234"}, {"placa_carreta", "HQX5678"},
        {"id_cidade_placa", 1}}));
    // Both parties rural properties, only the delivery city typed, every amount null, a bank slip.
    insertRow(c, bills, bill(4712, "I", date(6), {
        {"codigo_natureza_operacao", 5352.1}, {"propriedade_rural_remetente", 1}, {"id_propriedade_remetente", 100},
        {"propriedade_rural_destinatario", 1}, {"id_propriedade_destinatario", 102}, {"cidade_destinatario", "Ponta Porã"},
        {"quempaga", 1}, {"id_natureza_carga", 2}, {"m3_litros", 12.5}, {"nota_saida_transportada", 777},
        {"sequencial_nota_saida_frete", 601}}));
    // Recipient flag 2 (its entity prints) under a typed delivery address; a consignee; a kind
    // without TIPO.
    insertRow(c, bills, bill(4713, "C", date(7), {
        {"codigo_natureza_operacao", 6352}, {"propriedade_rural_destinatario", 2}, {"id_propriedade_destinatario", 102},
        {"endereco_destinatario", "Rua do Porto, 45"}, {"cidade_destinatario", "Corumbá"}, {"uf_destinatario", "MS"},
        {"id_entidade_consignatario", 12}, {"endereco_consignatario", "Rua Marechal Rondon, 88"},
        {"cidade_consignatario", "Chapecó"}, {"uf_consignatario", "SC"}, {"quempaga", 3}, {"qtde_volumes", 2},
        {"especie", "Caixas"}, {"peso_fatura", 0.5}, {"total_fatura", 9.99}, {"valor_total", 7.5},
        {"observacao", "  Frágil  "}, {"sequencial_nota_saida_frete", 602}}));
    // A property whose postal code has no city; QUEMPAGA null; no freight invoice; wide amounts.
    insertRow(c, bills, bill(4714, "P", date(8), {
        {"propriedade_rural_remetente", 1}, {"id_propriedade_remetente", 101}, {"qtde_volumes", 1234.6},
        {"peso_fatura", 123456.789}, {"total_fatura", 1234567.89}, {"peso_frete", 12345.678}, {"valor_subtotal", 98765.432},
        {"valor_sec_cat", 1.005}, {"valor_despesas", 999999.99}, {"valor_total", 98765.43}, {"base_calculo", 98765.43},
        {"aliquota", 7}, {"valor_icms", 6913.58}, {"observacao", "Linha um\nLinha dois\rLinha três"}}));
    // A sender without address; paid by the issuer with a bank slip.
    insertRow(c, bills, bill(4715, "P", date(9), {
        {"id_entidade_remetente", 14}, {"quempaga", 0}, {"sequencial_nota_saida_frete", 601}}));
    // Receivables of kind "AV"; no transported invoice at all; a property recipient, nothing typed.
    insertRow(c, bills, bill(4716, "P", date(10), {
        {"quempaga", 1}, {"sequencial_nota_saida_frete", 603}, {"propriedade_rural_destinatario", 1},
        {"id_propriedade_destinatario", 102}}));
    // Not listed: another company, another month.
    insertRow(c, bills, bill(9999, "P", date(5), {{"codigo_empresa", 2}}));
    // One day past the window's last date, 31 March, so it tests the upper end of the period.
    insertRow(c, bills, bill(4717, "P", date(1, 4), {}));
}

namespace {

QString referencePath(const QString &name)
{
    // The environment variable wins over the path compiled in under the same name, so a built test
    // can use another source tree. The compiled path applies when the variable is unset.
    const QString root = qEnvironmentVariable("CARGAS_SOURCE_DIR", QStringLiteral(CARGAS_SOURCE_DIR));
    return QDir(root).filePath(QStringLiteral("tests/freight_print/reference/%1.txt").arg(name));
}

} // namespace

// The login comes before the rows here, while the C host tests fill their database before logging
// in, so fillBills must not depend on that order.
BillDatabase::BillDatabase() : connection_(erpdb::createMemoryDatabase())
{
    erpdb::registerServerObjects();
    erpdb::login(*connection_, 1);
    fillBills(*connection_);
    // The handle is kept in a member because its address is passed on: it has to stay in place for
    // as long as database_ is attached.
    handle_ = connection_->handle();
    database_.attachHandle(&handle_);
}

// The destructor's body runs before the members are destroyed, so the detaching happens while the
// handle and the connection still exist.
BillDatabase::~BillDatabase() { database_.detachHandle(); }

void BillDatabase::run(const QString &sql, const platform::db::Bindings &bindings) { connection_->run(sql, bindings); }

// Base classes are constructed before members, so the base gets a reference to selection_ before
// that object exists and must not read it in its constructor. With a caller's grid, the window
// follows the grid, and select() has no effect on it.
TestBillWindow::TestBillWindow(platform::db::RowSelection *grid) : TF_Fretes_CTRC(grid ? *grid : selection_)
{
    // The components have to be set up before the first reload, which opens Q_Fretes. The counter
    // then returns to 0, so tests count just the reloads that follow construction.
    host::setUpFreightBillComponents(*this);
    ReloadBillList();
    reloads = 0;
}

void TestBillWindow::select(const std::vector<int> &numbers)
{
    selection_.rows.clear();
    // Walking the list rather than `numbers` is what gives list order: select({4714, 4711}) stores
    // the bookmark of 4711 first.
    for (int row = 0; row < Q_Fretes.recordCount(); ++row) {
        const int number = int(Q_Fretes.valueAt(row, Q_Fretes.fieldByName(QStringLiteral("NUMERO_CTRC")).index()).asInteger());
        if (std::find(numbers.begin(), numbers.end(), number) != numbers.end())
            selection_.rows.push_back(Q_Fretes.bookmarkAt(row));
    }
    // A number that is not listed leaves the sizes different, and so does a repeated one: {4711,
    // 4711} finds one row for two numbers. The assertion leaves select() but not the calling test,
    // which runs on.
    ASSERT_EQ(selection_.rows.size(), numbers.size()) << "a bill to select is not listed";
}

void TestBillWindow::ReloadBillList()
{
    // Counting and logging come before onReload, so a reload that throws there is still recorded,
    // while the list and the selection stay as they were.
    ++reloads;
    if (log)
        log->append(QStringLiteral("reload"));
    if (onReload)
        onReload();
    host::FreightBillFilter filter;
    filter.company = 1;
    filter.pending = filter.printed = filter.cancelled = true;
    filter.firstDate = platform::DateTime::fromDate(2024, 3, 1);
    filter.lastDate = platform::DateTime::fromDate(2024, 3, 31);
    host::reloadFreightBillList(Q_Fretes, filter);
    selection_.rows.clear(); // reopening the list empties the grid's selection
}

QString TestBillWindow::FlattenLineBreaks(const QString &text) { return freight_print::flattenLineBreaks(text); }

void expectMatchesReference(const QString &listing, const QString &name)
{
    const QString path = referencePath(name);
    // Just the value 1 switches to writing; an unset or non-numeric variable reads as 0. Nothing
    // is compared in this mode, so the test passes whatever the listing says.
    if (qEnvironmentVariableIntValue("CARGAS_WRITE_REFERENCES") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
        out.write(listing.toUtf8());
        return;
    }
    QFile in(path);
    // The command in the message is built from the running test's name, so this function has to be
    // called from inside a test.
    if (!in.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "reference " << qPrintable(path) << " is missing; review the listing below, then write it with:\n"
                      << "  CARGAS_WRITE_REFERENCES=1 " << qPrintable(QCoreApplication::applicationFilePath())
                      << " --gtest_filter='" << testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()
                      << "." << testing::UnitTest::GetInstance()->current_test_info()->name() << "'\n"
                      << qPrintable(listing);
        return;
    }
    const QStringList expected = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    const QStringList actual = listing.split(QLatin1Char('\n'));
    // The loop runs to the end of the longer text, and value() gives an empty string past the end
    // of the shorter, so missing or surplus lines are reported one by one. A final newline on one
    // side alone makes no difference.
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        EXPECT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << name.toStdString() << " line " << i + 1;
}

} // namespace freight_print_test
