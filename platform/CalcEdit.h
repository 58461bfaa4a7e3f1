#pragma once

#include <QLineEdit>

class CalcPopup;

// A numeric field for a whole number in a range, with a calculator that drops
// down from a button at its right edge or on Alt+Down.
//
// Typing that would not lead to a number, would put a digit after the decimal
// separator or would go below zero is refused with the system beep; deleting
// never is. When the focus leaves the field, its text is read and written back
// as a whole number; a text that is no number is reported in the error box and
// the focus comes back to the field.
class CalcEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CalcEdit(QWidget *parent = nullptr);

    // The field's number, clamped into the range: read from its text, or the
    // last value written while the text is no number.
    double value() const;
    // Clamps, stores and writes the text: whole, and empty for 0 while editing.
    void setValue(double value);

    double minValue() const { return m_minimum; }
    double maxValue() const { return m_maximum; }
    void setRange(double minimum, double maximum);

    // True from a focus change refused for a text that is no number until the
    // text has been read successfully.
    bool inputRejected() const { return m_rejected; }

    void showCalculator();

Q_SIGNALS:
    // Emitted with the system beep whenever an edit is refused.
    void editRefused();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void checkEdit(const QString &text);
    void writeText();
    void remember();
    QChar decimalSeparator() const;

    double m_value = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    bool m_rejected = false;
    bool m_restoring = false;
    // The field as it was before the edit being checked.
    QString m_lastText;
    int m_lastCursor = 0;
    int m_lastSelectionStart = -1;
    int m_lastSelectionLength = 0;
    CalcPopup *m_popup = nullptr;
};
