// The detail statement of one load: invoices paired with their transport documents.
#include "tests/loads/loads_database.h"

#include <gtest/gtest.h>

namespace {

using loads_fixture::LoadsDatabase;
using loads_fixture::Row;
using platform::Variant;

// googletest makes a new object of this class for each test, so the constructor fills the tables
// anew. Invoice numbers and loading sequences run in different orders, which lets the ordering
// test tell them apart.
class LoadDocumentsTest : public testing::Test {
protected:
    LoadDocumentsTest()
    {
        // Load 1: invoice 101 (loading sequence 3) without a transport document; invoices 102, 103
        // and 104 (sequences 1, 2, none) carried by one CT-e of 90; invoice 105 (sequence 5)
        // cancelled, with a CT-e of 40.
        data.load(1);
        // A 0 here stands for no loading sequence and is stored as null. For i = 3 the loop makes
        // order 14 without a sequence and invoice 104 worth 400, of which 360 is products.
        const int sequences[] = {3, 1, 2, 0, 5};
        for (int i = 0; i < 5; ++i) {
            const int order = 11 + i;
            data.order(order, 1, {{"ordem_carregamento", sequences[i] ? Variant(sequences[i]) : Variant()}});
            data.invoice(101 + i, 1, order, {{"valor_total", (i + 1) * 100}, {"total_produtos", (i + 1) * 90}});
        }
        // Only the status changes: invoice 105 keeps its stored total of 500, so the zeros
        // expected for it must come from the statement.
        data.run("update quarv_mat.nota_saida set situacao = 'C' where sequencial_nota_saida = 105");
        data.cte(1001, {102, 103, 104}, {{"valor_total", 90}});
        data.cte(1002, {105}, {{"valor_total", 40}});
        // Invoice 101 is an electronic invoice of model "65" with status 100; the others take the
        // model of their order category ("55").
        data.insert("quarv_fis.modelo_documento_efd", {{"id_modelo_documento_efd", 3}, {"codigo", "65"}});
        // Invoice 101 gets its model through this row: id_nota_fiscal 9001 leads to model row 3
        // with code 65. Status 100 is what the first test expects to read as "Autorizada".
        data.insert("quarv_nfe.nota_fiscal",
                    {{"id_nota_fiscal", 9001}, {"id_modelo_documento_efd", 3}, {"situacao", 100}, {"emitente", 0}});
        data.run("update quarv_mat.nota_saida set id_nota_fiscal = 9001 where sequencial_nota_saida = 101");
        // Not listed: an invoice of another load, and one whose order category has no row.
        data.load(2);
        data.order(21, 2);
        data.invoice(201, 2, 21, {{"valor_total", 999}});
        data.order(16, 1);
        // Invoice 106 is on load 1 like the listed ones; category 9, which no inserted row
        // defines, keeps it out.
        data.invoice(106, 1, 16, {{"sequencial_categoria_pedido", 9}});
    }

    std::vector<qint64> invoiceOrder()
    {
        std::vector<qint64> invoices;
        for (const Row &row : db.documents(1))
            invoices.push_back(row.at("SEQUENCIAL_NOTA_SAIDA").asInteger());
        return invoices;
    }

    void setOrdering(const Variant &value)
    {
        // There is no where clause, as ErpData inserts a single configuration row. A null Variant
        // stores null.
        db.connection().run("update quarv.config_quarv set ordem_carregamento_romaneio = :valor",
                            {{"valor", value}});
    }

