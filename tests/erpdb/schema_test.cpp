// The schema holds every table and column the module's statements name, and new databases are
// made the way tests and the tool need them.
#include "erpdb/erpdb.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// Table, then the columns the module's statements read from it.
const struct {
    const char *table;
    // Goes into the select list as it stands, so the names are separated by commas. Long lists are
    // split into adjacent literals that the compiler joins.
    const char *columns;
} kTables[] = {
    {"quarv.quarv_session", "name, c_value, n_value"},
    {"quarv.config_quarv", "ordem_carregamento_romaneio"},
    {"quarv_fis.empresa", "codigo_empresa, razao_social, cidade"},
    {"quarv_fis.modelo_documento_efd", "id_modelo_documento_efd, codigo"},
    {"quarv_fis.situacao_tributaria", "codigo_situacao_tributaria"},
    {"quarv_fis.inconsistencia_contabilizacao", "codigo_empresa, data, chave, especie, documento, descricao_erro"},
    {"quarv_fin.cliente", "codigo_cliente, razao_social, uf"},
    {"quarv_fin.regiao_venda", "sequencial_regiao_venda, nome"},
    {"quarv_fin.cidade", "id_cidade, descricao, uf"},
    {"quarv_fin.cep", "cep, codigo_cidade"},
    {"quarv_fin.relacionamento_titulo_receber", "sequencial_titulo_receber, sequencial_nota_saida"},
    {"quarv_fin.especie_cobranca", "id_especie_cobranca, tipo"},
    {"quarv_fin.titulo_receber", "sequencial_titulo_receber, id_especie_cobranca"},
    {"quarv_ven.romaneio",
     "sequencial_romaneio, codigo_empresa, data, sequencial_transportadora, tipo_transporte, codigo_veiculo,"
     " placa_veiculo, codigo_motorista, sequencial_regiao_venda, id_setor_entrega, km_inicial, km_final, valor_frete"},
    {"quarv_ven.transportadora",
     "sequencial_transportadora, razao_social, gerar_conhecimento_transporte, utiliza_sistema_monitoramento,"
     " id_entidade, capacidade_carga, endereco, numero, cidade, cgc, telefone"},
    {"quarv_ven.v_entidade", "id_entidade, fantasia"},
    {"quarv_ven.entidade", "id_entidade, nome, endereco, numero, cidade, uf, cpf_cnpj, rg_inscricao, fone"},
    {"quarv_ven.pedido",
     "sequencial_pedido, sequencial_romaneio, situacao, codigo_cliente, data_entrega, ordem_carregamento"},
    {"quarv_ven.item_pedido",
     "sequencial_pedido, sequencial_produto, quantidade_faturar, expedido, quantidade_peso, modo_embarque,"
     " tipo_unidade_medida, quantidade"},
    {"quarv_ven.produto", "sequencial_produto, quantidade_caixa, peso_bruto, peso_liquido, volume, codigo_material"},
    {"quarv_ven.parametro_equipamento", "codigo_equipamento, codigo_motorista"},
    {"quarv_ven.categoria_pedido", "sequencial_categoria_pedido, id_modelo_documento_efd"},
    {"quarv_ven.setor_entrega", "id_setor_entrega"},
    {"quarv_fro.equipamento", "codigo_equipamento, capacidade_carga, codigo_tipo, numero_placa"},
    {"quarv_fro.tipo_frota", "codigo_tipo, descricao"},
    {"quarv_mat.nota_entrada",
     "sequencial_nota_entrada, id_modelo_documento_efd, especie, serie, nota_entrada, data_emissao, valor_total,"
     " situacao"},
    {"quarv_mat.nota_entrada_documentos",
     "sequencial_nota_entrada, np_numero_nota_fiscal_produtor, tipo, nota_saida_relacionada"},
    {"quarv_mat.nota_saida",
     "sequencial_nota_saida, sequencial_romaneio, codigo_cliente, situacao, valor_total, sequencial_pedido,"
     " codigo_empresa, sequencial_categoria_pedido, id_nota_fiscal, id_nota_fiscal_referencia, especie, serie,"
     " nota_saida, data_emissao, data_saida, total_produtos"},
    {"quarv_nfe.nota_fiscal", "id_nota_fiscal, id_modelo_documento_efd, situacao, emitente"},
    {"quarv_rh.funcionario", "codigo_funcionario, nome, cnh, id_entidade"},
    {"quarv_pec.natureza_carga", "id_natureza_carga, descricao"},
    {"quarv_pec.propriedade_rural",
     "id_propriedade_rural, id_entidade, cep, descricao, endereco, numero, inscricao_produtor, cnpj_propriedade"},
    {"quarv_pec.frete_ctrc",
     "numero_ctrc, codigo_natureza_operacao, data_emissao, endereco_destinatario, cidade_destinatario,"
     " uf_destinatario, endereco_consignatario, cidade_consignatario, uf_consignatario,"
     " propriedade_rural_remetente, propriedade_rural_destinatario, id_propriedade_remetente,"
     " id_propriedade_destinatario, quempaga, qtde_volumes, especie, peso_fatura, total_fatura, m3_litros,"
     " peso_frete, valor_subtotal, valor_sec_cat, valor_despesas, valor_pedagio, valor_outros, valor_total,"
     " base_calculo, aliquota, valor_icms, observacao, sequencial_nota_saida_frete, nota_saida_transportada,"
     " placa, placa_carreta, id_entidade_remetente, id_entidade_destinatario, id_entidade_consignatario,"
     " id_natureza_carga, sequencial_nota_saida, id_cidade_placa, id_cidade_coleta, id_cidade_entrega,"
     " situacao_tributacao_icms, transportadora, codigo_motorista, codigo_veiculo, codigo_empresa, situacao"},
};

