#include "platform/db/data_source.h"

#include "platform/db/query.h"

namespace platform::db {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::~DataSource()
{
    if (Query *query = std::exchange(dataSet_, nullptr))
        query->removeDataSource(this);
}

void DataSource::setDataSet(Query *query)
{
    if (query == dataSet_)
        return;
    // The link is kept on both sides; clear ours first so the query's side does not call back.
    Query *old = std::exchange(dataSet_, query);
    if (old)
        old->removeDataSource(this);
    if (query)
        query->addDataSource(this);
    emit dataSetChanged();
}

} // namespace platform::db
