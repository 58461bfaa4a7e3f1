// Opening and closing each dialog many times leaves nothing behind: no window,
// no widget, no object, no heap block.
#include "ubilgi.h"
#include "ucekishizi.h"
#include "utombala.h"

#include "ModalDialog.h"

#include <QAction>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> liveBlocks{0};
} // namespace

void *operator new(std::size_t size)
{
    void *p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    liveBlocks.fetch_add(1, std::memory_order_relaxed);
    return p;
}
void *operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void *p) noexcept
{
    if (p)
        liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    operator delete(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    operator delete(p);
}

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
            liveBlocks.load()};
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
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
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
