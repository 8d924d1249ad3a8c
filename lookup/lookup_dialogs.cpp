/*
 * Keeps the module-wide dialog pointers in step with the dialogs' lifetimes: creation fills only
 * null pointers, and a destroyed signal clears a pointer when its dialog goes by some other route
 * than the release.
 */
#include "lookup/lookup_dialogs.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace lookup {
namespace {

template <class Dialog>
void create(Dialog *&variable, QObject *owner)
{
    // The handler below captures the variable by reference, so that variable must outlive the
    // dialog, as a module-level one does.
    if (variable)
        return;
    auto *ownerWidget = qobject_cast<QWidget *>(owner);
    auto *dialog = new Dialog(ownerWidget);
    variable = dialog;
    // Whoever destroys the dialog, the variable never dangles.
    QObject::connect(dialog, &QObject::destroyed, [&variable, dialog] {
        if (variable == dialog)
            variable = nullptr;
    });
    if (owner && !ownerWidget) {
        // The release may have deleted the dialog before this owner dies; the guard is then null
        // and the delete does nothing.
        QPointer<Dialog> guard(dialog);
        QObject::connect(owner, &QObject::destroyed, [guard] { delete guard.data(); });
    }
}

template <class Dialog>
void release(Dialog *&variable)
{
    Dialog *dialog = variable;
    if (!dialog)
        return;
    variable = nullptr;
    delete dialog;
}

} // namespace

void CreateLookupDialogs(QObject *owner)
{
    create(F_PesquisaGlobal, owner);
    create(F_PesquisaGlobal2, owner);
    create(F_PesquisaGlobal5, owner);
    create(F_PesquisaGlobal5Report, owner);
}

void DestroyLookupDialogs()
{
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
}

} // namespace lookup
