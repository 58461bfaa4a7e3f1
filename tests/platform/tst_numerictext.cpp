/*
 * Pins down the rules for number text through tables of rows, one table for each NumericText
 * function under test. acceptsTyped and acceptsDeleted judge a text while it is being edited,
 * parse turns it into a double or into nothing, clamp brings a value into a range, and format
 * writes a value as whole digits. The rules differ on purpose between the steps: a text may be
 * accepted before it parses, and parse reads numbers that typing refuses. The decimal separator is
 * passed in with the text, so the results do not hang on the locale of the machine.
 */
#include "core/NumericText.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace platform;

class TestNumericText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptsTyped_data();
    void acceptsTyped();
    void acceptsDeleted_data();
    void acceptsDeleted();
    void parse_data();
    void parse();
    void format_data();
    void format();
    void clamp_data();
    void clamp();
};

void TestNumericText::acceptsTyped_data()
{
    QTest::addColumn<QString>("text");
    // The values in a row must have exactly the column's type, hence the QChar around the
    // character literals.
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("empty") << QString() << QChar(u',') << true;
    QTest::newRow("digits") << u"500000"_s << QChar(u',') << true;
    QTest::newRow("above the range is typed, clamped later") << u"3000000"_s << QChar(u',') << true;
    // A separator may end the text, but nothing may follow it: "12," passes, "12,5" and "1,E5" do
    // not. The character that is not the current separator is refused like a letter.
    QTest::newRow("Turkish separator at the end") << u"12,"_s << QChar(u',') << true;
    QTest::newRow("Turkish digit after the separator") << u"12,5"_s << QChar(u',') << false;
    QTest::newRow("English separator in Turkish") << u"12."_s << QChar(u',') << false;
    QTest::newRow("English separator at the end") << u"12."_s << QChar(u'.') << true;
    QTest::newRow("English digit after the separator") << u"12.5"_s << QChar(u'.') << false;
    QTest::newRow("Turkish exponent after the separator") << u"1,E5"_s << QChar(u',') << false;
    QTest::newRow("English exponent after the separator") << u"1.E5"_s << QChar(u'.') << false;
    QTest::newRow("exponent letter after the separator") << u"1,E"_s << QChar(u',') << false;
    QTest::newRow("separator first") << u","_s << QChar(u',') << false;
    // The minus is judged by the value it leads to: alone or before 0 it is not below zero and
    // passes, while "-5" is refused.
    QTest::newRow("lone minus") << u"-"_s << QChar(u',') << true;
    QTest::newRow("below zero") << u"-5"_s << QChar(u',') << false;
    QTest::newRow("minus zero is not below zero") << u"-0"_s << QChar(u',') << true;
    QTest::newRow("plus sign") << u"+7"_s << QChar(u',') << true;
    // An unfinished exponent has to pass, or "125E-1" could not be typed key by key. parse finds
    // no number in "125E" or "125E-".
    QTest::newRow("exponent letter on the way") << u"125E"_s << QChar(u',') << true;
    QTest::newRow("exponent sign on the way") << u"125E-"_s << QChar(u',') << true;
    QTest::newRow("exponent complete") << u"125E-1"_s << QChar(u',') << true;
    QTest::newRow("lower-case exponent") << u"2e6"_s << QChar(u',') << true;
    QTest::newRow("exponent without mantissa") << u"E5"_s << QChar(u',') << false;
    QTest::newRow("second exponent") << u"1E5E"_s << QChar(u',') << false;
    QTest::newRow("letter") << u"12a"_s << QChar(u',') << false;
    QTest::newRow("space") << u"12 "_s << QChar(u',') << false;
    QTest::newRow("thousands separator") << u"1.000"_s << QChar(u',') << false;
    QTest::newRow("sign in the middle") << u"1-"_s << QChar(u',') << false;
    // Arabic-Indic digits, which QChar::isDigit would accept; here a digit is 0 to 9.
    QTest::newRow("non-ASCII digit") << u"١٢"_s << QChar(u',') << false;
    // The exponent does not fit 32 bits. Size is no ground for refusal here, just as 3000000
    // passes above.
    QTest::newRow("huge exponent") << u"1E999999999999"_s << QChar(u',') << true;
}

void TestNumericText::acceptsTyped()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(bool, accepted);
    QCOMPARE(NumericText::acceptsTyped(text, separator), accepted);
}

void TestNumericText::acceptsDeleted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("empty") << QString() << QChar(u',') << true;
    // Deleting the 1 of "1E5" leaves this text, which acceptsTyped refuses. A deletion may leave
    // something that is no number.
    QTest::newRow("no number left") << u"E5"_s << QChar(u',') << true;
    QTest::newRow("a lone separator") << u","_s << QChar(u',') << true;
    QTest::newRow("separator at the end") << u"1,"_s << QChar(u',') << true;
    QTest::newRow("a digit after the separator") << u"1,5"_s << QChar(u',') << false;
    QTest::newRow("an exponent after the separator") << u"1.E5"_s << QChar(u'.') << false;
    // With a comma as separator this text is not a number either, so it passes, although
    // acceptsTyped refuses "1.000" under the same separator.
    QTest::newRow("the other locale's separator is no separator")
        << u"1.5"_s << QChar(u',') << true;
    // Zero times any power of ten is still zero, so the minus does no harm; "-05" is -5 and is
    // refused.
    QTest::newRow("minus zero") << u"-0E5"_s << QChar(u',') << true;
    QTest::newRow("below zero") << u"-05"_s << QChar(u',') << false;
}

