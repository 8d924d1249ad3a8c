/*
 * Shows a field's display text in a label, reading it anew on three signals of the source and
 * whenever the source or the field is set.
 */
#include "platform/ui/db_text.h"

#include "platform/db/data_source.h"
#include "platform/db/query.h"

namespace platform::ui {

DBText::DBText(QWidget *parent) : QLabel(parent) {}

void DBText::setDataSource(db::DataSource *source)
{
    // Without this a replaced source would go on triggering refreshes, and setting the same source
    // twice would refresh twice per signal.
    for (const auto &connection : connections_)
        disconnect(connection);
    connections_.clear();
    source_ = source;
    if (source) {
        connections_ << connect(source, &db::DataSource::dataSetChanged, this, &DBText::refresh)
                     << connect(source, &db::DataSource::currentChanged, this, &DBText::refresh)
                     << connect(source, &db::DataSource::recordChanged, this, &DBText::refresh);
    }
    refresh();
}

void DBText::setDataField(const QString &name)
{
    field_ = name;
    refresh();
}

void DBText::refresh()
{
    db::Query *query = source_ ? source_->dataSet() : nullptr;
    db::Field *field = query && query->active() ? query->findField(field_) : nullptr;
    setText(field ? field->displayText() : QString());
}

} // namespace platform::ui
