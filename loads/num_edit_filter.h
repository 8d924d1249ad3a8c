#pragma once
// The numeric edit's text rules as plain functions, free of any widget: reading the value a text
// stands for, writing a value as text, the formatted (unfocused) form, and the character filter
// that decides what a typed character does to the text. The widget (num_edit.h) only applies them.
#include <QChar>
#include <QString>

namespace num_edit {

// The edit's text and selection; with nothing selected the caret stands at selStart.
struct EditState {
    QString text;
    int selStart = 0;
    int selLength = 0;

    int caret() const { return selStart; }
    bool wholeTextSelected() const { return selLength == text.size(); }
    bool operator==(const EditState &) const = default;
};

enum class KeyOutcome {
    Type,     // the (possibly replaced) character goes on to be typed into `state`
    Refuse,   // swallowed with a beep
    Consume,  // swallowed silently; `state` holds the result
};

struct KeyResult {
    KeyOutcome outcome;
    QChar key;        // the character to type (Type only)
    EditState state;  // the text and caret after the filter, before typing
};

// The number a text stands for: digits and the first decimal separator count, everything else is
// skipped; a leading '-' negates. No digit at all reads 0.
double textToNumber(const QString &text, QChar decimalSeparator);

// Fixed notation with exactly `decimals` decimals, no thousands separators.
QString numberToText(double value, int decimals, QChar decimalSeparator);

// The unfocused form: with thousands separators when `showSeparator`, `decimals` decimals.
QString formattedText(double value, int decimals, bool showSeparator, QChar decimalSeparator, QChar thousandSeparator);

// The character filter of a key press (the four steps: filter, sign toggle, decimal separator,
// decimal places), given the edit's state before the key.
KeyResult filterKey(QChar key, const EditState &state, int decimals, QChar decimalSeparator);

// What typing a character the filter let through does to the text, as a single-line edit does it:
// Backspace deletes the selection or the character before the caret; a printable character replaces
// the selection; clipboard controls (3, 22, 24) leave the state unchanged here.
EditState typeKey(QChar key, const EditState &state);

} // namespace num_edit
