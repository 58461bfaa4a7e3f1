// For any text and any key, the numeric field's rules agree with each other:
// what the filter lets through is on the way to a number and not below zero,
// what is written reads back as the same value, and no value leaves the range.
#include "core/NumericText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace platform;

namespace {

constexpr double minimum = 0;
constexpr double maximum = 2000000;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkWritten(double value, QChar separator)
{
    const double clamped = NumericText::clamp(value, minimum, maximum);
    require(clamped >= minimum && clamped <= maximum);
    const QString shown = NumericText::format(clamped, false);
    const std::optional<double> back = NumericText::parse(shown, separator);
    require(back.has_value() && *back == std::round(clamped));
    require(NumericText::acceptsTyped(shown, separator));
    require(NumericText::format(clamped, true).isEmpty() == (std::round(clamped) == 0));
}

} // namespace

// Input: a byte choosing the separator, a byte choosing where the key goes,
// the key, then the text in UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const QChar separator = (data[0] & 1) ? QChar(u',') : QChar(u'.');
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    const QChar key = QChar(char16_t(data[2]));
    const qsizetype at = text.isEmpty() ? 0 : qsizetype(data[1]) % (text.size() + 1);

    QString typed = text;
    typed.insert(at, key);
    if (NumericText::acceptsTyped(typed, separator)) {
        const std::optional<double> value = NumericText::parse(typed, separator);
        // Let through only on the way to a number: a digit more makes one.
        require(value.has_value() || NumericText::parse(typed + u'1', separator).has_value());
        if (value)
            require(!(*value < 0));
        // No digit stands after the separator.
        const qsizetype point = typed.indexOf(separator);
        require(point < 0 || point + 1 >= typed.size() || !typed[point + 1].isDigit());
    }

    if (const std::optional<double> value = NumericText::parse(text, separator))
        checkWritten(*value, separator);
    return 0;
}
