#pragma once
// The quick filters above the inquiry's grid, shown when the installation switches the analysis
// on: transport type, "Só com diferença", "Sem CT-e". Each change applies at once.
#include "loads/load_quick_filter.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace loads {

class InquiryAnalysisBar : public QWidget {
    Q_OBJECT
public:
    explicit InquiryAnalysisBar(QWidget *parent = nullptr);

    LoadQuickFilter filter() const;

    QComboBox *transport;
    QCheckBox *onlyWithDifference;
    QCheckBox *onlyWithoutCte;

signals:
    void filterChanged();
};

} // namespace loads
