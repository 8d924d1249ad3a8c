#pragma once
// The ways the shipped loads are grouped, for the inquiry's group rows and for
// `cargas loads --group-by`: each names the grid column whose header groups by it, and the key
// (a group shows as the grid shows the key: "7 - Rodofrio Logística e Transportes Ltda", "Dez/2026").
#include "platform/ui/row_groups.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace loads {

struct LoadGrouping {
    QString name;         // carrier, vehicle, region, uf, transport, month
    QStringList columns;  // the fields of the grid columns that group this way
    platform::ui::GroupKey key;
};

const std::vector<LoadGrouping> &loadGroupings();
// The grouping called `name`, or null.
const LoadGrouping *loadGroupingNamed(const QString &name);
// The grouping a grid column of this field starts, or null.
const LoadGrouping *loadGroupingOfColumn(const QString &field);

} // namespace loads
