/*
 * Supplies the SQL texts as plain strings or lines; running them and binding parameters is left to
 * the callers.
 */
#include "errors/error_statements.h"

namespace error_statements {

QString messageLookup() { return QStringLiteral("select quarv.pkg_erro.mensagem_erro(:1) mensagem from dual"); }

// Both blocks are single lines: their pieces are joined without line breaks.
QString recordInconsistencies()
{
    // The blanks inside the second piece keep BEGIN apart from the package name once the pieces
    // are joined.
    return QStringLiteral("BEGIN") + QStringLiteral("  QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
           + QStringLiteral("END;");
}

QString clearInconsistencies()
{
    return QStringLiteral("BEGIN") + QStringLiteral("  QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
           + QStringLiteral("  DELETE QUARV_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");
}

QStringList inconsistencyList()
{
    // Selecting i.* keeps the full DESCRICAO_ERRO, which the report prints, next to the shortened
    // DESCRICAO, which the grid shows.
    return {QStringLiteral("select i.*,"), QStringLiteral("substr(i.descricao_erro, 1, 250) descricao"),
            QStringLiteral("from quarv_fis.inconsistencia_contabilizacao i"), QStringLiteral("order by i.data,"),
            QStringLiteral("i.especie")};
}

} // namespace error_statements
