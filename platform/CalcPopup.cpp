/*
 * Drops down a keypad calculator that starts from a given value and hands its result back by
 * signal. Clicks and typed keys both end in press(), which feeds the calculator and then either
 * redraws the display or finishes. The popup never writes to the field itself: whoever is
 * connected to resultChosen does that.
 */
#include "CalcPopup.h"

#include "CalculatorKeypad.h"
#include "NumericText.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

using namespace Qt::StringLiterals;

QChar CalcPopup::decimalSeparator() const
{
    // The field's own: a popup window does not inherit its parent's locale.
    return NumericText::decimalSeparator(parentWidget() ? parentWidget()->locale() : QLocale());
}

CalcPopup::CalcPopup(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(u"calculator"_s);
    setAccessibleName(u"Hesap makinesi"_s);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);

    auto *grid = new QGridLayout(this);
    const int gap = fontMetrics().height() / 4;
    grid->setContentsMargins(gap, gap, gap, gap);
    grid->setSpacing(gap);

    m_display = new QLabel(this);
    m_display->setObjectName(u"display"_s);
    m_display->setAccessibleName(u"Hesap makinesi göstergesi"_s);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_display->setAutoFillBackground(true);
    m_display->setBackgroundRole(QPalette::Base);
    m_display->setMinimumHeight(fontMetrics().height() * 3 / 2);
    m_display->setMargin(gap);
    grid->addWidget(m_display, 0, 0, 1, CalculatorKeypad::columns);

    // Sizes follow the font height, so the keys grow with larger text.
    const int side = fontMetrics().height() * 2;
    for (qsizetype i = 0; i < qsizetype(CalculatorKeypad::keys.size()); ++i) {
        const CalculatorKey &spec = CalculatorKeypad::keys[i];
        auto *key = new QToolButton(this);
        // An empty caption marks the decimal key, which shows the separator of the field's locale
        // as it is at construction.
        key->setText(spec.caption.isEmpty() ? QString(decimalSeparator())
                                            : spec.caption.toString());
        // A clicked key must not take the focus, or typed keys would no longer reach
        // keyPressEvent.
        key->setFocusPolicy(Qt::NoFocus);
        key->setFixedSize(side, side * 3 / 4 + gap);
        key->setAutoRaise(false);
        // spec is held by reference, so the key table has to outlive the buttons.
        connect(key, &QToolButton::clicked, this, [this, &spec] { press(spec); });
        // Row 0 belongs to the display. With four columns, key 5 would land in row 2, column 1.
        grid->addWidget(key, int(i / CalculatorKeypad::columns) + 1,
                        int(i % CalculatorKeypad::columns));
        m_buttons.append(key);
    }
}

void CalcPopup::popup(const QPoint &topLeft, double value)
{
    // A new calculator each time: nothing of an earlier calculation, an error included, carries
    // over.
    m_calculator = Calculator(value);
    refresh();
    adjustSize();
    move(topLeft);
    show();
    setFocus(Qt::PopupFocusReason);
}

QString CalcPopup::displayText() const
{
    return m_display->text();
}

// Matches the caption exactly, so the decimal key is found by the separator it shows; nullptr if
// there is no such key.
QToolButton *CalcPopup::button(const QString &text) const
{
    for (QToolButton *key : m_buttons) {
        if (key->text() == text)
            return key;
    }
    return nullptr;
}

void CalcPopup::refresh()
{
    m_display->setText(m_calculator.display(decimalSeparator()));
}

// After an error the popup closes without a signal, and the field keeps its number.
void CalcPopup::finish()
{
    // The field holds the result before the focus goes back to it, so that
    // the focus brings screen readers the new number, not the old one.
    if (!m_calculator.hasError())
        Q_EMIT resultChosen(m_calculator.value());
    close();
}

void CalcPopup::press(const CalculatorKey &key)
{
    m_calculator.press(key.key);
    if (Calculator::finishes(key.key))
        finish();
    else
        refresh();
}

void CalcPopup::keyPressEvent(QKeyEvent *event)
{
    // Escape closes without resultChosen, dropping the calculation.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (const CalculatorKey *key = CalculatorKeypad::find(Qt::Key(event->key()), event->text())) {
        press(*key);
        return;
    }
    QFrame::keyPressEvent(event);
}
