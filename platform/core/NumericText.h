#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace platform {

// The text rules of the numeric field, apart from any widget: what may be
// typed, what a text means, and how a value is written back.
namespace NumericText {

// The decimal separator of locale, as the field and its calculator both use it.
QChar decimalSeparator(const QLocale &locale);

// Whether text may stand in the field while the user types: a number, or a
// start on the way to one ("125E", "125E-", "-"), with nothing after the
// decimal separator and not below zero.
bool acceptsTyped(QStringView text, QChar decimalSeparator);

// Whether text may stand in the field once characters have been deleted: it
// need not be a number, but nothing may follow the decimal separator and a
// number may not be below zero.
bool acceptsDeleted(QStringView text, QChar decimalSeparator);

// The number the text stands for; the empty text and a lone sign read 0.
// Empty when the text is no number. Exponents too large give infinity.
std::optional<double> parse(QStringView text, QChar decimalSeparator);

// value clamped into [minimum, maximum]; not-a-number gives the minimum.
double clamp(double value, double minimum, double maximum);

// The whole number nearest to value, halves away from zero, as plain digits
// without separators; 0 gives the empty text when zeroEmpty.
QString format(double value, bool zeroEmpty);

} // namespace NumericText

} // namespace platform