// Selects each listed set of columns from its table in an embedded database. The tables may be
// empty, because an unknown table or column already makes the statement fail when it is prepared.
TEST(ErpSchema, HoldsEveryTableAndColumnTheStatementsName)
{
    erpdb::registerServerObjects();
    const auto db = erpdb::createMemoryDatabase();
    for (const auto &t : kTables) {
        // The names stay unquoted on purpose of the check: SQLite may read an unknown name in
        // double quotes as a plain text, and the missing column would go unnoticed.
        const QString sql = QStringLiteral("select %1 from %2").arg(QLatin1String(t.columns), QLatin1String(t.table));
        // EXPECT lets the loop go on after a failure, so one run reports every table that lacks
        // something, each with its statement.
        EXPECT_NO_THROW(db->run(sql, {})) << sql.toStdString();
    }
}

// Shows with one marker row that two new databases share nothing and that creating a database over
// an existing file is refused without touching it.
TEST(ErpSchema, NewDatabaseFilesAreIndependentAndNeverOverwriteAFile)
{
    erpdb::registerServerObjects();
    const erpdb::TemporaryDatabase first;
    const erpdb::TemporaryDatabase second;
    // Each database gets a role password of its own, so one password doesn't open the other.
    EXPECT_NE(first.rolePassword(), second.rolePassword());
    // The connection is a temporary that is gone at the end of the statement. The later count
    // opens a new one, so it sees the row only if it really reached the file.
    first.open()->run(QStringLiteral("insert into quarv_fis.empresa (codigo_empresa) values (1)"), {});
    const auto count = second.open()->run(QStringLiteral("select count(*) from quarv_fis.empresa"), {});
    EXPECT_EQ(count.rows[0][0].asInteger(), 0);

    EXPECT_THROW(erpdb::createDatabase(first.path()), platform::Error);
    // The exception alone would not show that the file was spared. The marker row must still be
    // there, since a file emptied or replaced before the error would give 0.
    const auto kept = first.open()->run(QStringLiteral("select count(*) from quarv_fis.empresa"), {});
    EXPECT_EQ(kept.rows[0][0].asInteger(), 1);
}

