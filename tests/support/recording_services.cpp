/*
 * Plays the user and the desktop for code under test: requests are recorded in public fields, and
 * dialog answers come from queues the test fills beforehand. One shared instance serves the
 * program, so reset() is what keeps tests apart.
 */
#include "tests/support/recording_services.h"

namespace testing_support {

using namespace platform::ui;

// Replacing the whole object also drops unused answers and the print handler.
void RecordingServices::reset() { *this = RecordingServices(); }

MessageButton RecordingServices::messageBox(MessageKind kind, const QString &text, const QString &caption,
                                            MessageButtons buttons, QWidget *)
{
    messages.append({kind, text, caption, buttons});
    if (!messageAnswers.empty()) {
        const MessageButton answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    for (MessageButton b : {ButtonYes, ButtonOk, ButtonNo, ButtonCancel})
        if (buttons & b)
            return b;
    return ButtonOk;
}

std::optional<QString> RecordingServices::saveFile(const SaveFileRequest &request, QWidget *)
{
    saveRequests.append(request);
    if (saveAnswers.empty())
        return std::nullopt;
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

bool RecordingServices::printDialog(QPrinter &printer, QWidget *)
{
    ++printDialogs;
    return onPrintDialog ? onPrintDialog(printer) : true;
}

void RecordingServices::setBusyCursor(bool busy)
{
    // Two calls with true and one with false leave busyDepth at 1 and busyCount at 2.
    busyDepth += busy ? 1 : -1;
    if (busy)
        ++busyCount;
}

RecordingServices &services()
{
    static RecordingServices instance;
    return instance;
}

} // namespace testing_support
