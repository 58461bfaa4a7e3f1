#pragma once

#include <QChar>
#include <QString>

namespace platform {

// A four-function pocket calculator's arithmetic: the number being keyed in,
// the pending operation and its left-hand side.
class Calculator
{
public:
    enum class Operation { None, Add, Subtract, Multiply, Divide };
    // The keys of its keypad; the digits come first, in their order.
    enum class Key {
        Digit0,
        Digit1,
        Digit2,
        Digit3,
        Digit4,
        Digit5,
        Digit6,
        Digit7,
        Digit8,
        Digit9,
        Point,
        Add,
        Subtract,
        Multiply,
        Divide,
        Equals,
        Percent,
        Clear,
        Backspace,
        Negate,
    };

    // Starts showing start; the first digit replaces it.
    explicit Calculator(double start = 0.0);

    // What the key does; equals and percent finish the calculation.
    void press(Key key);
    static bool finishes(Key key) { return key == Key::Equals || key == Key::Percent; }

    void digit(int d); // 0 <= d <= 9
    void decimalPoint();
    // Finishes any pending operation and waits for the right-hand side.
    void operation(Operation op);
    // Finishes the pending operation.
    void equals();
    // Finishes the pending operation with the entry taken as a percentage:
    // of the left-hand side for + and −, as a fraction for × and ÷.
    void percent();
    void clear();
    void backspace();
    void negate();

    // The number shown; meaningless while hasError().
    double value() const;
    // After a division by zero or an overflow, until clear() or a digit.
    bool hasError() const { return m_error; }
    // What the display shows, with the given decimal separator.
    QString display(QChar decimalSeparator) const;

private:
    double entryValue() const;
    void show(double value);
    double apply(double left, Operation op, double right);

    // The digits keyed in (with "." for the separator), or the last result.
    QString m_entry;
    bool m_negative = false;
    // The next digit starts a new entry.
    bool m_fresh = true;
    double m_left = 0.0;
    Operation m_pending = Operation::None;
    bool m_error = false;
};

} // namespace platform
