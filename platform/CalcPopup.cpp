#include "CalcPopup.h"

#include "NumericText.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The keys as they stand in the grid, row by row.
const char16_t *const keyGrid[5][4] = {
    {u"C", u"←", u"±", u"÷"}, {u"7", u"8", u"9", u"×"}, {u"4", u"5", u"6", u"−"},
    {u"1", u"2", u"3", u"+"}, {u"0", u",", u"%", u"="},
};

} // namespace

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
    grid->addWidget(m_display, 0, 0, 1, 4);

    const int side = fontMetrics().height() * 2;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) {
            QString caption = QString::fromUtf16(keyGrid[row][column]);
            if (caption == u",")
                caption = decimalSeparator();
            auto *key = new QToolButton(this);
            key->setText(caption);
            key->setFocusPolicy(Qt::NoFocus);
            key->setFixedSize(side, side * 3 / 4 + gap);
            key->setAutoRaise(false);
            connect(key, &QToolButton::clicked, this, [this, caption] { press(caption); });
            grid->addWidget(key, row + 1, column);
            m_buttons.append(key);
        }
    }
}

void CalcPopup::popup(const QPoint &topLeft, double value)
{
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

void CalcPopup::finish()
{
    const bool failed = m_calculator.hasError();
    const double result = m_calculator.value();
    close();
    if (!failed)
        Q_EMIT resultChosen(result);
}

void CalcPopup::press(const QString &key)
{
    if (key.size() == 1 && key.front().isDigit()) {
        m_calculator.digit(key.front().digitValue());
    } else if (key == decimalSeparator() || key == u"." || key == u",") {
        m_calculator.decimalPoint();
    } else if (key == u"+") {
        m_calculator.operation(Calculator::Operation::Add);
    } else if (key == u"−" || key == u"-") {
        m_calculator.operation(Calculator::Operation::Subtract);
    } else if (key == u"×" || key == u"*") {
        m_calculator.operation(Calculator::Operation::Multiply);
    } else if (key == u"÷" || key == u"/") {
        m_calculator.operation(Calculator::Operation::Divide);
    } else if (key == u"=") {
        m_calculator.equals();
        finish();
        return;
    } else if (key == u"%") {
        m_calculator.percent();
        finish();
        return;
    } else if (key == u"C") {
        m_calculator.clear();
    } else if (key == u"←") {
        m_calculator.backspace();
    } else if (key == u"±") {
        m_calculator.negate();
    }
    refresh();
}

void CalcPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press(u"="_s);
        return;
    case Qt::Key_Backspace:
        press(u"←"_s);
        return;
    case Qt::Key_Delete:
        press(u"C"_s);
        return;
    case Qt::Key_F9:
        press(u"±"_s);
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1 && (text.front().isDigit() || u"+-*/=%.,"_s.contains(text.front()))) {
        press(text);
        return;
    }
    QFrame::keyPressEvent(event);
}
