#pragma once
// The platform services every window goes through: message boxes, the save-file dialog, the print
// dialog, the clipboard, the beep and the busy cursor. The default implementation is Qt's; tests
// install a recording one. Main (UI) thread only.
#include <QString>
#include <optional>

class QImage;
class QPrinter;
class QWidget;

namespace platform::ui {

enum class MessageKind { Information, Warning, Error, Confirmation };

enum MessageButton : int {
    ButtonNone = 0,
    ButtonOk = 0x1,
    ButtonCancel = 0x2,
    ButtonYes = 0x4,
    ButtonNo = 0x8,
};
using MessageButtons = int;

struct SaveFileRequest {
    QString title;
    QString filter;            // "Excel (*.xls)|*.xls|..." pairs as the platform writes them
    int filterIndex = 1;       // 1-based preselected choice
    // A name typed without extension gets the extension of the chosen file type ("*.xlsx"), or
    // this one when that type names no single extension.
    QString defaultExtension;
    QString fileName;
};

class Services {
public:
    virtual ~Services() = default;
    // Shows a message and returns the button pressed (the single button when there is one).
    virtual MessageButton messageBox(MessageKind kind, const QString &text, const QString &caption,
                                     MessageButtons buttons, QWidget *parent = nullptr) = 0;
    // The chosen file, or nullopt when the user cancels.
    virtual std::optional<QString> saveFile(const SaveFileRequest &request, QWidget *parent = nullptr) = 0;
    // Lets the user choose a printer (or PDF) for `printer`; false when cancelled.
    virtual bool printDialog(QPrinter &printer, QWidget *parent = nullptr) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    virtual QString clipboardText() = 0;
    // Qt's clipboard unless replaced (tests record the image).
    virtual void setClipboardImage(const QImage &image);
    virtual void beep() = 0;
    virtual void setBusyCursor(bool busy) = 0;
};

// The services in use. setServices(nullptr) restores Qt's; the caller keeps ownership.
Services &services();
void setServices(Services *replacement);

// Shows the busy cursor for its lifetime, on every exit path.
class BusyCursor {
public:
    BusyCursor() { services().setBusyCursor(true); }
    ~BusyCursor() { services().setBusyCursor(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace platform::ui
