/*
 * Holds the query text as a list of lines, which paymentKind adds to its query before it binds the
 * invoice key.
 */
#include "freight_print/freight_print_statements.h"

namespace freight_print {

QStringList receivableKindSql()
{
    // DISTINCT folds equal kinds together, so three receivables of one kind give one row; no
    // receivables give no rows.
    return {
        QStringLiteral("SELECT DISTINCT TMP.tipo"),
        QStringLiteral("  FROM (SELECT EC.TIPO "),
        QStringLiteral("          FROM QUARV_FIN.RELACIONAMENTO_TITULO_RECEBER RC,"),
        QStringLiteral("               QUARV_FIN.ESPECIE_COBRANCA EC,"),
        QStringLiteral("               QUARV_FIN.TITULO_RECEBER TR"),
        QStringLiteral("         WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA"),
        QStringLiteral("           AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER"),
        QStringLiteral("           AND RC.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE) TMP"),
    };
}

} // namespace freight_print
