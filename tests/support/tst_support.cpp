// What the tests share: a fixture or driver that passes when it should fail
// would let every test that uses it pass too.
#include "ModalDialog.h"

#include <QDialog>
#include <QScopeGuard>
#include <QTest>

namespace {

// A dialog with a global instance, opened by a menu item as the forms are.
QDialog *openDialog = nullptr;

void showDialog()
{
    QDialog dialog;
    openDialog = &dialog;
    dialog.exec();
    openDialog = nullptr;
}

} // namespace

class TestSupport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsRunInsideTheDialog();
    void anItemThatOpensNothingFails();
    void anItemThatOpensNothingLeavesNothingBehind();
};

void TestSupport::stepsRunInsideTheDialog()
{
    QAction item;
    connect(&item, &QAction::triggered, &item, &showDialog);
    bool wasVisible = false;
    QVERIFY(inModalDialog<QDialog>(openDialog, &item,
                                   [&](QDialog *dialog) { wasVisible = dialog->isVisible(); }));
    QVERIFY(wasVisible);
    // inModalDialog closed it, and with it the dialog's loop.
    QCOMPARE(openDialog, nullptr);
}

// Its steps must not wait for the next dialog that opens, and run there.
void TestSupport::anItemThatOpensNothingFails()
{
    QAction nothing;
    bool staleRan = false;
    QEXPECT_FAIL("", "the item opens no dialog, and inModalDialog says so", Continue);
    const bool ran =
        inModalDialog<QDialog>(openDialog, &nothing, [&](QDialog *) { staleRan = true; });
    QVERIFY(!ran);

    QAction item;
    connect(&item, &QAction::triggered, &item, &showDialog);
    bool laterRan = false;
    QVERIFY(inModalDialog<QDialog>(openDialog, &item, [&](QDialog *) { laterRan = true; }));
    QVERIFY(laterRan);
    QVERIFY(!staleRan);
}

// Nothing of the call waits on: a dialog that opens after it, with no call
// of inModalDialog of its own, is neither driven nor closed.
void TestSupport::anItemThatOpensNothingLeavesNothingBehind()
{
    QAction nothing;
    bool staleRan = false;
    QEXPECT_FAIL("", "the item opens no dialog, and inModalDialog says so", Continue);
    QVERIFY(!inModalDialog<QDialog>(openDialog, &nothing, [&](QDialog *) { staleRan = true; }));

    QDialog later;
    openDialog = &later;
    const auto forget = qScopeGuard([] { openDialog = nullptr; });
    later.show();
    QVERIFY(QTest::qWaitForWindowExposed(&later));
    QCoreApplication::processEvents();
    QVERIFY(later.isVisible());
    QVERIFY(!staleRan);
}

QTEST_MAIN(TestSupport)
#include "tst_support.moc"
