/*
 * Turns a key press into an entry of one fixed table, trying the Qt key code first and then the
 * single character typed. CalcPopup builds its buttons from the same table, and their click
 * handlers keep references to its entries, so the table must outlive them.
 */
#include "addons/CalculatorKeypad.h"

namespace platform {

namespace CalculatorKeypad {

using Key = Calculator::Key;

// An entry's index places its button: the decimal point, at 17, lands in grid row 17 / 4 + 1 = 5,
// column 17 % 4 = 1.
const std::array<CalculatorKey, 20> keys = {{
    {Key::Clear, u"C", u"Temizle", u"", {Qt::Key_Delete, Qt::Key_unknown}},
    {Key::Backspace, u"←", u"Geri sil", u"", {Qt::Key_Backspace, Qt::Key_unknown}},
    {Key::Negate, u"±", u"İşaret değiştir", u"", {Qt::Key_F9, Qt::Key_unknown}},
    {Key::Divide, u"÷", u"Bölü", u"/"},
    {Key::Digit7, u"7", u"7", u"7"},
    {Key::Digit8, u"8", u"8", u"8"},
    {Key::Digit9, u"9", u"9", u"9"},
    {Key::Multiply, u"×", u"Çarpı", u"*"},
    {Key::Digit4, u"4", u"4", u"4"},
    {Key::Digit5, u"5", u"5", u"5"},
    {Key::Digit6, u"6", u"6", u"6"},
    {Key::Subtract, u"−", u"Eksi", u"-−"},
    {Key::Digit1, u"1", u"1", u"1"},
    {Key::Digit2, u"2", u"2", u"2"},
    {Key::Digit3, u"3", u"3", u"3"},
    {Key::Add, u"+", u"Artı", u"+"},
    {Key::Digit0, u"0", u"0", u"0"},
    {Key::Point, u"", u"Ondalık ayırıcı", u".,"},
    {Key::Percent, u"%", u"Yüzde", u"%"},
    {Key::Equals, u"=", u"Eşittir", u"=", {Qt::Key_Return, Qt::Key_Enter}},
}};

const CalculatorKey *find(Qt::Key key, QStringView typed)
{
    for (const CalculatorKey &candidate : keys) {
        // Unused slots hold Key_unknown too, so without the first test an unidentified key would
        // match Clear's second slot.
        if (key != Qt::Key_unknown && (candidate.keys[0] == key || candidate.keys[1] == key))
            return &candidate;
    }
    // Keys such as Shift bring no text, and front() below needs a character.
    if (typed.size() != 1)
        return nullptr;
    for (const CalculatorKey &candidate : keys) {
        if (candidate.typed.contains(typed.front()))
            return &candidate;
    }
    return nullptr;
}

} // namespace CalculatorKeypad

} // namespace platform
