#pragma once
// The call parameters of the multi-select lookup dialog, filled by the caller before each Open and
// set back to these defaults after every use.
#include "lookup/pg_style.h"
#include "platform/core/variant.h"

#include <QString>

struct TParametrosPesquisa {
    QString Sql;                              // the caller's statement
    platform::Variant ResultField = 1;        // 1-based over the display columns (SEL not counted)
    platform::Variant DefaultField = 2;       // 1-based entry of the column list selected at first
    platform::Variant DefaultOperator = 3;    // 1-based entry of the operator list (3: "Contendo")
    QString nomeCampoAtivo;                   // the 1/0 active-flag column; empty: detected
    pgStyle Style = pgWordSearch;             // carried, not consulted: the panel is always shown
    bool utilizaMultiplasSelecao = false;     // tick several rows
};
