#include "host/freight_bill_list.h"

#include "host/freight_bill_statements.h"

namespace host {

void setUpFreightBillComponents(TF_Fretes_CTRC &window)
{
    window.Q_Fretes.setSql(freightBillListSql());
    window.Q_Fretes.setCachedUpdates(true);
    window.Q_PropriedadeRural.setSql(ruralPropertySql());

    platform::print::TextPrinter &printer = window.RDprint1;
    printer.OpcoesPreview.Preview = true;
    printer.OpcoesPreview.caption = QStringLiteral("Rdprint Preview");
    printer.OpcoesPreview.zoom = 100;
    printer.OpcoesPreview.printButton = true;
    printer.OpcoesPreview.saveButton = true;
    printer.OpcoesPreview.searchButton = true;
    printer.reportTitle = QStringLiteral("Emissão dos Fretes");
    printer.setupCaption = QStringLiteral("Configuração");
    // The dot-matrix printer in text mode, through the system's print manager (CUPS); no name:
    // its default queue.
    printer.printerModel = platform::print::PrinterModel::TextMode;
    printer.printerName.clear();
    printer.copies = 1;
    printer.showProgress = true;
    printer.accents = platform::print::Accents::Transliterate;
    printer.defaultStyle = platform::print::FontStyle::Plain;
    printer.orientation = platform::print::Orientation::Portrait;
    printer.margins = platform::print::Margins{10, 10, 10, 10};
}

void reloadFreightBillList(platform::db::Query &bills, const FreightBillFilter &filter)
{
    const auto status = [](bool wanted, const char *letter) {
        return wanted ? QString::fromLatin1(letter) : QStringLiteral(" ");
    };
    bills.close();
    bills.paramByName(QStringLiteral("Pendentes")).setText(status(filter.pending, "P"));
    bills.paramByName(QStringLiteral("Impressos")).setText(status(filter.printed, "I"));
    bills.paramByName(QStringLiteral("Cancelados")).setText(status(filter.cancelled, "C"));
    bills.paramByName(QStringLiteral("Empresa")).setFloat(filter.company);
    bills.paramByName(QStringLiteral("Data_Inicial")).setDateTime(filter.firstDate);
    bills.paramByName(QStringLiteral("Data_Final")).setDateTime(filter.lastDate);
    bills.open();
}

QString flattenLineBreaks(const QString &text)
{
    QString flat = text;
    for (QChar &c : flat)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return flat;
}

} // namespace host
