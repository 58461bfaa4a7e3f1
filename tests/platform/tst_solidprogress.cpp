/*
 * Checks a progress bar against a formula: position times the inner width over the maximum,
 * rounded half up, the inner width being two pixels less than the widget's. One group of tests
 * reads filledWidth after setMaximum and setPosition; a second counts the paints that setPosition
 * causes, with and without a paint interval; the last compares the grabbed picture with one
 * painted here. expectedFill gives the widths for the long loops and the pictures, while the
 * shorter tables write theirs out.
 */
#include "addons/SolidProgress.h"
#include "PaintCounter.h"

#include <QEvent>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace platform;

namespace {

// The fill as the bar defines it, worked out in floating point.
int expectedFill(int width, int maximum, int position)
{
    // The cast comes first, so the product and the division are done in double and ties stay
    // exact: 1 * 861 / 1722 is 0.5, plus 0.5 is 1, giving one pixel, while 1723 gives just under
    // 0.5 and so none. The maximum must not be zero.
    const double exact = double(position) * (width - 2) / maximum;
    return int(std::floor(exact + 0.5));
}

} // namespace

class TestSolidProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filledWidth_data();
    void filledWidth();
    void fillMatchesFormulaEverywhere_data();
    void fillMatchesFormulaEverywhere();
    void positionIsClamped_data();
    void positionIsClamped();
    void setMaximum_data();
    void setMaximum();
    void repaintsOncePerPixel_data();
    void repaintsOncePerPixel();
    void pacedRepaints_data();
    void pacedRepaints();
    void picture_data();
    void picture();
};

void TestSolidProgress::filledWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("filled");

    QTest::newRow("empty") << 863 << 500000 << 0 << 0;
    QTest::newRow("full") << 863 << 500000 << 500000 << 861;
    QTest::newRow("one step of 500000 is no pixel") << 863 << 500000 << 1 << 0;
    QTest::newRow("half a pixel rounds up") << 863 << 1722 << 1 << 1;
    QTest::newRow("just under half a pixel rounds down") << 863 << 1723 << 1 << 0;
    // 861 / 2 is 430.5, which rounds up to 431.
    QTest::newRow("half way") << 863 << 2 << 1 << 431;
    QTest::newRow("a one-step bar is full at once") << 863 << 1 << 1 << 861;
    // Position times inner width is 1722000000 here, which still fits a 32-bit int; twice that
    // would not.
    QTest::newRow("largest speed, last step") << 863 << 2000000 << 2000000 << 861;
    QTest::newRow("two pixels wide has no room") << 2 << 100 << 100 << 0;
}

void TestSolidProgress::filledWidth()
{
    QFETCH(int, width);
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, filled);

    SolidProgress bar;
    bar.resize(width, 15);
    // The maximum goes first, because setPosition clamps to the maximum in force.
    bar.setMaximum(maximum);
    bar.setPosition(position);
    QCOMPARE(bar.position(), position);
    QCOMPARE(bar.filledWidth(), filled);
}

void TestSolidProgress::fillMatchesFormulaEverywhere_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("maximum");
    QTest::newRow("fewer steps than pixels") << 863 << 500;
    QTest::newRow("as many steps as pixels") << 863 << 861;
    QTest::newRow("a few more steps than pixels") << 863 << 997;
    QTest::newRow("start speed") << 863 << 500000;
    // Five inner pixels for 1000 steps: the first pixel appears at 100, where 100 * 5 / 1000 is
    // 0.5.
    QTest::newRow("narrow bar") << 7 << 1000;
}

