/*
 * Stands in for the bill window in unattended printing: ReloadBillList() fills Q_Fretes from the
 * public filter, and the select methods then store bookmarks of its rows, so they must be called
 * again after each reload.
 */
#include "host/headless_freight_bill_window.h"

#include <algorithm>

namespace host {

HeadlessFreightBillWindow::HeadlessFreightBillWindow(const QString &databaseName)
    : TF_Fretes_CTRC(selection_, databaseName)
{
    setUpFreightBillComponents(*this);
}

int HeadlessFreightBillWindow::selectAll()
{
    selection_.rows.clear();
    for (int row = 0; row < Q_Fretes.recordCount(); ++row)
        selection_.rows.push_back(Q_Fretes.bookmarkAt(row));
    return int(selection_.rows.size());
}

int HeadlessFreightBillWindow::selectBills(const std::vector<double> &numbers)
{
    selection_.rows.clear();
    std::vector<double> wanted = numbers;
    // binary_search needs sorted input. For numbers 7, 3, 3 and listed bills 3, 5, 7 it selects
    // two rows, in list order; a number found on several rows selects them all.
    std::sort(wanted.begin(), wanted.end());
    const int column = Q_Fretes.fieldByName(QStringLiteral("NUMERO_CTRC")).index();
    for (int row = 0; row < Q_Fretes.recordCount(); ++row)
        if (std::binary_search(wanted.begin(), wanted.end(), Q_Fretes.valueAt(row, column).asFloat()))
            selection_.rows.push_back(Q_Fretes.bookmarkAt(row));
    return int(selection_.rows.size());
}

} // namespace host
