/*
 * Types key sequences into a new calculator for each data row, then checks the text it shows and
 * its error state. A row holds the starting number, the keys, the expected display and the
 * expected error. press() turns each character into a key through the keypad's own table, so the
 * rows depend on that table as well as on the calculator. Decimals are typed with a point but
 * shown with the comma that sequences() hands to display().
 */
#include "addons/CalculatorKeypad.h"
#include "core/Calculator.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;

// Keys as they are typed, or as their buttons are captioned (C, ←, ±).
static void press(Calculator &calculator, const QString &keys)
{
    for (const QChar key : keys) {
        const CalculatorKey *found = CalculatorKeypad::find(Qt::Key_unknown, QStringView(&key, 1));
        for (const CalculatorKey &candidate : CalculatorKeypad::keys) {
            // Captions count only when find() had no match for the text, and the first button with
            // that caption wins.
            if (!found && candidate.caption == QStringView(&key, 1))
                found = &candidate;
        }
        // On failure this returns from the helper alone, so sequences() has to ask afterwards
        // whether the test has already failed.
        QVERIFY2(found, qPrintable(u"no key %1"_s.arg(key)));
        calculator.press(found->key);
    }
}

class TestCalculator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sequences_data();
    void sequences();
};

void TestCalculator::sequences_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("error");

    QTest::newRow("starts from the field's number")
        << 500000.0 << QString() << u"500000"_s << false;
    QTest::newRow("a digit replaces the start") << 500000.0 << u"7"_s << u"7"_s << false;
    QTest::newRow("25 / 2 =") << 0.0 << u"25/2="_s << u"12,5"_s << false;
    QTest::newRow("operating on the start") << 40.0 << u"*3="_s << u"120"_s << false;
    // Operations run left to right without precedence: 2+3 gives 5, then 5*4 gives 20.
    QTest::newRow("chained operations") << 0.0 << u"2+3*4="_s << u"20"_s << false;
    QTest::newRow("changing the operation") << 0.0 << u"8+-3="_s << u"5"_s << false;
    // After + the percentage is taken of the left side, 10% of 200 being 20, and the sum shows
    // without =. After * it is a plain fraction: 50 * 0.2 = 10.
    QTest::newRow("percent of the left side") << 0.0 << u"200+10%"_s << u"220"_s << false;
    QTest::newRow("percent as a fraction") << 0.0 << u"50*20%"_s << u"10"_s << false;
    QTest::newRow("lone percent") << 0.0 << u"50%"_s << u"0,5"_s << false;
    QTest::newRow("decimal point") << 0.0 << u"1.5*2="_s << u"3"_s << false;
    QTest::newRow("one decimal point only") << 0.0 << u"1..5"_s << u"1,5"_s << false;
    QTest::newRow("backspace") << 0.0 << u"123←"_s << u"12"_s << false;
    QTest::newRow("backspace to nothing") << 0.0 << u"1←←"_s << u"0"_s << false;
    QTest::newRow("backspace leaves a result whole") << 0.0 << u"12+3=←"_s << u"15"_s << false;
    QTest::newRow("backspace leaves the start whole") << 500000.0 << u"←"_s << u"500000"_s << false;
    QTest::newRow("backspace after an operation leaves its left side")
        << 0.0 << u"12+←"_s << u"12"_s << false;
    QTest::newRow("sign") << 0.0 << u"5±"_s << u"-5"_s << false;
    QTest::newRow("sign twice") << 0.0 << u"5±±"_s << u"5"_s << false;
    // Zero gets no minus sign, be it the start, typed digits or a result.
    QTest::newRow("sign of the start") << 0.0 << u"±"_s << u"0"_s << false;
    QTest::newRow("sign of a typed 0") << 7.0 << u"0±"_s << u"0"_s << false;
    QTest::newRow("sign of 0 and a separator") << 0.0 << u"0.±"_s << u"0,"_s << false;
    QTest::newRow("sign of a zero result") << 0.0 << u"5-5=±"_s << u"0"_s << false;
    QTest::newRow("sign of a result") << 0.0 << u"2*3=±"_s << u"-6"_s << false;
    QTest::newRow("clear") << 99.0 << u"+1C"_s << u"0"_s << false;
    QTest::newRow("division by zero") << 0.0 << u"5/0="_s << u"Hata"_s << true;
    QTest::newRow("a digit after an error starts again") << 0.0 << u"5/0=7"_s << u"7"_s << false;
    QTest::newRow("fifteen digits at most")
        << 0.0 << u"12345678901234567"_s << u"123456789012345"_s << false;
    // 1e300 * 1e9 would be 1e309, above the largest double of about 1.8e308.
    QTest::newRow("overflow") << 1e300 << u"*1000000000="_s << u"Hata"_s << true;
}

void TestCalculator::sequences()
{
    QFETCH(double, start);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(bool, error);
    Calculator calculator(start);
    press(calculator, keys);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(calculator.display(u','), display);
    QCOMPARE(calculator.hasError(), error);
}

QTEST_APPLESS_MAIN(TestCalculator)
#include "tst_calculator.moc"
