/*
 * Keeps one fixed table of the ways loads can be grouped and two searches over it, by grouping
 * name and by grid column. Both searches return a pointer into that table, which is built once and
 * not changed, so the pointer stays valid, or null when nothing matches.
 */
#include "loads/load_groupings.h"

namespace loads {

// The last part of a key is the field to order by; left empty, the text decides. Months need
// DATA_ENTREGA there, since by text "Abr" would come before "Jan".
const std::vector<LoadGrouping> &loadGroupings()
{
    // Carriers in the order of their codes and months in calendar order; the rest by their text.
    static const std::vector<LoadGrouping> groupings = {
        {QStringLiteral("carrier"),
         {QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA")},
         {QStringLiteral("Transportadora"), QStringLiteral("DESCRICAO_TRANSPORTADORA"),
          QStringLiteral("SEQUENCIAL_TRANSPORTADORA")}},
        {QStringLiteral("vehicle"),
         {QStringLiteral("PLACA_VEICULO")},
         {QStringLiteral("Veículo"), QStringLiteral("PLACA_VEICULO"), QString()}},
        {QStringLiteral("region"),
         {QStringLiteral("DESTINO_REGIAO_VENDA")},
         {QStringLiteral("Região de Venda"), QStringLiteral("DESCRICAO_REGIAO_VENDA"), QString()}},
        {QStringLiteral("uf"), {QStringLiteral("UF_DO_CLIENTE")}, {QStringLiteral("UF"), QStringLiteral("UF_DO_CLIENTE"), QString()}},
        {QStringLiteral("transport"),
         {QStringLiteral("DESCRICAO_TIPO_TRANSPORTE")},
         {QStringLiteral("Transporte"), QStringLiteral("DESCRICAO_TIPO_TRANSPORTE"), QString()}},
        {QStringLiteral("month"),
         {QStringLiteral("MES_ANO_EXTENSO")},
         {QStringLiteral("Mês/Ano"), QStringLiteral("MES_ANO_EXTENSO"), QStringLiteral("DATA_ENTREGA")}},
    };
    return groupings;
}

const LoadGrouping *loadGroupingNamed(const QString &name)
{
    for (const LoadGrouping &grouping : loadGroupings()) {
        if (grouping.name == name)
            return &grouping;
    }
    return nullptr;
}

// Either carrier column, code or name, leads to the same grouping. No field is listed under two
// groupings, so the order of the table doesn't affect the result.
const LoadGrouping *loadGroupingOfColumn(const QString &field)
{
    for (const LoadGrouping &grouping : loadGroupings()) {
        if (grouping.columns.contains(field))
            return &grouping;
    }
    return nullptr;
}

} // namespace loads
