#pragma once
// A label that shows one field of the current row of a data source, as the field displays it
// (empty while the data set is closed or empty). Main (UI) thread only.
#include "platform/db/data_source.h"

#include <QLabel>
#include <QPointer>

namespace platform::ui {

class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return source_; }
    void setDataField(const QString &name);
    const QString &dataField() const { return field_; }

private:
    void refresh();

    QPointer<db::DataSource> source_;
    QString field_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace platform::ui
