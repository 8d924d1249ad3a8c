#pragma once
// Rows of a data set gathered by the value of a key field: what a grid's group rows show and what
// a script prints one line per group for. The same function serves both, so the screen, the export
// and the command line always agree on which rows make a group and in which order groups come.
//
// Cost: one pass over the rows plus sorting the groups (not the rows). No widgets; any thread that
// owns the query.
#include <QString>
#include <vector>

namespace platform::db {
class Query;
}

namespace platform::ui {

struct GroupKey {
    QString caption;     // what the grouping is called ("Transportadora")
    QString field;       // the field whose display text names a group
    QString orderField;  // the field that orders the groups (a code, a date); empty: the key's text
    bool isSet() const { return !field.isEmpty(); }
    bool operator==(const GroupKey &) const = default;
};

struct RowGroup {
    QString text;           // the key as the field shows it; empty for the rows without a key
    std::vector<int> rows;  // data rows, in the data set's order
};

// The groups of `query`'s rows by `key`, in ascending order of the order field (of a group's first
// row), else of the key's text, where numbers inside the text compare as numbers ("7 - X" before
// "10 - Y"). Rows without a key form the last group. An unknown field raises platform::Error.
std::vector<RowGroup> groupRows(db::Query &query, const GroupKey &key);

} // namespace platform::ui
