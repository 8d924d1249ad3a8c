/*
 * Shows progress and a cancel button over a window while work runs in the background, and keeps
 * the user from touching the rest of that window. run() hands the work to task_, whose progress
 * calls reach showProgress(); the first one locks the window, and the end of run() unlocks it,
 * also when the work raises. The lists filled by lockWindow() let unlockWindow() restore just what
 * was changed. An event filter on the window turns closing or hiding it during the work into a
 * cancellation.
 */
#include "platform/ui/busy_panel.h"

#include "platform/db/background_statement.h"
#include "platform/ui/error_hook.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace platform::ui {
namespace {

QString elapsedText(std::chrono::milliseconds elapsed)
{
    // Minutes are not folded into hours: 75 seconds read 1:15 and 3661 seconds read 61:01.
    const long long seconds = elapsed.count() / 1000;
    return QStringLiteral("Tempo decorrido: %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Gives each window one panel, found among its direct children or created on first use. The window
// is its Qt parent and deletes it.
BusyPanel &BusyPanel::of(QWidget *widget)
{
    QWidget *window = widget->window();
    for (QObject *child : window->children()) {
        if (auto *panel = qobject_cast<BusyPanel *>(child))
            return *panel;
    }
    return *new BusyPanel(window);
}

BusyPanel::BusyPanel(QWidget *window) : QFrame(window)
{
    setObjectName(QStringLiteral("busyPanel"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAutoFillBackground(true);
    caption_ = new QLabel(this);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    elapsed_ = new QLabel(this);
    progress_ = new QProgressBar(this);
    cancelButton_ = new QPushButton(QStringLiteral("Cancelar"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(elapsed_);
    layout->addWidget(progress_);
    layout->addWidget(cancelButton_, 0, Qt::AlignHCenter);
    hide();

    // Added to the window, not just the panel, so Esc works wherever the focus is in it. It stays
    // disabled outside a lock so as not to compete with the window's own Esc action.
    escape_ = new QAction(this);
    escape_->setShortcut(QKeySequence(Qt::Key_Escape));
    escape_->setEnabled(false);
    window->addAction(escape_);
    connect(escape_, &QAction::triggered, this, guarded([this] { cancel(); }));
    connect(cancelButton_, &QPushButton::clicked, this, guarded([this] { cancel(); }));
    window->installEventFilter(this);
}

BusyPanel::~BusyPanel() = default;

void BusyPanel::run(const BackgroundTask::Work &work, const QString &caption, WorkThread thread)
{
    // Work already running here makes task_.run() raise; the window then stays as that work has it.
    const bool first = !busy();
    if (first)
        caption_->setText(caption);
    // Declared before the guard below, so it is destroyed after it: the guard's destructor still
    // reads this pointer. The panel may be deleted along with its window before run() ends.
    const QPointer<BusyPanel> self(this);
    struct Unlock {
        const QPointer<BusyPanel> &panel;
        bool armed;
        ~Unlock()
        {
            if (armed && panel)  // else gone with its window while the work ran
                panel->unlockWindow();
        }
    } unlock{self, first};
    task_.run(work, [this](const TaskControl &control, std::chrono::milliseconds elapsed) {
        showProgress(control, elapsed);
    }, std::chrono::milliseconds(200), std::chrono::milliseconds(100), thread);
}

void BusyPanel::showProgress(const TaskControl &control, std::chrono::milliseconds elapsed)
{
    // Locking waits for the first progress call, so work that ends before one never makes the
    // window flicker.
    if (!locked_)
        lockWindow();
    elapsed_->setText(elapsedText(elapsed));
    const std::size_t total = control.total();
    progress_->setVisible(total > 0);
    if (total > 0) {
        progress_->setRange(0, 1000);
        // Scaled to thousandths because the bar takes int values while the counts are std::size_t:
        // 2500 of 10000 rows sets 250. A total of 0 means the amount is unknown, and the bar stays
        // hidden.
        progress_->setValue(int(control.done() * 1000 / total));
        progress_->setFormat(QStringLiteral("%1 de %2 linhas").arg(control.done()).arg(total));
    }
    // Repeated cancelling has no use, so the button goes off. The next lockWindow() enables it
    // again, and the next run() replaces the caption.
    if (control.cancelled()) {
        caption_->setText(QStringLiteral("Cancelando..."));
        cancelButton_->setEnabled(false);
    }
}

void BusyPanel::lockWindow()
{
    locked_ = true;
    QWidget *window = parentWidget();
    // Read before anything is disabled, since disabling the focused widget takes the focus away
    // from it.
    focus_ = window->focusWidget();
    for (QObject *child : window->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Leaves out the panel itself, separate windows such as child dialogs, and widgets that
        // are already disabled; recording the last would make unlockWindow() enable something the
        // window had turned off.
        if (widget && widget != this && !widget->isWindow() && widget->isEnabled()) {
            widget->setEnabled(false);
            disabled_.emplace_back(widget);
        }
    }
    // Esc cancels now; whatever else it does in the window (closing it) waits.
    for (QAction *action : window->actions()) {
        if (action != escape_ && action->isEnabled() && action->shortcut() == QKeySequence(Qt::Key_Escape)) {
            action->setEnabled(false);
            disabledActions_.emplace_back(action);
        }
    }
    escape_->setEnabled(true);
    cancelButton_->setEnabled(true);
    progress_->hide();
    place();
    QFrame::show();
    raise();
    cancelButton_->setFocus();
}

void BusyPanel::unlockWindow()
{
    // Does nothing here if the work ended before the window was ever locked; a pending close is
    // still handled below.
    if (std::exchange(locked_, false)) {
        hide();
        escape_->setEnabled(false);
        // The QPointers skip actions and widgets deleted while the work ran.
        for (const QPointer<QAction> &action : disabledActions_) {
            if (action)
                action->setEnabled(true);
        }
        for (const QPointer<QWidget> &widget : disabled_) {
            if (widget)
                widget->setEnabled(true);
        }
        disabledActions_.clear();
        disabled_.clear();
        // Comes after the widgets are enabled again, because a disabled widget cannot take the
        // focus.
        if (focus_)
            focus_->setFocus();
    }
    if (std::exchange(closePending_, false)) {
        // Posted: a modal window closing from its show step must close inside its own loop.
        QWidget *window = parentWidget();
        QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
    }
}

void BusyPanel::place()
{
    // At least 280 wide, so a short caption does not shrink the panel. In an 800 by 600 window, a
    // 280 by 120 panel has its corner at 259, 239.
    const QSize size = sizeHint().expandedTo(QSize(280, 0));
    const QRect area = parentWidget()->rect();
    setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

bool BusyPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        // Closing waits for the work to stop: cancel now, close once it has.
        if (event->type() == QEvent::Close && busy()) {
            // Remembered until unlockWindow(), which posts the real close; returning true keeps
            // this event from the window, which would otherwise close under the running work.
            closePending_ = true;
            cancel();
            event->ignore();
            return true;
        }
        // Hidden by other means (minimising hides it spontaneously and goes on).
        if (event->type() == QEvent::Hide && !event->spontaneous() && busy())
            cancel();
        else if (event->type() == QEvent::Resize && locked_)
            place();
    }
    return QFrame::eventFilter(watched, event);
}

// Supplies the panel's run() as the way reopenInBackground executes its work, so the reopening
// gets the same lock, progress and cancel handling as other work.
void reopenWhileBusy(db::Query &query, QWidget *window)
{
    BusyPanel &panel = BusyPanel::of(window);
    db::reopenInBackground(query, [&panel](const BackgroundTask::Work &work, WorkThread thread) {
        panel.run(work, QStringLiteral("Consultando..."), thread);
    });
}

} // namespace platform::ui
