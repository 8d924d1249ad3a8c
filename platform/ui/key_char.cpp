/*
 * Turns a key press into one character, or a null QChar when it gives none; the editing keys are
 * matched first, whatever the modifiers.
 */
#include "platform/ui/key_char.h"

#include <QKeyEvent>

namespace platform::ui {

QChar keyEventChar(const QKeyEvent &event)
{
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Tab: return QChar(9);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    default: break;
    }
    const Qt::KeyboardModifiers mods = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Ctrl with A to Z gives 1 to 26: Ctrl+C is 3, and so is Ctrl+Shift+C, as the mask drops
    // Shift.
    if (mods == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(key - Qt::Key_A + 1);
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QChar();
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return QChar();
    return text.at(0);
}

} // namespace platform::ui
