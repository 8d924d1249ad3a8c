#pragma once
// The host's freight-bill window as the module's print entry points use it. The host implements
// this class; the print entry points receive the address of the host's variable that holds the
// window (TF_Fretes_CTRC **) and only use it: they never create, show, close or free it.
//
// What a run does with the window: it writes the page grid of RDprint1, opens a document, moves
// Q_Fretes to each bookmark of DBGrid1's selection in turn and prints that row (reading
// Q_PropriedadeRural for rural-property parties and calling FlattenLineBreaks for the remarks),
// closes the document (which shows RDprint1's preview, modal) and calls ReloadBillList, also when
// printing failed. It writes nothing to the database.
//
// Host and module share one platform library, so these are the very objects the host's windows
// show. Everything runs on the UI thread, inside the host's call of the entry point.
#include "platform/db/query.h"
#include "platform/db/row_selection.h"
#include "platform/print/text_printer.h"

#include <QString>

class TF_Fretes_CTRC {
public:
    virtual ~TF_Fretes_CTRC() = default;
    TF_Fretes_CTRC(const TF_Fretes_CTRC &) = delete;
    TF_Fretes_CTRC &operator=(const TF_Fretes_CTRC &) = delete;

    // Components, in the order the window declares them. The window's filter controls (company,
    // status check boxes, emission dates) are the host's own: only ReloadBillList reads them.

    // The bill list, one row per freight bill, with the columns the layouts read; its current row is
    // the bill being printed.
    platform::db::Query Q_Fretes;
    // The list's grid: the bookmarks of the rows the user selected, in list order.
    platform::db::RowSelection &DBGrid1;
    // The bill printer. The host configures its preview and output; the run writes its page grid.
    platform::print::TextPrinter RDprint1;
    // The rural property of a party: parameter Propriedade; columns PROPRIEDADE, CIDADE, UF,
    // ENDERECO, INSCRICAO, CPF.
    platform::db::Query Q_PropriedadeRural;

    // Closes Q_Fretes and opens it again under the window's filter controls.
    virtual void ReloadBillList() = 0;
    // The text with every carriage return and every line feed replaced by one blank each.
    virtual QString FlattenLineBreaks(const QString &text) = 0;

protected:
    // `grid` is the window's own and must live as long as the window; the queries run on the
    // database named `databaseName`.
    explicit TF_Fretes_CTRC(platform::db::RowSelection &grid, const QString &databaseName = QStringLiteral("Data_Base"))
        : Q_Fretes(databaseName), DBGrid1(grid), Q_PropriedadeRural(databaseName)
    {
    }
};
