#pragma once
// Platform services for tests: records every message, answers from a script, never blocks.
#include "platform/ui/services.h"

#include <QList>
#include <QImage>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace testing_support {

struct RecordedMessage {
    platform::ui::MessageKind kind;
    QString text;
    QString caption;
    platform::ui::MessageButtons buttons;
};

class RecordingServices final : public platform::ui::Services {
public:
    // Answers for the next message boxes, in order; without one, a box answers its first button
    // in the order Yes, Ok, No, Cancel.
    std::deque<platform::ui::MessageButton> messageAnswers;
    // Answers for the next save dialogs: a path, or nullopt for Cancel.
    std::deque<std::optional<QString>> saveAnswers;
    // Called instead of a real print dialog; default: accept.
    std::function<bool(QPrinter &)> onPrintDialog;

    QList<RecordedMessage> messages;
    QList<platform::ui::SaveFileRequest> saveRequests;
    int printDialogs = 0;
    int beeps = 0;
    int busyDepth = 0;
    int busyCount = 0;
    QString clipboard;
    QImage clipboardImage;

    void reset();

    platform::ui::MessageButton messageBox(platform::ui::MessageKind kind, const QString &text, const QString &caption,
                                           platform::ui::MessageButtons buttons, QWidget *parent) override;
    std::optional<QString> saveFile(const platform::ui::SaveFileRequest &request, QWidget *parent) override;
    bool printDialog(QPrinter &printer, QWidget *parent) override;
    void setClipboardText(const QString &text) override { clipboard = text; }
    QString clipboardText() override { return clipboard; }
    void setClipboardImage(const QImage &image) override { clipboardImage = image; }
    void beep() override { ++beeps; }
    void setBusyCursor(bool busy) override;
};

// The instance installed for every test (reset before each test).
RecordingServices &services();

} // namespace testing_support
