#pragma once

#include <QLineEdit>
#include <QList>
#include <QValidator>

#include <functional>
#include <utility>

namespace platform {

class CalcPopup;

// A numeric field for a whole number in a range, with a calculator that drops
// down from a button at its right edge or on Alt+Down.
//
// An edit that would not lead to a number, would put anything after the
// decimal separator or would go below zero is refused with the system beep,
// whatever its route into the text; deleting may leave a text that is no
// number, but not one of the other two. A refused edit leaves the text, the
// selection and the undo history as they were. When the focus leaves the
// field, its text is read and written back as a whole number; a text that is
// no number is reported in the error box and the focus comes back to the field.
class CalcEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CalcEdit(QWidget *parent = nullptr);

    // The field's number as typed, clamped into the range: read from its
    // text, or the last value written while the text is no number. It is
    // whole once the field has written its text.
    double value() const;
    // Clamps, rounds to a whole number (halves away from zero), stores and
    // writes the text: empty for 0 while editing.
    void setValue(double value);

    double minValue() const { return m_minimum; }
    double maxValue() const { return m_maximum; }
    void setRange(double minimum, double maximum);

    // True from a focus change refused for a text that is no number until the
    // text has been read successfully.
    bool focusRefused() const { return m_focusRefused; }

    // Drops the calculator down below the field, starting from value().
    void showCalculator();

Q_SIGNALS:
    // Emitted with the system beep whenever an edit is refused.
    void editRefused();
    // Emitted when the focus was to leave a text that is no number, with the
    // message for the user; the focus comes back to the field once the
    // receivers return, so that a modal box shown by one keeps it meanwhile.
    void notANumber(const QString &message);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    class EditCheck;

    // What the focus brings, once screen readers have been told of the focus:
    // the editing form of the text, and the whole text selected unless a
    // click brought it. Nothing if the text has changed since it came.
    void settleFocus(Qt::FocusReason reason, const QString &came);

    // The verdict on text as the result of the edit under way.
    QValidator::State check(const QString &text, bool setFromOutside = false) const;
    void refuse();
    void editWasPutBack();
    void tellScreenReadersPutBack();
    void tellScreenReaders(const QString &before, const QString &after);
    void textWasChanged();
    // Undo or redo, which only return to texts that were checked as they came in.
    void replay(const std::function<void()> &step);
    // While the field has the focus or its calculator is down.
    bool editing() const;
    void writeText();
    void remember();
    QChar decimalSeparator() const;

    double m_value = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    bool m_focusRefused = false;
    // The field is writing its own text, or replaying its undo history.
    bool m_writing = false;
    bool m_replaying = false;
    // The field as it was before the edit being checked.
    QString m_lastText;
    int m_lastCursor = 0;
    int m_lastSelectionStart = -1;
    int m_lastSelectionLength = 0;
    // The text that check() last refused.
    mutable QString m_refusedText;
    // Refused texts and the texts put back in their place, in order, that
    // screen readers have not been told of yet.
    QList<std::pair<QString, QString>> m_untoldPutBacks;
    CalcPopup *m_popup = nullptr;
};

} // namespace platform
