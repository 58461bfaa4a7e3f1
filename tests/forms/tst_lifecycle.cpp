// Opening and closing each dialog many times leaves nothing behind: no window,
// no widget, no object, no heap block.
#include "ubilgi.h"
#include "ucekishizi.h"
#include "utombala.h"

#include "Board.h"
#include "HeapBlocks.h"
#include "ModalDialog.h"

#include <QAction>
#include <QTest>

using namespace platform;

namespace {

struct Census {
    qsizetype topLevel = 0;
    qsizetype widgets = 0;
    long blocks = 0;
};

Census census()
{
    // Dialogs released with deleteLater go once their deferred deletes run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return {QApplication::topLevelWidgets().size(), QApplication::allWidgets().size(),
            liveHeapBlocks()};
}

} // namespace

class TestLifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogs_data();
    void dialogs();
};

void TestLifecycle::dialogs_data()
{
    QTest::addColumn<bool>("about");
    QTest::newRow("draw-speed dialog") << false;
    QTest::newRow("About dialog") << true;
}

void TestLifecycle::dialogs()
{
    QFETCH(bool, about);
    Board board;
    QVERIFY(board.show());
    TForm1 &form = board.form;
    QAction *item = about ? form.ZelvanTombalaHakknda2 : form.ZelvanTombalaHakknda1;

    const auto openAndClose = [&] {
        // Opened and closed again at once.
        if (about)
            inModalDialog<Tfmbilgi>(fmbilgi, item, [](Tfmbilgi *) {});
        else
            inModalDialog<Tfmcekishizi>(fmcekishizi, item, [](Tfmcekishizi *) {});
    };
    // The first openings fill Qt's caches (fonts, styles, pictures).
    for (int i = 0; i < 5; ++i)
        openAndClose();
    const Census before = census();
    for (int i = 0; i < 500; ++i)
        openAndClose();
    const Census after = census();

    QCOMPARE(after.topLevel, before.topLevel);
    QCOMPARE(after.widgets, before.widgets);
    // A leak of one object an opening would show as 500 blocks; caches that
    // settle may move a few.
    QVERIFY2(after.blocks - before.blocks < 50,
             qPrintable(QStringLiteral("%1 more heap blocks").arg(after.blocks - before.blocks)));
}

QTEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
