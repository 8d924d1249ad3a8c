#pragma once
// The character a key press types, as the desktop platform's character (key press) event sees it:
// Backspace 8, Tab 9, Enter 13, Esc 27, Ctrl+letter its control code (Ctrl+C 3, Ctrl+V 22,
// Ctrl+X 24), otherwise the first character of the event's text. A null QChar for keys that type
// no character (arrows, Delete, function keys, bare modifiers).
#include <QChar>

class QKeyEvent;

namespace platform::ui {

QChar keyEventChar(const QKeyEvent &event);

} // namespace platform::ui