// The journal mode a database file keeps for every connection that opens it.
QString journalMode(const QString &path)
{
    // Asks SQLite directly and not through the platform's connection, which might set a mode of
    // its own when it opens the file. Both pointers start as null because the clean-up below runs
    // whichever step failed.
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    QString mode;
    if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    // The text belongs to the statement, so it is copied into `mode` before this. The statement
    // has to go before the connection, because sqlite3_close refuses to close while one is still
    // open. Both calls accept a null pointer.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return mode;
}

// Reads the mode back from the files after creation. SQLite stores write-ahead logging in the file
// itself, so a new connection still finds it there.
TEST(ErpSchema, DatabasesOfTheToolKeepAWriteAheadLogAndTestDatabasesTheRollbackJournal)
{
    erpdb::registerServerObjects();
    QTemporaryDir folder;
    const QString empty = folder.filePath(QStringLiteral("empty.db"));
    const QString demo = folder.filePath(QStringLiteral("demo.db"));
    erpdb::createDatabase(empty);
    erpdb::DemoOptions options;
    // A small number of loads keeps the test quick, as only the journal mode of the demo file
    // matters here.
    options.loads = 20;
    erpdb::createDemoDatabase(demo, options);
    const erpdb::TemporaryDatabase temporary;
    EXPECT_EQ(journalMode(empty), QStringLiteral("wal"));
    EXPECT_EQ(journalMode(demo), QStringLiteral("wal"));
    // "delete" is SQLite's name for its default rollback journal, whose file is deleted when a
    // transaction ends.
    EXPECT_EQ(journalMode(temporary.path()), QStringLiteral("delete"));
}

TEST(ErpSchema, AFileWithoutTheErpSettingsHasNoRoles)
{
    erpdb::registerServerObjects();
    // A password in the proper form, so that the refusal below can't be put down to the way it is
    // written.
    const QString password = erpdb::generateRolePassword();
    try {
        // The connection is opened without createDatabase or createMemoryDatabase, so the database
        // holds no ERP tables and no stored password to compare with.
        platform::db::openConnection(QStringLiteral(":memory:"))
            ->run(QStringLiteral("SET ROLE QUARV_USER IDENTIFIED BY \"%1\"").arg(password), {});
        FAIL() << "a role was granted without the ERP's settings";
    } catch (const platform::DatabaseError &e) {
        // The code tells the cases apart: ORA-01924 stands for a role that isn't there, while a
        // wrong password for an existing role gives ORA-01979.
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01924"))) << e.message().toStdString();
    }
}

// The password is put between double quotes in the SET ROLE text and not bound as a parameter, so
// its characters have to be limited.
TEST(ErpSchema, RolePasswordsMustBeSafeInsideTheSetRoleText)
{
    EXPECT_NO_THROW(erpdb::checkRolePassword(erpdb::generateRolePassword()));
    // With A" OR "B the statement would read IDENTIFIED BY "A" OR "B", where the quote ends the
    // password early. The last entry has 31 characters.
    for (const char *bad : {"", "abc", "A\" OR \"B", "SENHA COM ESPACO", "0123456789012345678901234567890"})
        EXPECT_THROW(erpdb::checkRolePassword(QString::fromLatin1(bad)), platform::Error) << bad;
}

TEST(ErpSchema, ANewDatabaseWantsALongerPasswordThanAnOlderOneMayHave)
{
    erpdb::registerServerObjects();
    // The two passwords differ in length but use the same kind of characters, so the pair pins the
    // limit: 11 characters are refused and 12 are accepted.
    EXPECT_THROW(erpdb::createMemoryDatabase(QStringLiteral("ELEVEN_CHAR")), platform::Error);
    const auto connection = erpdb::createMemoryDatabase(QStringLiteral("TWELVE_CHARS"));
    // A database made before the rule keeps its short password, and logs in with it.
    connection->run(QStringLiteral("update quarv.configuracao_banco set valor = 'CURTA'"
                                   " where nome = 'SENHA_PAPEL.QUARV_USER'"),
                    {});
    EXPECT_NO_THROW(erpdb::login(*connection, 1, QStringLiteral("CURTA")));
}

} // namespace
