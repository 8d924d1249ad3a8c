#pragma once
// TNumEdit: a single-line edit for numbers. While focused it shows the text as typed, filtered so
// that only digits, one decimal separator and a sign get in (num_edit_filter.h); while not focused
// it draws its value formatted (thousands separators when ShowSeparator, `Decimals` decimals).
// Leaving it can be refused while the value lies outside [MinValue, MaxValue] (both 0: no range).
//
// Event order callers rely on:
// - entered() fires after the text has been rewritten from the value; the whole text is selected
//   after the handlers return.
// - exited() fires only when the range check passes; value() in it is the number typed.
// - keyDown() sees every key, function keys included, before any filtering; setting the key to 0
//   swallows it. keyPressed() sees each character before the filter and may change or clear it.
// - outOfRange() fires when leaving is refused; without a connection the edit beeps instead.
// Focus moves caused by the window being (de)activated neither enter nor leave the control.
// Handlers run guarded. The decimal separator is the module's (moduleFormatSettings()).
// Main (UI) thread only.
#include <QLineEdit>

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget *parent = nullptr);
    ~TNumEdit() override;

    // The number the text stands for (0 for an empty text or one without digits).
    double value() const;
    // Rewrites the text in fixed notation with `Decimals` decimals; selects it all when focused.
    void setValue(double value);

    int decimals() const { return decimals_; }
    void setDecimals(quint8 decimals);
    // Left, right (the default) or centred.
    void setAlignment(Qt::Alignment alignment);
    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool on);
    double minValue() const { return minValue_; }
    void setMinValue(double value) { minValue_ = value; }
    double maxValue() const { return maxValue_; }
    void setMaxValue(double value) { maxValue_ = value; }

    // The range check run when the focus leaves.
    bool checkValueRange() const;
    // What the control draws while it has not the focus.
    QString formattedText() const;

signals:
    void entered();
    void exited();
    void keyDown(int &key, Qt::KeyboardModifiers modifiers);
    void keyPressed(QChar &key);
    void outOfRange();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void typeCharacter(QChar key);
    bool fitsWidth(const QString &text) const;
    QRect textArea() const;

    quint8 decimals_ = 2;
    double minValue_ = 0;
    double maxValue_ = 0;
    bool showSeparator_ = true;
    bool entered_ = false;
    bool retaking_ = false;
    bool selectOnPress_ = false;
};
