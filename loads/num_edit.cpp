/*
 * An edit field for a number that shows one text while being edited and another at rest: with
 * focus the base class paints the plain text, without it paintEvent draws formattedText(). The
 * text is the only store of the value, parsed again at each read. Typed characters pass the
 * keyDown and keyPressed signals, then num_edit::filterKey, before the line edit changes. entered_
 * spans the time from entry to a departure that passes the range check, and window switches do not
 * end it; retaking_ marks focus taken back after a failed check.
 */
#include "loads/num_edit.h"

#include "loads/num_edit_filter.h"
#include "platform/core/format_settings.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/focus_reason.h"
#include "platform/ui/key_char.h"
#include "platform/ui/services.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace {

QChar decimalSeparator() { return platform::moduleFormatSettings().decimalSeparator; }

// QLineEdit keeps this much room on either side of its text.
constexpr int kHorizontalMargin = 2;

} // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

TNumEdit::~TNumEdit() = default;

double TNumEdit::value() const { return num_edit::textToNumber(text(), decimalSeparator()); }

// Does no range check; that waits until focus leaves. setText drops the selection, so a focused
// field is selected again.
void TNumEdit::setValue(double value)
{
    setText(num_edit::numberToText(value, decimals_, decimalSeparator()));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(quint8 decimals)
{
    decimals_ = decimals;
    // Reads the number from the current text and writes it back with the new decimals.
    setValue(value());
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    // The vertical part is replaced before the comparison, so AlignLeft | AlignTop counts as
    // AlignLeft | AlignVCenter.
    alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (alignment == QLineEdit::alignment())
        return;
    QLineEdit::setAlignment(alignment);
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool on)
{
    if (on == showSeparator_)
        return;
    showSeparator_ = on;
    update();
}

// Both limits at 0 mean no range at all, so "exactly 0" cannot be demanded. Otherwise both ends
// are included: with 0 and 100, both 0 and 100 pass.
bool TNumEdit::checkValueRange() const
{
    if (minValue_ == 0 && maxValue_ == 0)
        return true;
    const double v = value();
    return minValue_ <= v && v <= maxValue_;
}

QString TNumEdit::formattedText() const
{
    const platform::FormatSettings &settings = platform::moduleFormatSettings();
    return num_edit::formattedText(value(), decimals_, showSeparator_, settings.decimalSeparator, settings.thousandSeparator);
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    if (retaking_ || (entered_ && platform::ui::isWindowSwitch(event->reason()))) {
        // The focus taken back after a failed range check, or back from another window.
        QLineEdit::focusInEvent(event);
        return;
    }
    entered_ = true;
    setText(num_edit::numberToText(value(), decimals_, decimalSeparator()));
    QLineEdit::focusInEvent(event);
    // Emitted before selectAll(), so text a slot sets here ends up selected too.
    platform::ui::guardedCall([this] { emit entered(); });
    selectAll();
    // The mouse press arrives after this event and would drop the selection; the flag tells
    // mousePressEvent to select again.
    selectOnPress_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    // On a window switch entered_ stays true: no range check, no exited(), and the return is not a
    // new entry.
    if (platform::ui::isWindowSwitch(event->reason()) || !entered_) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (!checkValueRange()) {
        if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
            platform::ui::guardedCall([this] { emit outOfRange(); });
        else
            platform::ui::services().beep();
        selectAll();
        // Taken back at once, so the control the focus was going to never enters.
        retaking_ = true;
        // The focus-in event arrives inside this call, while retaking_ is set, so entered() is not
        // emitted twice and the text is not rewritten.
        setFocus(Qt::OtherFocusReason);
        retaking_ = false;
        return;
    }
    entered_ = false;
    QLineEdit::focusOutEvent(event);
    update();
    platform::ui::guardedCall([this] { emit exited(); });
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // A click that brought the focus selects everything; a click while focused places the caret.
    if (selectOnPress_ && event->button() == Qt::LeftButton)
        selectAll();
    selectOnPress_ = false;
}

// A slot can stop the key by setting it to 0 in keyDown, or the character to null in keyPressed.
// Another key value changes nothing, as the character comes from the event; another character is
// the one typed.
void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    const bool keyDownRan = platform::ui::guardedCall([&] { emit keyDown(key, event->modifiers()); });
    if (!keyDownRan || key == 0) {
        event->accept();
        return;
    }
    QChar character = platform::ui::keyEventChar(*event);
    // Keys that type nothing (arrows, Delete, Home, ...) and the dialog keys keep their usual meaning.
    if (character.isNull() || character == QChar(9) || character == QChar(13) || character == QChar(27)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    const bool keyPressRan = platform::ui::guardedCall([&] { emit keyPressed(character); });
    if (!keyPressRan || character.isNull())
        return;
    typeCharacter(character);
}

void TNumEdit::typeCharacter(QChar key)
{
    if (isReadOnly()) {
        if (key == QChar(3))
            copy();
        return;
    }
    // Without a selection selectionStart() is -1, so the caret position stands in.
    const num_edit::EditState before{text(), hasSelectedText() ? int(selectionStart()) : cursorPosition(),
                                     int(selectedText().size())};
    const num_edit::KeyResult result = num_edit::filterKey(key, before, decimals_, decimalSeparator());
    if (result.outcome == num_edit::KeyOutcome::Refuse) {
        platform::ui::services().beep();
        return;
    }
    // The filter may move the caret or change the text before the key acts. setText puts the caret
    // at the end, so the selection or caret is set after it.
    if (!(result.state == before)) {
        if (result.state.text != text())
            setText(result.state.text);
        if (result.state.selLength > 0)
            setSelection(result.state.selStart, result.state.selLength);
        else
            setCursorPosition(result.state.selStart);
    }
    if (result.outcome == num_edit::KeyOutcome::Consume)
        return;
    // Acts on the key the filter returned, which may differ from the one typed.
    switch (result.key.unicode()) {
    case 8: backspace(); break;
    case 3: copy(); break;
    case 22: paste(); break;
    case 24: cut(); break;
    default:
        // No horizontal scrolling: what would not fit the field is not typed.
        if (fitsWidth(num_edit::typeKey(result.key, result.state).text))
            insert(QString(result.key));
        break;
    }
}

QRect TNumEdit::textArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    area = area.marginsRemoved(textMargins());
    return area.adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

bool TNumEdit::fitsWidth(const QString &text) const
{
    // Strictly less: a text exactly as wide as the area is refused.
    return fontMetrics().horizontalAdvance(text) < textArea().width();
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Laid out as the line edit lays out its own text, so the value does not jump on focus.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    painter.setClipRect(contents);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QString shown = formattedText();
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = qMax(metrics.boundingRect(shown).height(), metrics.height());
    // Centres the line, rounding an odd gap down the field: height 21 with a line of 16 gives (21
    // - 16 + 1) / 2 = 3.
    const int top = contents.y() + (contents.height() - lineHeight + 1) / 2;
    const QRect line(contents.x() + kHorizontalMargin, top, contents.width() - 2 * kHorizontalMargin, lineHeight);
    QTextLayout layout(shown, font());
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    const int widthUsed = qRound(textLine.naturalTextWidth()) + 1;
    int scroll = 0;
    // A negative scroll moves the text right: 40 wide in a line of 96 gives -55 when right-aligned
    // and -28 when centred. Text too wide keeps 0, so it starts at the left and the clip cuts its
    // end.
    if (widthUsed <= line.width()) {
        switch (QLineEdit::alignment() & Qt::AlignHorizontal_Mask) {
        case Qt::AlignRight: scroll = widthUsed - line.width() + 1; break;
        case Qt::AlignHCenter: scroll = (widthUsed - line.width()) / 2; break;
        default: break;
        }
    }
    // drawText takes the baseline, hence the ascent added to the top.
    painter.drawText(QPoint(line.x() - scroll, top + metrics.ascent()), shown);
}
