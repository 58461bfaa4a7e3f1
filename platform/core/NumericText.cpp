/*
 * Scans a text once into a Shape of flags and digit counts, from which the typing check and the
 * parser take their decisions. The parser leaves the conversion to from_chars and goes back to the
 * counts only when the result does not fit a double. Both acceptance checks call the parser in
 * turn to refuse negative numbers, and let text through that has no value yet.
 */
#include "core/NumericText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {

bool isDigit(QChar c)
{
    // ASCII digits only: QChar::isDigit would also take those of other scripts, which parse could
    // not narrow to char.
    return c >= u'0' && c <= u'9';
}

bool isSign(QChar c)
{
    return c == u'-' || c == u'+';
}

// The parts of a text in the field's number syntax:
// sign? digits* (separator digits*)? (e sign? digits*)?
struct Shape {
    bool matches = false;
    bool negative = false;
    qsizetype mantissaDigits = 0;
    // Digits before the separator after any leading zeros.
    qsizetype significantWholeDigits = 0;
    // Zeros right after the separator, when there is no significant whole digit.
    qsizetype leadingFractionZeros = 0;
    long long exponentValue = 0;
    bool separator = false;
    // Characters of any kind after the separator.
    qsizetype afterSeparator = 0;
    qsizetype fractionDigits = 0;
    bool exponent = false;
    qsizetype exponentDigits = 0;
};

// Reads as far as the syntax goes; matches is set only if that is the whole text. For "0.05e3" it
// counts one mantissa digit, no significant whole digit, one leading fraction zero, two fraction
// digits and an exponent of 3.
Shape shapeOf(QStringView text, QChar decimalSeparator)
{
    Shape shape;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && isSign(text[i])) {
        shape.negative = text[i] == u'-';
        ++i;
    }
    while (i < n && isDigit(text[i])) {
        ++shape.mantissaDigits;
        if (shape.significantWholeDigits > 0 || text[i] != u'0')
            ++shape.significantWholeDigits;
        ++i;
    }
    if (i < n && text[i] == decimalSeparator) {
        shape.separator = true;
        ++i;
        shape.afterSeparator = n - i;
        bool zerosSoFar = true;
        while (i < n && isDigit(text[i])) {
            ++shape.fractionDigits;
            zerosSoFar = zerosSoFar && text[i] == u'0';
            if (zerosSoFar)
                ++shape.leadingFractionZeros;
            ++i;
        }
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        shape.exponent = true;
        ++i;
        bool negativeExponent = false;
        if (i < n && isSign(text[i])) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        // Stopping at this value keeps a long run of exponent digits from overflowing.
        constexpr long long saturated = 1'000'000'000;
        while (i < n && isDigit(text[i])) {
            ++shape.exponentDigits;
            shape.exponentValue =
                std::min(saturated, shape.exponentValue * 10 + (text[i].unicode() - u'0'));
            ++i;
        }
        if (negativeExponent)
            shape.exponentValue = -shape.exponentValue;
    }
    shape.matches = i == n;
    return shape;
}

} // namespace

namespace NumericText {

QChar decimalSeparator(const QLocale &locale)
{
    // The locale gives a string, but the scan compares single QChars, so only the first is used.
    const QString point = locale.decimalPoint();
    return point.isEmpty() ? u'.' : point.front();
}

bool acceptsTyped(QStringView text, QChar decimalSeparator)
{
    if (text.isEmpty())
        return true;
    const Shape shape = shapeOf(text, decimalSeparator);
    if (!shape.matches || shape.afterSeparator > 0)
        return false;
    // A separator or an exponent needs a digit before it to lead to a number.
    if ((shape.separator || shape.exponent) && shape.mantissaDigits == 0)
        return false;
    // "125E" has no value yet and passes; "-5" is refused, while "-0" compares equal to zero and
    // passes.
    const std::optional<double> value = parse(text, decimalSeparator);
    return !value || *value >= 0.0;
}

bool acceptsDeleted(QStringView text, QChar decimalSeparator)
{
    const qsizetype separator = text.indexOf(decimalSeparator);
    if (separator >= 0 && separator + 1 < text.size())
        return false;
    // Looser than acceptsTyped: "E5", left when the digits before it are deleted, has no value and
    // passes.
    const std::optional<double> value = parse(text, decimalSeparator);
    return !value || *value >= 0.0;
}

std::optional<double> parse(QStringView text, QChar decimalSeparator)
{
    if (text.isEmpty() || (text.size() == 1 && isSign(text[0])))
        return 0.0;
    const Shape shape = shapeOf(text, decimalSeparator);
    if (!shape.matches || shape.mantissaDigits + shape.fractionDigits == 0)
        return std::nullopt;
    if (shape.exponent && shape.exponentDigits == 0)
        return std::nullopt;

    // After the shape check only ASCII characters and the separator remain, so narrowing to char
    // loses nothing. Plus signs are dropped because from_chars takes none in front of a number.
    std::string ascii;
    ascii.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        if (c == u'+')
            continue;
        ascii.push_back(c == decimalSeparator ? '.' : char(c.unicode()));
    }
    // from_chars reads "." whatever the process's C locale says.
    double value = 0.0;
    const char *first = ascii.data();
    const char *last = first + ascii.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (end != last)
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: its order of magnitude says which.
        const long long magnitude = shape.significantWholeDigits > 0
                                        ? shape.significantWholeDigits - 1 + shape.exponentValue
                                        : -shape.leadingFractionZeros - 1 + shape.exponentValue;
        // "1e400" has magnitude 0 + 400 and becomes infinity; "0.001e-400" has -2 - 1 - 400 = -403
        // and becomes zero.
        const double huge = std::numeric_limits<double>::infinity();
        value = magnitude > 0 ? huge : 0.0;
        if (shape.negative)
            value = -value;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

double clamp(double value, double minimum, double maximum)
{
    // Not-a-number compares false with both bounds, so it needs its own test or it would be
    // returned unchanged.
    if (std::isnan(value) || value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

QString format(double value, bool zeroEmpty)
{
    const double whole = std::round(value);
    // This also catches -0.4, which rounds to negative zero and would otherwise be written with a
    // minus sign.
    if (whole == 0.0)
        return zeroEmpty ? QString() : QStringLiteral("0");
    return QString::number(whole, 'f', 0);
}

} // namespace NumericText

} // namespace platform
