/*
 * Keeps a key value and a drop-down list in step, over a two-column model that holds the shown
 * text beside the key. The key is the lasting state and the row follows it: a user's pick copies
 * the row's key into it, while setKeyValue() and a model reset go through showKey(), which looks
 * the row up again. syncing_ marks index moves made by the code, so that they do not overwrite the
 * key. A second flag joins the two routes by which a closing list is announced, so that a pick is
 * not announced twice.
 */
#include "platform/ui/db_lookup_combo_box.h"

#include "platform/ui/data_set_model.h"
#include "platform/ui/error_hook.h"

#include <QAbstractItemView>

namespace platform::ui {
namespace {

// Null equals only null, and two numbers compare by value, so 5 and 5.0 match; a number against a
// text is compared as text.
bool sameKey(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.isNumeric() && b.isNumeric())
        return a.asFloat() == b.asFloat();
    return a.asText() == b.asText();
}

constexpr int kListColumn = 0;
constexpr int kKeyColumn = 1;

} // namespace

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent), model_(new DataSetModel(this))
{
    setEditable(false);
    bind();
    setModel(model_);
    setModelColumn(kListColumn);
    // While the list reloads the box moves its index by itself; the key stays and is looked up again.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { syncing_ = true; });
    // Connected after setModel(), so the box's own handling of the reset runs first and showKey()
    // has the last word on the index.
    connect(model_, &QAbstractItemModel::modelReset, this, &DBLookupComboBox::showKey);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (syncing_ || row < 0)
            return;
        keyValue_ = model_->value(row, kKeyColumn);
        guardedCall([this] { emit keyValueChanged(); });
    });
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::emitCloseUp);
}

void DBLookupComboBox::bind()
{
    ColumnSpec list;
    list.binding = FieldBinding::byName(listField_);
    ColumnSpec key;
    key.binding = FieldBinding::byName(keyField_);
    model_->setColumns({list, key});
}

void DBLookupComboBox::setListSource(db::DataSource *source) { model_->setDataSource(source); }

db::DataSource *DBLookupComboBox::listSource() const { return model_->dataSource(); }

void DBLookupComboBox::setKeyField(const QString &name)
{
    keyField_ = name;
    bind();
}

void DBLookupComboBox::setListField(const QString &name)
{
    listField_ = name;
    bind();
}

int DBLookupComboBox::rowOfKey(const Variant &value) const
{
    if (value.isNull())
        return -1;
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (sameKey(model_->value(row, kKeyColumn), value))
            return row;
    }
    return -1;
}

void DBLookupComboBox::setKeyValue(const Variant &value)
{
    const bool changed = !sameKey(value, keyValue_);
    keyValue_ = value;
    showKey();
    if (changed)
        guardedCall([this] { emit keyValueChanged(); });
}

void DBLookupComboBox::showKey()
{
    syncing_ = true;
    setCurrentIndex(rowOfKey(keyValue_));
    syncing_ = false;
}

void DBLookupComboBox::hidePopup()
{
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (!wasOpen)
        return;
    // The list closes before a pick is applied: the close-up waits for the pick (activated), or,
    // when the list closed without one, for the next turn of the event loop.
    closeUpPending_ = true;
    QMetaObject::invokeMethod(this, &DBLookupComboBox::emitCloseUp, Qt::QueuedConnection);
}

void DBLookupComboBox::emitCloseUp()
{
    if (!closeUpPending_)
        return;
    // Cleared before emitting: after a pick the queued call still arrives, finds the flag down and
    // emits nothing.
    closeUpPending_ = false;
    guardedCall([this] { emit closeUp(); });
}

} // namespace platform::ui
