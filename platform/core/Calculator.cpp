/*
 * Runs a pocket calculator as a small state machine driven by press(). The number on display is
 * kept as text in m_entry, its sign apart in m_negative, while m_left and m_pending hold the
 * waiting operand and operation. m_fresh marks a number put there by show(), which the next digit
 * or point replaces instead of extending. After an error the other keys do nothing until a digit,
 * the point or Clear resets the state.
 */
#include "core/Calculator.h"

#include <cmath>

namespace platform {

namespace {
constexpr int maxDigits = 15;
} // namespace

Calculator::Calculator(double start)
{
    show(start);
}

void Calculator::show(double value)
{
    if (!std::isfinite(value)) {
        m_error = true;
        return;
    }
    // Negative zero is shown without a sign.
    m_negative = std::signbit(value) && value != 0.0;
    // Later steps read this rounded text back: 0.1 + 0.2 = goes on from 0.3, not from the longer
    // double.
    m_entry = QString::number(std::fabs(value), 'g', maxDigits);
    m_fresh = true;
}

double Calculator::entryValue() const
{
    const double magnitude = m_entry.toDouble();
    return m_negative ? -magnitude : magnitude;
}

double Calculator::value() const
{
    return entryValue();
}

void Calculator::press(Key key)
{
    switch (key) {
    case Key::Point:
        decimalPoint();
        break;
    case Key::Add:
        operation(Operation::Add);
        break;
    case Key::Subtract:
        operation(Operation::Subtract);
        break;
    case Key::Multiply:
        operation(Operation::Multiply);
        break;
    case Key::Divide:
        operation(Operation::Divide);
        break;
    case Key::Equals:
        equals();
        break;
    case Key::Percent:
        percent();
        break;
    case Key::Clear:
        clear();
        break;
    case Key::Backspace:
        backspace();
        break;
    case Key::Negate:
        negate();
        break;
    default:
        // Whatever has no case above is taken for a digit, so a new key of another kind needs its
        // own case.
        digit(int(key) - int(Key::Digit0));
        break;
    }
}

void Calculator::digit(int d)
{
    if (m_error)
        clear();
    if (m_fresh) {
        m_entry.clear();
        m_negative = false;
        m_fresh = false;
    }
    // A lone zero is dropped, so 0 then 7 gives 7, and repeated zeros stay a single 0.
    if (m_entry == u"0")
        m_entry.clear();
    // The point does not count towards the limit, but the zero in front of it does.
    const qsizetype digits = m_entry.size() - (m_entry.contains(u'.') ? 1 : 0);
    if (digits >= maxDigits)
        return;
    m_entry.append(QChar(u'0' + d));
}

void Calculator::decimalPoint()
{
    if (m_error)
        clear();
    if (m_fresh) {
        m_entry = QStringLiteral("0");
        m_negative = false;
        m_fresh = false;
    }
    if (!m_entry.contains(u'.'))
        m_entry.append(u'.');
}

double Calculator::apply(double left, Operation op, double right)
{
    double result = right;
    switch (op) {
    case Operation::None:
        break;
    case Operation::Add:
        result = left + right;
        break;
    case Operation::Subtract:
        result = left - right;
        break;
    case Operation::Multiply:
        result = left * right;
        break;
    case Operation::Divide:
        if (right == 0.0) {
            // The flag outlasts the show() that callers make next; it stays until clear().
            m_error = true;
            return 0.0;
        }
        result = left / right;
        break;
    }
    if (!std::isfinite(result))
        m_error = true;
    return result;
}

void Calculator::operation(Operation op)
{
    if (m_error)
        return;
    // Pressing another operation straight after one only changes it.
    if (!(m_fresh && m_pending != Operation::None)) {
        // Works from left to right without precedence: in 2 + 3 × 4 =, the × key first shows 5,
        // and = then gives 20. With nothing pending, apply() returns the entry itself, which
        // becomes the left operand.
        m_left = apply(m_left, m_pending, entryValue());
        show(m_left);
    }
    m_pending = op;
}

void Calculator::equals()
{
    if (m_error)
        return;
    show(apply(m_left, m_pending, entryValue()));
    m_pending = Operation::None;
    m_left = 0.0;
}

void Calculator::percent()
{
    if (m_error)
        return;
    const double entry = entryValue();
    double right = entry / 100.0;
    // For + and - the percentage is of the left operand: 200 + 10 % adds 20 and gives 220, while
    // 200 × 10 % multiplies by 0.1 and gives 20.
    if (m_pending == Operation::Add || m_pending == Operation::Subtract)
        right = m_left * entry / 100.0;
    show(apply(m_left, m_pending, right));
    m_pending = Operation::None;
    m_left = 0.0;
}

void Calculator::clear()
{
    m_error = false;
    m_pending = Operation::None;
    m_left = 0.0;
    show(0.0);
}

void Calculator::backspace()
{
    // Numbers from show() cannot be trimmed, so chop() never cuts into an exponent.
    if (m_error || m_fresh)
        return;
    m_entry.chop(1);
    if (m_entry.isEmpty()) {
        m_entry = QStringLiteral("0");
        m_negative = false;
    }
}

void Calculator::negate()
{
    // Zero is left alone, so it never gets a minus sign.
    if (m_error || entryValue() == 0.0)
        return;
    m_negative = !m_negative;
}

QString Calculator::display(QChar decimalSeparator) const
{
    if (m_error)
        return QStringLiteral("Hata");
    QString text = m_entry;
    text.replace(u'.', decimalSeparator);
    if (text.contains(u'e'))
        text.replace(u'e', u'E');
    return m_negative ? u'-' + text : text;
}

} // namespace platform
