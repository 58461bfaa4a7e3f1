// The draw and the bar's quiet updates must not touch the heap: this binary
// counts what the global allocation functions are asked for.
#include "addons/SolidProgress.h"
#include "DrawState.h"
#include "HeapBlocks.h"

#include <QTest>

using namespace platform;

class TestNoAllocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countingWorks();
    void drawNumber();
    void quietBarUpdate();
};

void TestNoAllocation::countingWorks()
{
    AllocationCount count;
    // Through a volatile pointer, so that the pair is not optimised away.
    int *volatile p = new int(7);
    delete p;
    QCOMPARE(count(), 1L);
}

void TestNoAllocation::drawNumber()
{
    DrawState state([] { return std::uint64_t(99); });
    long during = 0;
    {
        AllocationCount count;
        for (int i = 0; i < 90; ++i)
            state.drawNumber();
        during = count();
    }
    QCOMPARE(during, 0L);
    QVERIFY(!state.hasUndrawn());
}

void TestNoAllocation::quietBarUpdate()
{
    SolidProgress bar;
    bar.resize(863, 15);
    bar.setMaximum(2000000);
    bar.setPosition(1000000);
    const int fill = bar.filledWidth();
    long during = 0;
    {
        AllocationCount count;
        for (int v = 1000001; v < 1001000; ++v)
            bar.setPosition(v);
        during = count();
    }
    QCOMPARE(bar.filledWidth(), fill);
    QCOMPARE(during, 0L);
}

QTEST_MAIN(TestNoAllocation)
#include "tst_noalloc.moc"
