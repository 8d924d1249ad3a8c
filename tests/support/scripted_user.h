#pragma once
// A scripted user for modal windows. Queue actions; each runs once the next modal window is shown
// (inside its nested event loop, once the window is no longer busy with a statement), and receives
// that window. A watchdog fails the test and closes every modal window when the script stalls, so
// a forgotten dialog never hangs the test run.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>

namespace testing_support {

class ScriptedUser : public QObject {
public:
    using Action = std::function<void(QWidget *modal)>;
    using FailureReporter = std::function<void(const QString &)>;

    // `stall` is how long the script may wait for the next step; the default reporter fails the
    // current test.
    explicit ScriptedUser(std::chrono::milliseconds stall = std::chrono::seconds(10), FailureReporter onFailure = {});
    ~ScriptedUser() override;

    // Runs `action` on the next modal window shown.
    ScriptedUser &onNextModal(Action action);
    // Shortcut: closes the next modal window by rejecting it (or closing it when not a dialog).
    ScriptedUser &closeNextModal();

    int pendingActions() const { return int(actions_.size()); }
    bool watchdogFired() const { return fired_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runNext(QPointer<QWidget> modal);
    void stalled();

    std::deque<Action> actions_;
    QTimer watchdog_;
    FailureReporter onFailure_;
    bool fired_ = false;
};

// Closes a modal window the way Esc would: reject() for a dialog, close() otherwise.
void closeModal(QWidget *modal);

} // namespace testing_support
