#pragma once
// A lookup combo box: a pick-only list of the rows of a list source, showing the list field and
// holding the key field's value of the chosen row. The key value survives the list source being
// closed and reopened (it is looked up again). closeUp() is emitted each time the drop-down list
// closes, whether or not the choice changed: right after a pick has been applied, or, when the list
// closed without a pick, once control returns to the event loop. Main (UI) thread only.
#include "platform/core/variant.h"

#include <QComboBox>

namespace platform::db {
class DataSource;
}

namespace platform::ui {

class DataSetModel;

class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    void setListSource(db::DataSource *source);
    db::DataSource *listSource() const;
    void setKeyField(const QString &name);
    const QString &keyField() const { return keyField_; }
    void setListField(const QString &name);
    const QString &listField() const { return listField_; }

    // Null when nothing is chosen.
    Variant keyValue() const { return keyValue_; }
    // Chooses the row whose key equals `value` (numbers compare as numbers); none when no row does.
    void setKeyValue(const Variant &value);

    void hidePopup() override;

signals:
    void closeUp();
    void keyValueChanged();

private:
    void bind();
    void showKey();
    int rowOfKey(const Variant &value) const;
    void emitCloseUp();

    DataSetModel *model_;
    QString keyField_;
    QString listField_;
    Variant keyValue_;
    bool syncing_ = false;
    bool closeUpPending_ = false;
};

} // namespace platform::ui