    // db has to be declared before data: members are initialised in declaration order, and data
    // refers to an object that db hands out.
    LoadsDatabase db;
    loads_fixture::ErpData &data = db.data();
};

// The result refers into rows, so the vector must outlive it. A missing invoice throws, which
// googletest reports as a failed test.
const Row &rowOf(const std::vector<Row> &rows, qint64 invoice)
{
    for (const Row &row : rows)
        if (row.at("SEQUENCIAL_NOTA_SAIDA").asInteger() == invoice)
            return row;
    throw std::runtime_error("invoice not listed");
}

TEST_F(LoadDocumentsTest, InvoicesWithTheirTransportDocuments)
{
    const std::vector<Row> rows = db.documents(1);
    ASSERT_EQ(rows.size(), 5u);

    const Row &alone = rowOf(rows, 101);
    EXPECT_EQ(alone.at("VALOR_TOTAL").asFloat(), 100);
    EXPECT_EQ(alone.at("VALOR_TOTAL_NOTA").asFloat(), 100);
    EXPECT_EQ(alone.at("TOTAL_PRODUTOS").asFloat(), 90);
    EXPECT_TRUE(alone.at("NUMERO_DOCUMENTO").isNull());
    EXPECT_TRUE(alone.at("VALOR_TOTAL_CTE").isNull());
    EXPECT_EQ(alone.at("MODELO_DOCUMENTO"), Variant("65"));
    EXPECT_EQ(alone.at("DESC_SITUACAO"), Variant("Autorizada"));
    EXPECT_EQ(alone.at("RAZAO_SOCIAL_DESTINATARIO"), Variant("Mercado Bom Preço"));

    // VALOR_TOTAL_CTE repeats the whole 90 on each of the three rows and would add up to 270.
    // CTE_VALOR_TOTAL is the column fit for summing, since its three parts make 90 once.
    double footer = 0;
    for (const qint64 invoice : {102, 103, 104}) {
        const Row &row = rowOf(rows, invoice);
        EXPECT_EQ(row.at("VALOR_TOTAL_CTE").asFloat(), 90) << invoice;
        EXPECT_EQ(row.at("CODIGO_MODELO_DOCUMENTO"), Variant("57"));
        EXPECT_EQ(row.at("NUMERO_DOCUMENTO").asInteger(), 1001);
        EXPECT_EQ(row.at("MODELO_DOCUMENTO"), Variant("55"));
        EXPECT_EQ(row.at("DESC_SITUACAO"), Variant("Normal"));
        footer += row.at("CTE_VALOR_TOTAL").asFloat();
    }
    EXPECT_EQ(footer, 90);

    const Row &cancelled = rowOf(rows, 105);
    EXPECT_EQ(cancelled.at("VALOR_TOTAL").asFloat(), 0);
    EXPECT_EQ(cancelled.at("VALOR_TOTAL_CTE").asFloat(), 0);
    EXPECT_EQ(cancelled.at("CTE_VALOR_TOTAL").asFloat(), 0);
    EXPECT_EQ(cancelled.at("DESC_SITUACAO"), Variant("Cancelada"));

    double invoices = 0;
    double documents = 0;
    for (const Row &row : rows) {
        invoices += row.at("VALOR_TOTAL_NOTA").asFloat();
        documents += row.at("CTE_VALOR_TOTAL").asFloat();
    }
    EXPECT_EQ(invoices, 100 + 200 + 300 + 400);
    EXPECT_EQ(documents, 90);
}

TEST_F(LoadDocumentsTest, OrderFollowsTheConfigurationWithoutSequenceLast)
{
    // Setting 1 sorts by descending sequence (5, 3, 2, 1), 0 by ascending sequence, and null acts
    // like 1. Invoice 104 comes last in all three cases.
    struct Case {
        Variant setting;
        std::vector<qint64> invoices;
    };
    // Loading sequences: 101 -> 3, 102 -> 1, 103 -> 2, 104 -> none, 105 -> 5.
    const Case cases[] = {
        {Variant(1), {105, 101, 103, 102, 104}},
        {Variant(0), {102, 103, 101, 105, 104}},
        {Variant(), {105, 101, 103, 102, 104}},
    };
    for (const Case &c : cases) {
        setOrdering(c.setting);
        EXPECT_EQ(invoiceOrder(), c.invoices) << "setting " << c.setting.asText().toStdString();
    }
}

TEST_F(LoadDocumentsTest, NoConfigurationRowListsNothing)
{
    // A null setting still lists all five invoices, but a missing configuration row empties the
    // result although load 1 is still there.
    data.run("delete from quarv.config_quarv");
    EXPECT_TRUE(db.documents(1).empty());
}

} // namespace
