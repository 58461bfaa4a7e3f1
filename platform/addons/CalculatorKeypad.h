#pragma once

#include "core/Calculator.h"

#include <QStringView>
#include <Qt>

#include <array>

namespace platform {

// One key of the calculator's keypad, as it is shown, spoken and typed.
struct CalculatorKey {
    Calculator::Key key;
    // On its button; empty for the decimal point, which shows the locale's
    // decimal separator.
    QStringView caption;
    // What screen readers say for it.
    QStringView spokenName;
    // The characters that press it when typed.
    QStringView typed;
    // Keys that press it as well; Qt::Key_unknown where there is none.
    std::array<Qt::Key, 2> keys{Qt::Key_unknown, Qt::Key_unknown};
};

// The one statement of the calculator's keys: the popup lays out its grid,
// answers the keyboard and names its buttons from it.
namespace CalculatorKeypad {

inline constexpr int columns = 4;

// Row by row, columns keys to a row.
extern const std::array<CalculatorKey, 20> keys;

// The keypad's key that the keyboard's key or the typed text presses; nullptr
// where none does.
const CalculatorKey *find(Qt::Key key, QStringView typed);

} // namespace CalculatorKeypad

} // namespace platform
