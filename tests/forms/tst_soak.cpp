// A long evening on one main window: games of 90 draws at speed 0, each with
// refused draws, a new game and both dialogs, must not make the program grow.
//
// Three figures are compared between the end of the first game and the end
// of the last: the resident set (/proc/self/statm), the count of widgets, and
// the heap. The heap is counted two ways: the blocks that operator new hands
// out and that are not yet deleted (this binary replaces the global
// allocation functions), and glibc's own figure of bytes in use
// (mallinfo2's uordblks plus hblkhd), which covers what Qt takes with malloc.
#include "addons/SolidProgress.h"
#include "Board.h"
#include "BoxAnswerer.h"
#include "HeapBlocks.h"
#include "ModalDialog.h"
#include "ubilgi.h"
#include "ucekishizi.h"
#include "utombala.h"
#include "widgets/PushButton.h"

#include "addons/CalcEdit.h"

#include <QAction>
#include <QPixmapCache>
#include <QTest>

#include <cstdio>

#include <malloc.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr int games = 200;
// What the allocator and Qt's caches may still move once everything has
// been used once; Qt's text and font caches come and go by some 70 KiB. One
// block leaked per game would show as 199 blocks, a kilobyte per game as
// 199 KiB, one small object per draw as 17910 blocks.
constexpr long blockBound = 50;
constexpr long heapBytesBound = 256 * 1024;
constexpr long residentBound = 1024 * 1024;

struct Figures {
    long resident = 0; // bytes
    qsizetype widgets = 0;
    long blocks = 0;
    long heapBytes = 0;
};

Figures measure()
{
    // Dialogs released with deleteLater go once their deferred deletes run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Figures f;
    long pages = 0;
    long residentPages = 0;
    if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &residentPages) != 2)
            residentPages = 0;
        std::fclose(statm);
    }
    f.resident = residentPages * sysconf(_SC_PAGESIZE);
    f.widgets = QApplication::allWidgets().size();
    f.blocks = liveHeapBlocks();
    const struct mallinfo2 heap = mallinfo2();
    f.heapBytes = long(heap.uordblks + heap.hblkhd);
    return f;
}

void print(const char *when, const Figures &f)
{
    qInfo("%-22s resident %8.2f MiB, widgets %4lld, operator new blocks %7ld, malloc in use "
          "%9ld bytes",
          when, double(f.resident) / (1024 * 1024), static_cast<long long>(f.widgets), f.blocks,
          f.heapBytes);
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void longEvening();

private:
    // One game: the speed dialog sets speed 0, 90 draws and two refused ones,
    // the About dialog, and a new game agreed to.
    void playGame(TForm1 &form);
};

namespace {
// What the main loop does between two user actions: among others, delete
// the dialog that just closed.
void backToTheMainLoop()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
} // namespace

void TestSoak::playGame(TForm1 &form)
{
    // Yes to the new game; the refusals, with OK only, are simply closed. A
    // fresh one each game: it keeps what every box said.
    BoxAnswerer answerer(QMessageBox::Yes);

    const bool saved = inModalDialog<Tfmcekishizi>(
        fmcekishizi, form.ZelvanTombalaHakknda1, [](Tfmcekishizi *dialog) {
            dialog->edcekhiz->setText(QStringLiteral("0"));
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        });
    QVERIFY(saved);
    QCOMPARE(form.drawState().delaySteps, 0);
    backToTheMainLoop();

    for (int i = 0; i < 90; ++i)
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.drawState().remainingCount, 0);

    for (int i = 0; i < 2; ++i)
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QCOMPARE(answerer.boxes().size(), 2);

    QVERIFY(inModalDialog<Tfmbilgi>(fmbilgi, form.ZelvanTombalaHakknda2, [](Tfmbilgi *) {}));
    backToTheMainLoop();

    form.OyunuYenidenBalat1->trigger();
    QCOMPARE(answerer.boxes().size(), 3);
    QCOMPARE(form.drawState().remainingCount, 90);
}

void TestSoak::longEvening()
{
#ifdef TOMBALA_SANITIZED
    QSKIP("the sanitizer's allocator keeps freed blocks in quarantine: the heap figures mean "
          "nothing here");
#endif
    // Qt keeps the pixmaps it draws in QPixmapCache up to a limit of its own
    // (10 MiB), evicting the oldest: growth there is Qt's, bounded, and not
    // the program's. Qt 6.8 puts each box's icon into it afresh and fills it
    // in this evening (some 5600 blocks and 12 MiB over the games), where Qt
    // 6.4 does not. With no room in it, the figures are the program's own on
    // both.
    QPixmapCache::setCacheLimit(0);
    Board board;
    QVERIFY(board.show());
    TForm1 &form = board.form;

    playGame(form);
    if (QTest::currentTestFailed())
        return;
    const Figures first = measure();
    print("after the first game:", first);
    for (int game = 2; game <= games; ++game) {
        playGame(form);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("game %1 went wrong").arg(game)));
        if (game % 50 == 0 && game != games)
            print(qPrintable(QStringLiteral("after game %1:").arg(game)), measure());
    }
    const Figures last = measure();
    print("after the last game:", last);
    qInfo("growth over %d games: resident %+ld bytes (bound %ld), widgets %+lld, operator new "
          "blocks %+ld (bound %ld), malloc in use %+ld bytes (bound %ld)",
          games - 1, last.resident - first.resident, residentBound,
          static_cast<long long>(last.widgets - first.widgets), last.blocks - first.blocks,
          blockBound, last.heapBytes - first.heapBytes, heapBytesBound);

    QCOMPARE(last.widgets, first.widgets);
    QVERIFY(last.blocks - first.blocks <= blockBound);
    QVERIFY(last.heapBytes - first.heapBytes <= heapBytesBound);
    QVERIFY(last.resident - first.resident <= residentBound);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
