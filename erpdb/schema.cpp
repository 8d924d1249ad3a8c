/*
 * Supplies what an empty ERP database needs in three parts: a script of tables and one view, a
 * script of indexes, and the rows that the server objects look up. The tables must exist before
 * either of the other two parts runs; the indexes and the rows do not depend on each other. The
 * two script functions only return text and touch no database, while insertReferenceData writes
 * through the connection it is given. Its rows come from two constant arrays: statusText in the
 * server objects finds the status texts by kind and status, and errorText searches the error texts
 * by fragment.
 */
#include "erpdb/schema.h"

#include "erpdb/settings.h"
#include "platform/db/engine.h"

namespace erpdb::schema {

// Column names are the ERP's. Keys are INTEGER PRIMARY KEY where the ERP uses a numeric surrogate
// key (valid Oracle; on SQLite the engine declares them INT, so that a key left out is an error as
// on the server, never a rowid filled in). Only keys are NOT NULL, so that fixtures can insert just
// the columns they care about.
QString tablesScript()
{
    // No foreign key is declared, so rows can go in in any order and a pedido may name a romaneio
    // that does not exist; the relations hold only as far as the writing code keeps them. Tables
    // without a primary key, such as quarv_session and the link tables, accept duplicate rows. The
    // CREATE statements have no IF NOT EXISTS, so a second run on the same database fails. The
    // view comes after entidade, the table it reads. The SQL comments contain semicolons and
    // single apostrophes, so whatever splits this script into statements has to recognise comments
    // first.
    return QStringLiteral(R"SQL(
-- QUARV: session hand-over, configuration and the server objects' own data
CREATE TABLE quarv.quarv_session (
  name VARCHAR2(100),
  c_value VARCHAR2(4000),
  n_value NUMBER
);
CREATE TABLE quarv.config_quarv (
  ordem_carregamento_romaneio NUMBER(1),
  casas_decimais_preco NUMBER(1),
  utiliza_contabilizacao_online NUMBER(1)
);
-- Settings of this database (schema version, role passwords).
CREATE TABLE quarv.configuracao_banco (
  nome VARCHAR2(100) NOT NULL PRIMARY KEY,
  valor VARCHAR2(4000)
);
-- Companies each user may see (QUARV.PERMISSAO_EMPRESA): USUARIO names a login user or a role whose
-- users all may (QUARV_USER: every user of the module); a company without a row is not permitted.
CREATE TABLE quarv.empresa_permitida (
  usuario VARCHAR2(128) NOT NULL,
  codigo_empresa INTEGER NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);
-- Texts shown for errors (quarv.pkg_erro.mensagem_erro): the row whose TRECHO occurs in the
-- error's text, the longest TRECHO winning.
CREATE TABLE quarv.mensagem_erro (
  id_mensagem INTEGER NOT NULL PRIMARY KEY,
  trecho VARCHAR2(200) NOT NULL,
  mensagem VARCHAR2(4000)
);

-- QUARV_FIS: companies, fiscal document models, tax situations, accounting inconsistencies
CREATE TABLE quarv_fis.empresa (
  codigo_empresa INTEGER NOT NULL PRIMARY KEY,
  razao_social VARCHAR2(100),
  nome_fantasia VARCHAR2(60),
  cnpj VARCHAR2(18),
  inscricao_estadual VARCHAR2(20),
  endereco VARCHAR2(100),
  numero VARCHAR2(10),
  bairro VARCHAR2(60),
  cidade VARCHAR2(60),
  uf VARCHAR2(2),
  cep VARCHAR2(8),
  id_entidade NUMBER(10)
);
CREATE TABLE quarv_fis.modelo_documento_efd (
  id_modelo_documento_efd INTEGER NOT NULL PRIMARY KEY,
  codigo VARCHAR2(3),
  descricao VARCHAR2(100)
);
CREATE TABLE quarv_fis.situacao_tributaria (
  codigo_situacao_tributaria VARCHAR2(3) NOT NULL PRIMARY KEY,
  descricao VARCHAR2(100)
);
CREATE TABLE quarv_fis.inconsistencia_contabilizacao (
  codigo_empresa NUMBER(4),
  data DATE,
  chave NUMBER(15),
  especie VARCHAR2(30),
  documento VARCHAR2(30),
  descricao_erro VARCHAR2(4000)
);

-- QUARV_FIN: customers, regions, cities, postal codes, receivables
CREATE TABLE quarv_fin.regiao_venda (
  sequencial_regiao_venda INTEGER NOT NULL PRIMARY KEY,
  nome VARCHAR2(60)
);
CREATE TABLE quarv_fin.cliente (
  codigo_cliente INTEGER NOT NULL PRIMARY KEY,
  razao_social VARCHAR2(100),
  nome_fantasia VARCHAR2(60),
  cpf_cnpj VARCHAR2(18),
  cidade VARCHAR2(60),
  uf VARCHAR2(2),
  id_entidade NUMBER(10),
  sequencial_regiao_venda NUMBER(6)
);
CREATE TABLE quarv_fin.cidade (
  id_cidade INTEGER NOT NULL PRIMARY KEY,
  descricao VARCHAR2(60),
  uf VARCHAR2(2)
);
CREATE TABLE quarv_fin.cep (
  cep VARCHAR2(8) NOT NULL PRIMARY KEY,
  codigo_cidade NUMBER(10),
  logradouro VARCHAR2(100),
  bairro VARCHAR2(60)
);
CREATE TABLE quarv_fin.especie_cobranca (
  id_especie_cobranca INTEGER NOT NULL PRIMARY KEY,
  tipo VARCHAR2(2),
  descricao VARCHAR2(60)
);
CREATE TABLE quarv_fin.titulo_receber (
  sequencial_titulo_receber INTEGER NOT NULL PRIMARY KEY,
  id_especie_cobranca NUMBER(6),
  codigo_empresa NUMBER(4),
  codigo_cliente NUMBER(10),
  numero_titulo VARCHAR2(20),
  data_emissao DATE,
  data_vencimento DATE,
  valor NUMBER(15,2),
  situacao VARCHAR2(1)
);
CREATE TABLE quarv_fin.relacionamento_titulo_receber (
  sequencial_titulo_receber NUMBER(10),
  sequencial_nota_saida NUMBER(10)
);

-- QUARV_VEN: entities, carriers, loads, orders, items, products
CREATE TABLE quarv_ven.entidade (
  id_entidade INTEGER NOT NULL PRIMARY KEY,
  nome VARCHAR2(100),
  fantasia VARCHAR2(60),
  endereco VARCHAR2(100),
  numero VARCHAR2(10),
  bairro VARCHAR2(60),
  cidade VARCHAR2(60),
  uf VARCHAR2(2),
  cep VARCHAR2(8),
  cpf_cnpj VARCHAR2(18),
  rg_inscricao VARCHAR2(20),
  fone VARCHAR2(20)
);
CREATE VIEW quarv_ven.v_entidade AS
  SELECT e.id_entidade, e.nome, NVL(e.fantasia, e.nome) fantasia, e.cpf_cnpj, e.cidade, e.uf
    FROM quarv_ven.entidade e;
CREATE TABLE quarv_ven.transportadora (
  sequencial_transportadora INTEGER NOT NULL PRIMARY KEY,
  razao_social VARCHAR2(100),
  id_entidade NUMBER(10),
  gerar_conhecimento_transporte NUMBER(1),
  utiliza_sistema_monitoramento NUMBER(1),
  capacidade_carga NUMBER(12,2),
  endereco VARCHAR2(100),
  numero VARCHAR2(10),
  cidade VARCHAR2(60),
  uf VARCHAR2(2),
  cgc VARCHAR2(18),
  telefone VARCHAR2(20)
);
CREATE TABLE quarv_ven.setor_entrega (
  id_setor_entrega INTEGER NOT NULL PRIMARY KEY,
  descricao VARCHAR2(60),
  sequencial_regiao_venda NUMBER(6)
);
CREATE TABLE quarv_ven.categoria_pedido (
  sequencial_categoria_pedido INTEGER NOT NULL PRIMARY KEY,
  descricao VARCHAR2(60),
  id_modelo_documento_efd NUMBER(6)
);
CREATE TABLE quarv_ven.produto (
  sequencial_produto INTEGER NOT NULL PRIMARY KEY,
  codigo_material NUMBER(10),
  descricao VARCHAR2(100),
  quantidade_caixa NUMBER(6),
  peso_bruto NUMBER(12,4),
  peso_liquido NUMBER(12,4),
  volume NUMBER(12,4),
  tipo_unidade_medida VARCHAR2(1),
  preco_venda NUMBER(15,4)
);
CREATE TABLE quarv_ven.parametro_equipamento (
  codigo_equipamento INTEGER NOT NULL PRIMARY KEY,
  codigo_motorista NUMBER(10)
);
CREATE TABLE quarv_ven.romaneio (
  sequencial_romaneio INTEGER NOT NULL PRIMARY KEY,
  codigo_empresa NUMBER(4),
  data DATE,
  sequencial_transportadora NUMBER(10),
  tipo_transporte VARCHAR2(2),
  codigo_veiculo NUMBER(10),
  placa_veiculo VARCHAR2(8),
  codigo_motorista NUMBER(10),
  sequencial_regiao_venda NUMBER(6),
  id_setor_entrega NUMBER(6),
  km_inicial NUMBER(10),
  km_final NUMBER(10),
  valor_frete NUMBER(15,2)
);
CREATE TABLE quarv_ven.pedido (
  sequencial_pedido INTEGER NOT NULL PRIMARY KEY,
  codigo_empresa NUMBER(4),
  codigo_cliente NUMBER(10),
  sequencial_romaneio NUMBER(10),
  sequencial_categoria_pedido NUMBER(6),
  situacao VARCHAR2(1),
  data_pedido DATE,
  data_entrega DATE,
  ordem_carregamento NUMBER(4)
);
CREATE TABLE quarv_ven.item_pedido (
  sequencial_item_pedido INTEGER NOT NULL PRIMARY KEY,
  sequencial_pedido NUMBER(10),
  sequencial_produto NUMBER(10),
  quantidade NUMBER(15,3),
  quantidade_faturar NUMBER(15,3),
  quantidade_peso NUMBER(15,3),
  tipo_unidade_medida VARCHAR2(1),
  modo_embarque VARCHAR2(1),
  expedido NUMBER(1),
  preco_unitario NUMBER(15,4)
);

-- QUARV_FRO: vehicles and fleet types
CREATE TABLE quarv_fro.tipo_frota (
  codigo_tipo INTEGER NOT NULL PRIMARY KEY,
  descricao VARCHAR2(60)
);
CREATE TABLE quarv_fro.equipamento (
  codigo_equipamento INTEGER NOT NULL PRIMARY KEY,
  numero_placa VARCHAR2(8),
  codigo_tipo NUMBER(4),
  capacidade_carga NUMBER(12,2),
  descricao VARCHAR2(60),
  marca VARCHAR2(30),
  modelo VARCHAR2(40),
  ano_fabricacao NUMBER(4),
  sequencial_transportadora NUMBER(10)
);

-- QUARV_MAT: outgoing invoices, incoming documents and their links
CREATE TABLE quarv_mat.nota_saida (
  sequencial_nota_saida INTEGER NOT NULL PRIMARY KEY,
  codigo_empresa NUMBER(4),
  especie VARCHAR2(5),
  serie VARCHAR2(3),
  nota_saida NUMBER(10),
  data_emissao DATE,
  data_saida DATE,
  codigo_cliente NUMBER(10),
  sequencial_pedido NUMBER(10),
  sequencial_romaneio NUMBER(10),
  sequencial_categoria_pedido NUMBER(6),
  situacao VARCHAR2(1),
  valor_total NUMBER(15,2),
  total_produtos NUMBER(15,2),
  id_nota_fiscal NUMBER(10),
  id_nota_fiscal_referencia NUMBER(10)
);
CREATE TABLE quarv_mat.nota_entrada (
  sequencial_nota_entrada INTEGER NOT NULL PRIMARY KEY,
  codigo_empresa NUMBER(4),
  id_modelo_documento_efd NUMBER(6),
  especie VARCHAR2(5),
  serie VARCHAR2(3),
  nota_entrada NUMBER(10),
  data_emissao DATE,
  data_entrada DATE,
  valor_total NUMBER(15,2),
  situacao VARCHAR2(1),
  id_entidade_emitente NUMBER(10),
  chave_acesso VARCHAR2(44)
);
CREATE TABLE quarv_mat.nota_entrada_documentos (
  sequencial_nota_entrada NUMBER(10),
  nota_saida_relacionada NUMBER(10),
  tipo VARCHAR2(1),
  np_numero_nota_fiscal_produtor NUMBER(10)
);

-- QUARV_NFE: electronic invoices and the status texts of quarv_nfe.descricao_situacao
CREATE TABLE quarv_nfe.nota_fiscal (
  id_nota_fiscal INTEGER NOT NULL PRIMARY KEY,
  id_modelo_documento_efd NUMBER(6),
  situacao NUMBER(3),
  emitente NUMBER(1),
  chave_acesso VARCHAR2(44)
);
CREATE TABLE quarv_nfe.situacao_documento (
  tipo VARCHAR2(2) NOT NULL,
  situacao VARCHAR2(5) NOT NULL,
  descricao VARCHAR2(255),
  PRIMARY KEY (tipo, situacao)
);

-- QUARV_RH: employees (drivers)
CREATE TABLE quarv_rh.funcionario (
  codigo_funcionario INTEGER NOT NULL PRIMARY KEY,
  nome VARCHAR2(100),
  cnh VARCHAR2(20),
  id_entidade NUMBER(10),
  cargo VARCHAR2(40)
);

-- QUARV_PEC: freight bills, cargo natures, rural properties
CREATE TABLE quarv_pec.natureza_carga (
  id_natureza_carga INTEGER NOT NULL PRIMARY KEY,
  descricao VARCHAR2(60)
);
CREATE TABLE quarv_pec.propriedade_rural (
  id_propriedade_rural INTEGER NOT NULL PRIMARY KEY,
  id_entidade NUMBER(10),
  descricao VARCHAR2(100),
  endereco VARCHAR2(100),
  numero VARCHAR2(10),
  cep VARCHAR2(8),
  inscricao_produtor VARCHAR2(20),
  cnpj_propriedade VARCHAR2(18)
);
CREATE TABLE quarv_pec.frete_ctrc (
  id_frete_ctrc INTEGER NOT NULL PRIMARY KEY,
  codigo_empresa NUMBER(4),
  numero_ctrc NUMBER(10),
  codigo_natureza_operacao NUMBER(6,1),
  data_emissao DATE,
  situacao VARCHAR2(1),
  id_entidade_remetente NUMBER(10),
  id_entidade_destinatario NUMBER(10),
  id_entidade_consignatario NUMBER(10),
  propriedade_rural_remetente NUMBER(1),
  id_propriedade_remetente NUMBER(10),
  propriedade_rural_destinatario NUMBER(1),
  id_propriedade_destinatario NUMBER(10),
  endereco_destinatario VARCHAR2(100),
  cidade_destinatario VARCHAR2(60),
  uf_destinatario VARCHAR2(2),
  endereco_consignatario VARCHAR2(100),
  cidade_consignatario VARCHAR2(60),
  uf_consignatario VARCHAR2(2),
  id_cidade_coleta NUMBER(10),
  id_cidade_entrega NUMBER(10),
  id_cidade_placa NUMBER(10),
  quempaga NUMBER(1),
  id_natureza_carga NUMBER(6),
  qtde_volumes NUMBER(10),
  especie VARCHAR2(30),
  peso_fatura NUMBER(15,3),
  total_fatura NUMBER(15,2),
  m3_litros NUMBER(15,3),
  peso_frete NUMBER(15,3),
  valor_subtotal NUMBER(15,2),
  valor_sec_cat NUMBER(15,2),
  valor_despesas NUMBER(15,2),
  valor_pedagio NUMBER(15,2),
  valor_outros NUMBER(15,2),
  valor_total NUMBER(15,2),
  base_calculo NUMBER(15,2),
  aliquota NUMBER(5,2),
  valor_icms NUMBER(15,2),
  situacao_tributacao_icms VARCHAR2(3),
  observacao VARCHAR2(2000),
  sequencial_nota_saida NUMBER(10),
  nota_saida_transportada NUMBER(10),
  sequencial_nota_saida_frete NUMBER(10),
  transportadora NUMBER(10),
  codigo_motorista NUMBER(10),
  codigo_veiculo NUMBER(10),
  placa VARCHAR2(8),
  placa_carreta VARCHAR2(8)
);
)SQL");
}

// Index names are unqualified: an index lives in its table's schema on PostgreSQL, which refuses
// a schema in the name, and in the one database file on SQLite.
QString indexesScript()
{
    // Index names must differ across all schemas, since on SQLite they share one file. None of the
    // indexes is UNIQUE, so duplicate values neither stop a build nor get refused later. Column
    // order matters: ix_produto_material also serves a filter on codigo_material alone, but not
    // one on quantidade_caixa alone. TRUNC(data) drops the time of day, so loads of one company at
    // 08:00 and 17:30 on the same day share one key in ix_romaneio_empresa_dia, while
    // ix_romaneio_empresa_data keeps them as two. Lookups by a table's primary key need no entry
    // here.
    return QStringLiteral(R"SQL(
CREATE INDEX ix_romaneio_empresa_data ON quarv_ven.romaneio (codigo_empresa, data);
-- The statements filter loads by trunc(data); this index serves that expression as written.
CREATE INDEX ix_romaneio_empresa_dia ON quarv_ven.romaneio (codigo_empresa, TRUNC(data));
CREATE INDEX ix_pedido_romaneio ON quarv_ven.pedido (sequencial_romaneio);
CREATE INDEX ix_item_pedido_pedido ON quarv_ven.item_pedido (sequencial_pedido);
CREATE INDEX ix_produto_material ON quarv_ven.produto (codigo_material, quantidade_caixa);
CREATE INDEX ix_nota_saida_romaneio ON quarv_mat.nota_saida (sequencial_romaneio);
CREATE INDEX ix_nota_saida_pedido ON quarv_mat.nota_saida (sequencial_pedido);
CREATE INDEX ix_nota_saida_nota_fiscal ON quarv_mat.nota_saida (id_nota_fiscal);
CREATE INDEX ix_nota_entrada_doc_saida ON quarv_mat.nota_entrada_documentos (nota_saida_relacionada);
CREATE INDEX ix_nota_entrada_doc_entrada ON quarv_mat.nota_entrada_documentos (sequencial_nota_entrada);
CREATE INDEX ix_frete_ctrc_empresa_emissao ON quarv_pec.frete_ctrc (codigo_empresa, data_emissao);
CREATE INDEX ix_rel_titulo_nota_saida ON quarv_fin.relacionamento_titulo_receber (sequencial_nota_saida);
CREATE INDEX ix_quarv_session_name ON quarv.quarv_session (name);
)SQL");
}

namespace {

// One row of quarv_nfe.situacao_documento. Kind and status together are that table's primary key,
// so a pair may occur once in the array; the same text may repeat, as "Cancelada" does for NF 101
// and NS C.
struct StatusText {
    // Must be upper case and without blanks: statusText trims and upper-cases the kind it is asked
    // for, then compares for equality. The column holds two characters.
    const char *kind;
    // Text even where the ERP keeps a number: nota_fiscal.situacao is numeric, and statusText
    // turns it into text before comparing, so 100 finds "100" but a row written as "0100" would
    // not be found. The row NS "A" has a second use: statusText reads a null status of kind NS as
    // "A", so without that row such invoices would have no text.
    const char *status;
    // Returned by statusText as it stands. A status without a row yields null rather than a
    // default text, so a new status code needs its own entry here. The column takes up to 255
    // characters.
    const char *text;
};

// Status of an electronic invoice ("NF": the authority's answer codes the ERP keeps) and of an
// invoice itself ("NS": the invoice's own status letter).
const StatusText kStatusTexts[] = {
    {"NF", "0", "Em digitação"},
    {"NF", "1", "Aguardando transmissão"},
    {"NF", "2", "Aguardando retorno da SEFAZ"},
    {"NF", "100", "Autorizada"},
    {"NF", "101", "Cancelada"},
    {"NF", "102", "Inutilizada"},
    {"NF", "110", "Denegada"},
    {"NF", "204", "Rejeitada: duplicidade de NF-e"},
    {"NS", "A", "Normal"},
    {"NS", "C", "Cancelada"},
    {"NS", "D", "Devolvida"},
    {"NS", "I", "Inutilizada"},
    {"NS", "P", "Pendente de emissão"},
};

// One row of quarv.mensagem_erro. The same fault is worded differently by Oracle and by SQLite, so
// it takes two rows with one text, as with "ORA-01400" and "NOT NULL constraint failed"; the user
// then reads the same message on either engine. An error that matches no row is shown unchanged.
struct ErrorText {
    // Searched for anywhere inside the error's text, with upper and lower case distinct, so it
    // must be spelled exactly as the engine writes it. The longest match wins: a message holding
    // both "ORA-00001" (9 characters) and "UNIQUE constraint failed" (24) takes the text of the
    // second. A very short fragment would match unrelated errors.
    const char *fragment;
    // A line break in the text separates what happened from what the user can do about it. The
    // column allows null, but errorText then returns the original message and does not try a
    // shorter fragment that also matches.
    const char *text;
};

// Texts for the errors a user meets most; Oracle's codes and the embedded engine's own wording.
const ErrorText kErrorTexts[] = {
    {"ORA-00001", "Registro já cadastrado.\nVerifique os dados informados."},
    {"UNIQUE constraint failed", "Registro já cadastrado.\nVerifique os dados informados."},
    {"ORA-02292", "Este registro possui registros dependentes e não pode ser excluído."},
    {"ORA-02291", "Registro relacionado não encontrado.\nVerifique os códigos informados."},
    {"FOREIGN KEY constraint failed", "Registro relacionado não encontrado.\nVerifique os códigos informados."},
    {"ORA-01400", "Campo obrigatório não informado."},
    {"NOT NULL constraint failed", "Campo obrigatório não informado."},
    {"ORA-01979", "Senha do papel de acesso inválida.\nContate o administrador do sistema."},
    {"ORA-01031", "Usuário sem privilégio para esta operação."},
    {"ORA-00942", "Tabela ou visão inexistente.\nContate o suporte do sistema."},
    {"no such table", "Tabela ou visão inexistente.\nContate o suporte do sistema."},
    {"ORA-00054", "Registro bloqueado por outro usuário.\nTente novamente em instantes."},
    {"database is locked", "Registro bloqueado por outro usuário.\nTente novamente em instantes."},
    {"ORA-01722", "Número inválido.\nVerifique os valores informados."},
    {"ORA-01843", "Data inválida.\nVerifique as datas informadas."},
};

} // namespace

// Meant for a database whose tables exist and whose reference tables are still empty. These are
// plain inserts with fixed keys, so a second run collides at the first status row, NF "0". No
// transaction is opened here: if the rows are to go in all or none, the caller has to hold one
// around the call.
void insertReferenceData(platform::db::Connection &connection)
{
    using platform::Variant;
    // The values are bound by name, so accents, quotes and line breaks in the texts need no
    // escaping, and one statement text serves all rows. The names in the bindings below must match
    // the placeholders without their colon.
    const QString status = QStringLiteral(
        "insert into quarv_nfe.situacao_documento (tipo, situacao, descricao) values (:tipo, :situacao, :descricao)");
    // Inserts 13 rows, 8 of kind NF and 5 of kind NS. Their order carries no meaning, since
    // statusText looks a row up by its full key.
    for (const StatusText &row : kStatusTexts)
        connection.run(status, {{QStringLiteral("tipo"), Variant(row.kind)},
                                {QStringLiteral("situacao"), Variant(row.status)},
                                {QStringLiteral("descricao"), Variant(row.text)}});
    // The key is passed explicitly because id_mensagem has no default or sequence in the table
    // script, and a key left out is an error.
    const QString error = QStringLiteral(
        "insert into quarv.mensagem_erro (id_mensagem, trecho, mensagem) values (:id, :trecho, :mensagem)");
    // Incremented before use, so the keys run from 1 to 15 in array order; "ORA-02292", the third
    // entry, gets 3.
    int id = 0;
    // Array order matters here: among matching fragments of equal length, errorText takes the
    // lowest id. A message holding both "ORA-00001" (id 1) and "ORA-02291" (id 4) gets the text of
    // the first. An entry added in the middle shifts the ids of those after it, while one added at
    // the end leaves them alone.
    for (const ErrorText &row : kErrorTexts)
        connection.run(error, {{QStringLiteral("id"), Variant(++id)},
                               {QStringLiteral("trecho"), Variant(row.fragment)},
                               {QStringLiteral("mensagem"), Variant(row.text)}});
    // Two constants share a name: settings::kSchemaVersion is the key of the setting, and the
    // unqualified one is this namespace's number, 1. The version is written last, so an exception
    // from an insert above leaves it unwritten.
    settings::write(connection, QString::fromLatin1(settings::kSchemaVersion), Variant(kSchemaVersion));
}

} // namespace erpdb::schema