// Steps up, then down, then jumps: the fill must always be the one the
// formula gives, whatever the bar kept from earlier positions.
void TestSolidProgress::fillMatchesFormulaEverywhere()
{
    QFETCH(int, width);
    QFETCH(int, maximum);
    SolidProgress bar;
    bar.resize(width, 15);
    bar.setMaximum(maximum);

    for (int v = 1; v <= maximum; ++v) {
        bar.setPosition(v);
        if (bar.filledWidth() != expectedFill(width, maximum, v))
            QFAIL(qPrintable(QStringLiteral("up at %1: %2").arg(v).arg(bar.filledWidth())));
    }
    // Going down must turn at the same positions as going up: in the narrow bar 100 still shows
    // one pixel and 99 none.
    for (int v = maximum - 1; v >= 0; --v) {
        bar.setPosition(v);
        if (bar.filledWidth() != expectedFill(width, maximum, v))
            QFAIL(qPrintable(QStringLiteral("down at %1: %2").arg(v).arg(bar.filledWidth())));
    }
    // For a maximum of 500 the jumps go to 166, 500, 1, 251 and 0, each crossing many pixels at
    // once.
    for (int v : {maximum / 3, maximum, 1, maximum / 2 + 1, 0}) {
        bar.setPosition(v);
        QCOMPARE(bar.filledWidth(), expectedFill(width, maximum, v));
    }
}

void TestSolidProgress::positionIsClamped_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expected");
    QTest::newRow("above the maximum") << 150 << 100;
    QTest::newRow("below the minimum") << -5 << 0;
    QTest::newRow("inside") << 42 << 42;
}

void TestSolidProgress::positionIsClamped()
{
    QFETCH(int, position);
    QFETCH(int, expected);
    SolidProgress bar;
    // 102 pixels leave 100 inside, one for each step, so a single expected number serves for both
    // the position and the fill.
    bar.resize(102, 15);
    bar.setMaximum(100);
    bar.setPosition(position);
    QCOMPARE(bar.position(), expected);
    QCOMPARE(bar.filledWidth(), expected);
}

void TestSolidProgress::setMaximum_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("newMaximum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("positionAfter");
    QTest::addColumn<int>("filled");

    QTest::newRow("below the position lowers it: full") << 300 << 200 << 200 << 200 << 861;
    QTest::newRow("at the position keeps it") << 300 << 300 << 300 << 300 << 861;
    QTest::newRow("above the position keeps it") << 300 << 600 << 600 << 300 << 431;
    // At 300 of 1000 the fill is 258 (258.3 rounded down). With the maximum at 0 the position
    // drops to 0 and the formula has nothing to divide by, so the 258 remains.
    QTest::newRow("negative is raised to the minimum; no range, fill kept")
        << 300 << -7 << 0 << 0 << 258;
    QTest::newRow("equal does nothing") << 300 << 1000 << 1000 << 300 << 258;
}

void TestSolidProgress::setMaximum()
{
    QFETCH(int, position);
    QFETCH(int, newMaximum);
    QFETCH(int, maximum);
    QFETCH(int, positionAfter);
    QFETCH(int, filled);

    SolidProgress bar;
    bar.resize(863, 15);
    bar.setMaximum(1000);
    bar.setPosition(position);
    bar.setMaximum(newMaximum);
    QCOMPARE(bar.maximum(), maximum);
    QCOMPARE(bar.position(), positionAfter);
    // With no range left the fill stays where it was.
    QCOMPARE(bar.filledWidth(), filled);
}

void TestSolidProgress::repaintsOncePerPixel_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("repaints");
    QTest::newRow("one step") << 1 << 1;
    // Each step is worth 8.61 pixels, so no two steps share a fill.
    QTest::newRow("fewer steps than pixels: every step") << 100 << 100;
    QTest::newRow("as many steps as pixels") << 861 << 861;
    QTest::newRow("start speed: once per pixel") << 500000 << 861;
}

// The wait's loop: every repaint happens at once, without an event loop.
void TestSolidProgress::repaintsOncePerPixel()
{
    QFETCH(int, steps);
    QFETCH(int, repaints);

    SolidProgress bar;
    bar.resize(863, 15);
    bar.setMaximum(steps);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Paints still pending from the showing are delivered before the counter exists, so that only
    // those caused by setPosition are counted.
    QCoreApplication::processEvents();

    PaintCounter counter(&bar);
    for (int v = 1; v <= steps; ++v)
        bar.setPosition(v);
    // No events are processed between the loop and this line, so the paints counted were made
    // inside setPosition itself.
    QCOMPARE(counter.paints, repaints);
    QCOMPARE(bar.filledWidth(), 861);

    bar.setPosition(steps); // equal: nothing
    QCOMPARE(counter.paints, repaints);
    // Emptying the full bar is one change of fill, however many pixels it clears: one paint.
    bar.setPosition(0);
    QCOMPARE(counter.paints, repaints + 1);
    QCOMPARE(bar.filledWidth(), 0);
}

