/*
 * Supplies the frame that the lookup dialogs build on and ends their modal run. A dialog's search
 * opens Query and then calls settleSearch, which confirms through B_OKClick when a single row was
 * found. Because such a search can already run inside formShow, setVisible marks that period in
 * showing_ and B_OKClick then postpones the result.
 */
#include "lookup/lookup_form.h"

#include "platform/ui/error_hook.h"
#include "platform/ui/tool_bar.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace lookup {

LookupForm::LookupForm(QWidget *parent)
    : platform::ui::Form(parent),
      ToolBar1(new platform::ui::ToolBar(this)),
      B_OK(new platform::ui::ToolButton(QStringLiteral("&OK"), this)),
      B_Cancela(new platform::ui::ToolButton(QStringLiteral("&Cancela"), this)),
      body_(new QVBoxLayout)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    ToolBar1->addControl(B_OK);
    ToolBar1->addControl(B_Cancela);
    DataSource1.setDataSet(&Query);

    // The body takes all the height left by the toolbar; it was created without a parent and gets
    // its owner through addLayout.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addLayout(body_, 1);
    setClientSize(640, 400);
    setCentredOnScreen(true);

    connect(B_OK, &QToolButton::clicked, this, platform::ui::guarded([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, platform::ui::guarded([this] { B_CancelaClick(); }));
}

LookupForm::~LookupForm()
{
    // The views let go of the query before it goes.
    DataSource1.setDataSet(nullptr);
}

void LookupForm::B_OKClick()
{
    if (showing_) {
        // QDialog's modal loop starts only after the window is shown: ending it earlier would leave
        // the loop running on a hidden window.
        QTimer::singleShot(0, this, [this] {
            // The window may have been closed before the timer fires, and a hidden window must not
            // receive a late OK.
            if (isVisible())
                setModalResult(platform::ui::ModalResult::Ok);
        });
        return;
    }
    setModalResult(platform::ui::ModalResult::Ok);
}

bool LookupForm::settleSearch()
{
    // A count of 0 also ends in true: nothing is confirmed, but the calling action carries on.
    if (Query.recordCount() == 1) {
        B_OKClick();
        return true;
    }
    if (Query.recordCount() >= 2) {
        Query.first();
        return false;
    }
    return true;
}

void LookupForm::B_CancelaClick() { setModalResult(platform::ui::ModalResult::Cancel); }

QAction *LookupForm::addItem(QMenu *menu, const QString &caption, const QList<QKeySequence> &keys,
                             std::function<void()> handler)
{
    auto *action = menu->addAction(caption);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, platform::ui::guarded(std::move(handler)));
    return action;
}

void LookupForm::setVisible(bool visible)
{
    // Must be set before the base call, since formShow runs inside it and B_OKClick reads the flag
    // there.
    showing_ = visible;
    platform::ui::Form::setVisible(visible);  // runs formShow() when showing
    showing_ = false;
}

} // namespace lookup
