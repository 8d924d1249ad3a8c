#pragma once
// Binds a query to views: tells them when the data set changed as a whole (opened, closed,
// reloaded), when one row's values changed (a cached edit) and when the current row moved.
#include <QObject>

namespace platform::db {

class Query;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    Query *dataSet() const { return dataSet_; }
    void setDataSet(Query *query);

    // Called by the query.
    void notifyDataSetChanged() { emit dataSetChanged(); }
    void notifyRecordChanged(int row) { emit recordChanged(row); }
    void notifyCurrentChanged(int row) { emit currentChanged(row); }
    void notifyDataSetDestroyed() { dataSet_ = nullptr; emit dataSetChanged(); }

signals:
    void dataSetChanged();
    void recordChanged(int row);
    void currentChanged(int row);

private:
    Query *dataSet_ = nullptr;
};

} // namespace platform::db
