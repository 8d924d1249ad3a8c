/*
 * Prepares the queries and bill printer of any TF_Fretes_CTRC, with or without widgets, and
 * refills its list from plain filter values. setUpFreightBillComponents has to run first, because
 * reloadFreightBillList only binds parameters of the statement set there.
 */
#include "host/freight_bill_list.h"

#include "freight_print/bill_window_defaults.h"
#include "host/freight_bill_statements.h"

namespace host {

void setUpFreightBillComponents(TF_Fretes_CTRC &window)
{
    window.Q_Fretes.setSql(freightBillListSql());
    window.Q_Fretes.setCachedUpdates(true);
    window.Q_PropriedadeRural.setSql(ruralPropertySql());

    freight_print::applyBillPrinterDesign(window.RDprint1);
}

void reloadFreightBillList(platform::db::Query &bills, const FreightBillFilter &filter)
{
    // With only pending wanted, the three parameters become "P", " " and " ", so each one is bound
    // on every reload.
    const auto status = [](bool wanted, const char *letter) {
        return wanted ? QString::fromLatin1(letter) : QStringLiteral(" ");
    };
    // Closing first makes the later open() run the statement with the new values.
    bills.close();
    bills.paramByName(QStringLiteral("Pendentes")).setText(status(filter.pending, "P"));
    bills.paramByName(QStringLiteral("Impressos")).setText(status(filter.printed, "I"));
    bills.paramByName(QStringLiteral("Cancelados")).setText(status(filter.cancelled, "C"));
    bills.paramByName(QStringLiteral("Empresa")).setFloat(filter.company);
    bills.paramByName(QStringLiteral("Data_Inicial")).setDateTime(filter.firstDate);
    bills.paramByName(QStringLiteral("Data_Final")).setDateTime(filter.lastDate);
    bills.open();
}

} // namespace host
