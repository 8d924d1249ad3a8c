/*
 * Holds the SQL texts of the shipped-loads window's company list, code checks and lookups. Each
 * function builds its text once, on the first call, and returns a reference to that same string,
 * valid until the program ends. The caller binds the parameters.
 */
#include "loads/inquiry_statements.h"

namespace loads {

// The mask '09' leaves a place for the sign, so company 7 reads "( 07)" before its name. It holds
// two digits, and within them sorting by the second column follows the code.
const QString &companyListStatement()
{
    static const QString text = QStringLiteral(
        "/*PRG# 0000*/\n"
        "select e.codigo_empresa,\n"
        "       '(' || to_char(e.codigo_empresa, '09') || ') ' || e.razao_social razao_social\n"
        "  from quarv_fis.empresa e\n"
        " where QUARV.PERMISSAO_EMPRESA(e.codigo_empresa) = 1\n"
        " order by 2");
    return text;
}

// The code is bound as a parameter; one that matches no carrier gives an empty result, not an
// error.
const QString &carrierStatement()
{
    static const QString text = QStringLiteral(
        "select t.razao_social, t.gerar_conhecimento_transporte, t.utiliza_sistema_monitoramento, t.id_entidade\n"
        "  from quarv_ven.transportadora t\n"
        " where t.sequencial_transportadora = :sequencial_transportadora");
    return text;
}

// The left joins keep a vehicle that has no parameter or driver row, and distinct folds the
// repeats that several parameter rows would cause.
const QString &vehicleStatement()
{
    static const QString text = QStringLiteral(
        "select distinct substr(quarv_fro.descricao_equipamento(e.codigo_equipamento), 1, 30) descricao,\n"
        "       e.numero_placa placa\n"
        "  from quarv_fro.equipamento e\n"
        "  left join quarv_ven.parametro_equipamento p on e.codigo_equipamento = p.codigo_equipamento\n"
        "  left join quarv_rh.funcionario f on p.codigo_motorista = f.codigo_funcionario\n"
        " where e.codigo_equipamento = :codigo_equipamento");
    return text;
}

// The join drops a carrier without a row in v_entidade, though carrierStatement would still find
// its code. Quoted aliases keep their case and accents, so reading a field by name needs the exact
// spelling.
const QString &carrierLookupStatement()
{
    static const QString text = QStringLiteral(
        "select T.Sequencial_Transportadora \"Código\",\n"
        "       substr(V.Fantasia, 1, 50) \"Nome Fantasia\",\n"
        "       T.Razao_Social \"Razão Social\"\n"
        "  from QUARV_VEN.Transportadora T, quarv_ven.v_entidade v\n"
        " where T.id_entidade = v.id_entidade");
    return text;
}

const QString &vehicleLookupStatement()
{
    static const QString text = QStringLiteral(
        "select distinct e.codigo_equipamento \"Código\",\n"
        "       substr(quarv_fro.descricao_equipamento(e.codigo_equipamento), 1, 30) \"Descrição\",\n"
        "       e.numero_placa \"Placa\"\n"
        "  from quarv_fro.equipamento e\n"
        "  left join quarv_ven.parametro_equipamento p on e.codigo_equipamento = p.codigo_equipamento\n"
        "  left join quarv_rh.funcionario f on p.codigo_motorista = f.codigo_funcionario\n"
        " order by e.codigo_equipamento");
    return text;
}

} // namespace loads
