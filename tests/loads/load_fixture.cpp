/*
 * Writes test rows straight into the ERP tables through one borrowed connection, which must
 * outlive the ErpData object. The constructor puts in the reference rows; each builder then takes
 * its default columns, lets the caller's overrides replace or extend them, and passes the result
 * to insert. Rows name each other by plain numbers and the builders do not check that a number
 * exists, so a test can point a load at a missing carrier or vehicle. The reference rows are
 * inserted unconditionally, so a second ErpData on the same database would insert them again.
 */
#include "tests/loads/load_fixture.h"

#include "platform/core/errors.h"
#include "platform/db/engine.h"
#include "tests/support/insert_row.h"

#include <QStringList>

namespace loads_fixture {

using platform::Variant;

platform::DateTime at(const char *iso)
{
    const auto value = platform::DateTime::fromIso(QString::fromLatin1(iso));
    // A mistyped date stops the test here instead of reaching the tables as a wrong or empty
    // value.
    if (!value)
        throw platform::Error(QStringLiteral("bad fixture date %1").arg(QLatin1String(iso)));
    return *value;
}

namespace {

// Takes defaults by value, so the caller's list is untouched. An override with a known name
// replaces that value in place, and any other is appended as a new column. For a load,
// codigo_veiculo 501 replaces 500, while valor_frete, which has no default, is added. A null
// override counts as a value and leaves the column null.
Values merged(Values defaults, const Values &overrides)
{
    for (const auto &[name, value] : overrides) {
        bool replaced = false;
        for (auto &entry : defaults)
            if (entry.first == name) {
                entry.second = value;
                replaced = true;
            }
        if (!replaced)
            defaults.emplace_back(name, value);
    }
    return defaults;
}

} // namespace

ErpData::ErpData(platform::db::Connection &connection)
    : connection_(connection)
{
    insert(QStringLiteral("quarv_fis.empresa"),
           {{"codigo_empresa", 1}, {"razao_social", "Frigorífico Serra Azul Ltda"}, {"cidade", "Chapecó"}});
    insert(QStringLiteral("quarv_fis.empresa"),
           {{"codigo_empresa", 2}, {"razao_social", "Serra Azul Filial"}, {"cidade", "Xanxerê"}});
    insert(QStringLiteral("quarv_ven.transportadora"),
           {{"sequencial_transportadora", 10}, {"razao_social", "Transportes Alfa"}, {"capacidade_carga", 5000}});
    insert(QStringLiteral("quarv_ven.transportadora"),
           {{"sequencial_transportadora", 20}, {"razao_social", "Beta Logística"}, {"capacidade_carga", 8000}});
    insert(QStringLiteral("quarv_fin.regiao_venda"), {{"sequencial_regiao_venda", 7}, {"nome", "Oeste"}});
    insert(QStringLiteral("quarv_fin.cliente"), {{"codigo_cliente", 100}, {"razao_social", "Mercado Bom Preço"}, {"uf", "SC"}});
    insert(QStringLiteral("quarv_fin.cliente"), {{"codigo_cliente", 101}, {"razao_social", "Casa de Carnes Paraná"}, {"uf", "PR"}});
    insert(QStringLiteral("quarv_fin.cliente"), {{"codigo_cliente", 102}, {"razao_social", "Açougue Gaúcho"}, {"uf", "RS"}});
    insert(QStringLiteral("quarv_fro.tipo_frota"), {{"codigo_tipo", 1}, {"descricao", "Truck"}});
    insert(QStringLiteral("quarv_fro.equipamento"),
           {{"codigo_equipamento", 500}, {"numero_placa", "ABC1D23"}, {"codigo_tipo", 1}, {"capacidade_carga", 2469}});
    insert(QStringLiteral("quarv_fro.equipamento"),
           {{"codigo_equipamento", 501}, {"numero_placa", "XYZ9K88"}, {"codigo_tipo", 1}, {"capacidade_carga", 12000}});
    insert(QStringLiteral("quarv_ven.produto"),
           {{"sequencial_produto", 1}, {"codigo_material", 1}, {"descricao", "Linguiça"}, {"quantidade_caixa", 1},
            {"peso_bruto", 1.1}, {"peso_liquido", 3}, {"volume", 0.01}});
    insert(QStringLiteral("quarv_ven.produto"),
           {{"sequencial_produto", 2}, {"codigo_material", 2}, {"descricao", "Salsicha cx 12"}, {"quantidade_caixa", 12},
            {"peso_bruto", 25}, {"peso_liquido", 24}, {"volume", 0.05}});
    // Products 2 and 3 share material 2 but not the weight per piece: twelve units weigh 24 gross,
    // the box of 12 weighs 25. Sums therefore differ by the product row they use.
    insert(QStringLiteral("quarv_ven.produto"),
           {{"sequencial_produto", 3}, {"codigo_material", 2}, {"descricao", "Salsicha"}, {"quantidade_caixa", 1},
            {"peso_bruto", 2}, {"peso_liquido", 1.8}, {"volume", 0.004}});
    // Ids 1 and 2 are used below: cte() writes model 1 and order category 1 points at model 2. A
    // test that adds a model needs another id.
    insert(QStringLiteral("quarv_fis.modelo_documento_efd"), {{"id_modelo_documento_efd", 1}, {"codigo", "57"}});
    insert(QStringLiteral("quarv_fis.modelo_documento_efd"), {{"id_modelo_documento_efd", 2}, {"codigo", "55"}});
    insert(QStringLiteral("quarv_ven.categoria_pedido"),
           {{"sequencial_categoria_pedido", 1}, {"descricao", "Venda"}, {"id_modelo_documento_efd", 2}});
    insert(QStringLiteral("quarv.config_quarv"), {{"ordem_carregamento_romaneio", 1}});
}

void ErpData::insert(const QString &table, const Values &values) { testing_support::insertRow(connection_, table, values); }

void ErpData::run(const QString &sql)
{
    // No parameters are bound, so values must be written into the SQL text itself.
    connection_.run(sql, {});
}

// The plate is stored on the load apart from the vehicle number. Overriding codigo_veiculo alone
// leaves plate ABC1D23 in place, so a test that groups or prints by plate must override both.
void ErpData::load(int id, const Values &overrides)
{
    insert(QStringLiteral("quarv_ven.romaneio"),
           merged({{"sequencial_romaneio", id}, {"codigo_empresa", 1}, {"data", at("2024-02-10 08:00:00")},
                   {"sequencial_transportadora", 10}, {"tipo_transporte", "TE"}, {"codigo_veiculo", 500},
                   {"placa_veiculo", "ABC1D23"}, {"sequencial_regiao_venda", 7}, {"km_inicial", 1000},
                   {"km_final", 1250}},
                  overrides));
}

void ErpData::order(int id, int load, const Values &overrides)
{
    insert(QStringLiteral("quarv_ven.pedido"),
           merged({{"sequencial_pedido", id}, {"codigo_empresa", 1}, {"codigo_cliente", 100},
                   {"sequencial_romaneio", load}, {"sequencial_categoria_pedido", 1}, {"situacao", "A"},
                   {"data_entrega", at("2024-02-12")}},
                  overrides));
}

// Item numbers come from a counter that starts at 1 in each ErpData object, so one object should
// add all the items of a database. quantidade_peso has no default and is left out unless
// overridden.
void ErpData::item(int order, int product, const Values &overrides)
{
    insert(QStringLiteral("quarv_ven.item_pedido"),
           merged({{"sequencial_item_pedido", nextItem_++}, {"sequencial_pedido", order},
                   {"sequencial_produto", product}, {"quantidade", 0}, {"quantidade_faturar", 0},
                   {"tipo_unidade_medida", "U"}, {"modo_embarque", "N"}, {"expedido", 1}},
                  overrides));
}

// The load number is written on the invoice as well as on its order, and nothing here makes the
// two agree. The id also serves as the invoice number.
void ErpData::invoice(int id, int load, int order, const Values &overrides)
{
    insert(QStringLiteral("quarv_mat.nota_saida"),
           merged({{"sequencial_nota_saida", id}, {"codigo_empresa", 1}, {"especie", "NFE"}, {"serie", "1"},
                   {"nota_saida", id}, {"data_emissao", at("2024-02-10")}, {"data_saida", at("2024-02-10")},
                   {"codigo_cliente", 100}, {"sequencial_pedido", order}, {"sequencial_romaneio", load},
                   {"sequencial_categoria_pedido", 1}, {"situacao", "A"}, {"valor_total", 0}},
                  overrides));
}

// Writes one document row, then one link row per invoice. overrides change the document and
// linkOverrides change every link alike; an empty invoice list gives a document without links. The
// id doubles as the document number, so cte(1001, ...) is listed as number 1001.
void ErpData::cte(int id, const std::vector<int> &invoices, const Values &overrides, const Values &linkOverrides)
{
    insert(QStringLiteral("quarv_mat.nota_entrada"),
           merged({{"sequencial_nota_entrada", id}, {"codigo_empresa", 1}, {"id_modelo_documento_efd", 1},
                   {"especie", "CTE"}, {"serie", "1"}, {"nota_entrada", id}, {"data_emissao", at("2024-02-11")},
                   {"valor_total", 0}, {"situacao", "A"}},
                  overrides));
    for (const int invoice : invoices)
        insert(QStringLiteral("quarv_mat.nota_entrada_documentos"),
               merged({{"sequencial_nota_entrada", id}, {"nota_saida_relacionada", invoice}, {"tipo", "N"}},
                      linkOverrides));
}

} // namespace loads_fixture