void TestNumericText::acceptsDeleted()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(bool, accepted);
    QCOMPARE(NumericText::acceptsDeleted(text, separator), accepted);
}

void TestNumericText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    const double inf = std::numeric_limits<double>::infinity();
    // Empty text and a lone minus are read as 0, not as a missing number, unlike the other
    // unfinished texts below.
    QTest::newRow("empty reads 0") << QString() << QChar(u',') << true << 0.0;
    QTest::newRow("lone minus reads 0") << u"-"_s << QChar(u',') << true << 0.0;
    QTest::newRow("whole") << u"500000"_s << QChar(u',') << true << 500000.0;
    QTest::newRow("trailing Turkish separator") << u"12,"_s << QChar(u',') << true << 12.0;
    QTest::newRow("Turkish fraction") << u"12,5"_s << QChar(u',') << true << 12.5;
    QTest::newRow("English fraction") << u"12.5"_s << QChar(u'.') << true << 12.5;
    QTest::newRow("wrong separator") << u"12.5"_s << QChar(u',') << false << 0.0;
    QTest::newRow("exponent") << u"125E-1"_s << QChar(u',') << true << 12.5;
    QTest::newRow("plus sign") << u"+3"_s << QChar(u',') << true << 3.0;
    QTest::newRow("negative") << u"-5"_s << QChar(u',') << true << -5.0;
    // Where isNumber is false, the 0.0 only fills the column and is not compared.
    QTest::newRow("unfinished exponent") << u"125E"_s << QChar(u',') << false << 0.0;
    QTest::newRow("exponent sign only") << u"125E-"_s << QChar(u',') << false << 0.0;
    QTest::newRow("no mantissa") << u"E5"_s << QChar(u',') << false << 0.0;
    QTest::newRow("garbage") << u"abc"_s << QChar(u',') << false << 0.0;
    // The largest double is about 1.8E308. A larger number is still a number and reads as
    // infinity, which clamp then brings down to the upper bound.
    QTest::newRow("overflow is huge") << u"1E999"_s << QChar(u',') << true << inf;
    QTest::newRow("long digits overflow") << QString(400, u'9') << QChar(u',') << true << inf;
    QTest::newRow("underflow is zero") << u"1E-999"_s << QChar(u',') << true << 0.0;
    // This exponent is too large even for 64 bits, so reading it must saturate rather than wrap
    // round to a small or negative power.
    QTest::newRow("saturated exponent")
        << u"1E99999999999999999999"_s << QChar(u',') << true << inf;
}

void TestNumericText::parse()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> parsed = NumericText::parse(text, separator);
    QCOMPARE(parsed.has_value(), isNumber);
    // An empty optional must not be dereferenced, so the value is compared only where one is
    // expected.
    if (isNumber)
        QCOMPARE(*parsed, value);
}

void TestNumericText::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("zeroEmpty");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 500000.0 << true << u"500000"_s;
    QTest::newRow("largest, no separators") << 2000000.0 << true << u"2000000"_s;
    // Rounding to the nearest even number would give 12 here; 13 shows that halves go up.
    QTest::newRow("half rounds away from zero") << 12.5 << true << u"13"_s;
    QTest::newRow("just under a half rounds down") << 12.49 << true << u"12"_s;
    QTest::newRow("zero empties while editing") << 0.0 << true << QString();
    QTest::newRow("zero shown") << 0.0 << false << u"0"_s;
    // The test for zero comes after rounding: 0.4 becomes 0 and then, with zeroEmpty, an empty
    // text.
    QTest::newRow("under a half is zero") << 0.4 << true << QString();
    QTest::newRow("a half is one") << 0.5 << false << u"1"_s;
}

void TestNumericText::format()
{
    QFETCH(double, value);
    QFETCH(bool, zeroEmpty);
    QFETCH(QString, text);
    QCOMPARE(NumericText::format(value, zeroEmpty), text);
}

void TestNumericText::clamp_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("clamped");
    QTest::newRow("inside") << 77.0 << 77.0;
    QTest::newRow("below") << -5.0 << 0.0;
    QTest::newRow("above") << 3000000.0 << 2000000.0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 2000000.0;
    // NaN compares false with both bounds, so a plain pair of comparisons would let it through;
    // the lower bound is expected instead.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
}

void TestNumericText::clamp()
{
    QFETCH(double, value);
    QFETCH(double, clamped);
    QCOMPARE(NumericText::clamp(value, 0, 2000000), clamped);
}

QTEST_APPLESS_MAIN(TestNumericText)
#include "tst_numerictext.moc"
