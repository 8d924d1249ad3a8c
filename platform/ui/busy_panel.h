#pragma once
// What a window shows while work of its runs off the UI thread (a long statement, a large export):
// a panel over the window with what is going on, the elapsed time, a progress bar when the work
// reports its progress, and "Cancelar". While the panel shows, every other control of the window
// is disabled and Esc cancels instead of closing the window. Closing the window while its work
// runs cancels the work and closes the window once the work has stopped.
// Quick work shows nothing at all (see BackgroundTask::run).
//
// One panel per window, created on first use as a hidden child of the window; destroying the
// window cancels running work and waits for its worker. Main (UI) thread only.
#include "platform/core/background_task.h"

#include <QFrame>
#include <QPointer>
#include <vector>

namespace platform::db {
class Query;
}
class QAction;
class QLabel;
class QProgressBar;
class QPushButton;

namespace platform::ui {

class BusyPanel : public QFrame {
    Q_OBJECT
public:
    // The panel of `window` (the top-level window of the widget given), created when missing.
    static BusyPanel &of(QWidget *window);
    ~BusyPanel() override;

    // Runs `work` off the UI thread (or on it, waiting through platform::waitForReadable: `thread`)
    // while the window shows `caption` ("Consultando...", "Exportando..."). Returns when it
    // completed; raises the work's error, or platform::Abort when it was cancelled. Raises
    // platform::Error when the window is already busy.
    void run(const BackgroundTask::Work &work, const QString &caption, WorkThread thread = WorkThread::Worker);
    bool busy() const { return task_.running(); }
    void cancel() { task_.cancel(); }

    QLabel *captionLabel() const { return caption_; }
    QLabel *elapsedLabel() const { return elapsed_; }
    QProgressBar *progressBar() const { return progress_; }
    QPushButton *cancelButton() const { return cancelButton_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit BusyPanel(QWidget *window);
    void showProgress(const TaskControl &control, std::chrono::milliseconds elapsed);
    void place();
    void lockWindow();
    void unlockWindow();

    QLabel *caption_;
    QLabel *elapsed_;
    QProgressBar *progress_;
    QPushButton *cancelButton_;
    QAction *escape_;
    // What lockWindow() disabled, to give back exactly that.
    std::vector<QPointer<QWidget>> disabled_;
    std::vector<QPointer<QAction>> disabledActions_;
    QPointer<QWidget> focus_;
    bool locked_ = false;
    bool closePending_ = false;
    BackgroundTask task_;  // last: destroyed first, so the worker stops before the widgets go
};

// Opens `query` again with its statement run off the UI thread while `window` shows its busy panel
// (platform::db::reopenInBackground): a cancel raises platform::Abort and leaves the previous rows.
void reopenWhileBusy(db::Query &query, QWidget *window);

} // namespace platform::ui