void TestSolidProgress::pacedRepaints_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<int>("repaints");
    // An interval far longer than any wait: only the ends are painted at once.
    QTest::newRow("start speed: the first pixel and the full bar") << 500000 << 500000 << 2;
    // The only step goes straight from empty to full, so the first paint and the full bar are the
    // same one.
    QTest::newRow("one step: the full bar alone") << 1 << 1 << 1;
    // Step 1 already fills 9 pixels (8.61 rounded) and is painted; steps 2 to 99 fall inside the
    // interval, and step 100 is the full bar.
    QTest::newRow("fewer steps than pixels") << 100 << 100 << 2;
    QTest::newRow("stopped half way: the first pixel") << 500000 << 250000 << 1;
}

// Where a compositor takes each repaint, the bar paints at most once an
// interval between its ends, at once and without an event loop; the
// event loop paints a fill that no later one followed.
void TestSolidProgress::pacedRepaints()
{
    QFETCH(int, steps);
    QFETCH(int, stopAt);
    QFETCH(int, repaints);

    SolidProgress bar;
    bar.resize(863, 15);
    bar.setMaximum(steps);
    bar.setPaintInterval(3600 * 1000);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCoreApplication::processEvents();

    PaintCounter counter(&bar);
    for (int v = 1; v <= stopAt; ++v)
        bar.setPosition(v);
    QCOMPARE(counter.paints, repaints);

    // Stopped at 250000 the fill is 431 but only the first pixel has been painted, so the event
    // loop owes one more paint. A full bar owes none.
    QCoreApplication::processEvents();
    const int fill = expectedFill(863, steps, stopAt);
    QCOMPARE(counter.paints, repaints + (fill < 861 ? 1 : 0));
    QImage expected(bar.size(), QImage::Format_RGB32);
    // setColors is not called in this test, so the comparison rests on the bar starting out maroon
    // on silver.
    expected.fill(toQColor(clSilver));
    QPainter painter(&expected);
    painter.fillRect(QRect(1, 1, fill, 13), toQColor(clMaroon));
    painter.end();
    QCOMPARE(bar.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);

    // Emptied at once, however soon after.
    const long long before = counter.paints;
    // grab() makes the bar paint as well, so the count is read again after it instead of being
    // worked out from repaints.
    bar.setPosition(0);
    QCOMPARE(counter.paints, before + 1);
}

void TestSolidProgress::picture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<TColor>("fill");
    QTest::addColumn<TColor>("background");

    QTest::newRow("half full") << QSize(20, 6) << 18 << 9 << clMaroon << clSilver;
    QTest::newRow("empty: background only") << QSize(20, 6) << 18 << 0 << clMaroon << clSilver;
    QTest::newRow("full: a pixel of background all round")
        << QSize(20, 6) << 18 << 18 << clMaroon << clSilver;
    // 166667 * 861 / 500000 is just over 287, so 287 pixels are filled.
    QTest::newRow("the board's bar, a third of the way")
        << QSize(863, 15) << 500000 << 166667 << clMaroon << clSilver;
    QTest::newRow("other colours") << QSize(30, 9) << 4 << 3 << clNavy << clYellow;
}

// A solid fill from the left inside a one-pixel frame of the background, no
// border and no text: as painted here with QPainter.
void TestSolidProgress::picture()
{
    QFETCH(QSize, size);
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(TColor, fill);
    QFETCH(TColor, background);

    SolidProgress bar;
    bar.resize(size);
    bar.setMaximum(maximum);
    bar.setColors(fill, background);
    bar.setPosition(position);

    QImage expected(size, QImage::Format_RGB32);
    expected.fill(toQColor(background));
    QPainter painter(&expected);
    painter.fillRect(QRect(1, 1, expectedFill(size.width(), maximum, position), size.height() - 2),
                     toQColor(fill));
    painter.end();
    QCOMPARE(bar.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
}

QTEST_MAIN(TestSolidProgress)
#include "tst_solidprogress.moc"
