/*
 * Drives the speed dialog as a user would and checks what reaches the main window: delaySteps in
 * its draw state, and the maximum and position of its bar. A typical case opens the dialog through
 * withDialog, acts inside the modal loop, and compares the stored values after the dialog has
 * closed. The dialog is released after closing, so anything needed later is copied into locals of
 * the test while the loop still runs. The number opens selected, so typed keys replace it and one
 * Backspace empties the field.
 */
#include "ucekishizi.h"
#include "utombala.h"

#include "addons/CalcEdit.h"
#include "addons/CalcPopup.h"
#include "addons/SolidProgress.h"
#include "Board.h"
#include "BoxAnswerer.h"
#include "ModalDialog.h"
#include "widgets/PushButton.h"

#include <QAction>
#include <QPointer>
#include <QTest>
#include <QTestEventList>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Opens the dialog from the menu and runs steps inside its modal loop, after
// it has become the active window.
void withDialog(TForm1 &form, const std::function<void(Tfmcekishizi *)> &steps)
{
    // QVERIFY returns from this helper alone: after a failure here the calling test still runs its
    // next lines, so locals filled by steps need start values that make sense.
    QVERIFY(inActiveModalDialog<Tfmcekishizi>(fmcekishizi, form.ZelvanTombalaHakknda1, steps));
}

// Reads the number a new dialog shows, without pressing Button1, so looking at it stores nothing.
// If the dialog does not open, the result is an empty string.
QString openingText(TForm1 &form)
{
    QString text;
    withDialog(form, [&](Tfmcekishizi *dialog) { text = dialog->edcekhiz->text(); });
    return text;
}

// Presses Button1 in the way named by a data row. The keyboard ways first go from the field to the
// button with Tab, so they test the focus order as well as the key.
void pressKaydet(Tfmcekishizi *dialog, const QString &how)
{
    if (how == u"click") {
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        return;
    }
    QTest::keyClick(dialog->edcekhiz, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->Button1);
    // Qt has two keys here: Key_Enter is the one on the keypad, Key_Return the main one.
    // "tab-enter" takes the last branch and sends Key_Return.
    if (how == u"tab-keypad-enter")
        QTest::keyClick(dialog->Button1, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(dialog->Button1, how == u"tab-space" ? Qt::Key_Space : Qt::Key_Return);
}

} // namespace

class TestSpeedDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every function starts with a fresh main window at the start speed,
    // shown and active.
    void init()
    {
        m_board = std::make_unique<Board>();
        QVERIFY(m_board->show());
    }
    // QtTest runs this after each data row, also after a failed one. The old window is thus gone
    // before init builds the next; assigning over it in init would let both exist for a moment.
    void cleanup() { m_board.reset(); }

    void layout();
    void stores_data();
    void stores();
    void calculatorResultIsStored();
    void closingStoresNothing_data();
    void closingStoresNothing();
    void escapeAndEnterKeepItOpen();
    void notANumberStoresNothing();
    void storingMovesTheBar_data();
    void storingMovesTheBar();
    void zeroMeansNoWait();
    void freshEachTime();

private:
    TForm1 &mainWindow() { return m_board->form; }
    int steps() const { return m_board->form.drawState().delaySteps; }

    // Set between init and cleanup and null otherwise, so mainWindow() and steps() may be called
    // only from within a test function.
    std::unique_ptr<Board> m_board;
};

void TestSpeedDialog::layout()
{
    withDialog(mainWindow(), [&](Tfmcekishizi *dialog) {
        QCOMPARE(dialog->windowTitle(), u"Tombala Çekiş Hızı"_s);
        QCOMPARE(dialog->size(), QSize(255, 90));
        QCOMPARE(dialog->minimumSize(), QSize(255, 90));
        // QWIDGETSIZE_MAX is Qt's value for no upper limit: the dialog can grow from 255 by 90 but
        // not shrink below it.
        QCOMPARE(dialog->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(dialog->isModal());
        QVERIFY(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(dialog->font().pixelSize(), 11);
        QCOMPARE(dialog->edcekhiz->geometry(), QRect(67, 16, 121, 21));
        QCOMPARE(dialog->Button1->geometry(), QRect(71, 56, 113, 25));
        QCOMPARE(dialog->Button1->text(), u"Kaydet"_s);
        // With neither flag set, QDialog has no button to press when Return is typed in the field;
        // escapeAndEnterKeepItOpen depends on that.
        QVERIFY(!dialog->Button1->isDefault());
        QVERIFY(!dialog->Button1->autoDefault());
        // The focus chain also holds widgets that Tab passes over, so the loop skips those without
        // TabFocus in their policy. The chain is a ring: the loop ends as long as one widget in it
        // accepts Tab.
        QWidget *next = dialog->edcekhiz->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, dialog->Button1);
        QCOMPARE(dialog->edcekhiz->minValue(), 0.0);
        QCOMPARE(dialog->edcekhiz->maxValue(), 2000000.0);
        // The first opening: the start speed, selected, in the focused field.
        QCOMPARE(QApplication::focusWidget(), dialog->edcekhiz);
        QCOMPARE(dialog->edcekhiz->text(), u"500000"_s);
        QCOMPARE(dialog->edcekhiz->selectedText(), u"500000"_s);
    });
}

void TestSpeedDialog::stores_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("nextOpening");

    // No keys at all: the selected start number is stored again as it stands.
    QTestEventList none;
    QTest::newRow("unchanged") << none << u"click"_s << 500000 << u"500000"_s;
    QTestEventList big;
    big.addKeyClicks(u"3000000"_s);
    QTest::newRow("three million stores the largest")
        << big << u"click"_s << 2000000 << u"2000000"_s;
    // Backspace deletes the selected 500000. The empty field counts as 0, and a stored 0 opens as
    // an empty field, not as "0"; a null QString compares equal to an empty one.
    QTestEventList emptied;
    emptied.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("empty stores 0 and opens empty") << emptied << u"click"_s << 0 << QString();
    // 125E-1 is 12.5, which is rounded to 13 because delaySteps holds whole steps.
    QTestEventList exponent;
    exponent.addKeyClicks(u"125E-1"_s);
    QTest::newRow("125E-1 stores 13") << exponent << u"click"_s << 13 << u"13"_s;
    // The lone minus is accepted as the start of a number, but the 5 would make it negative and is
    // dropped. What remains, "-", is stored as 0.
    QTestEventList minus;
    minus.addKeyClicks(u"-5"_s);
    QTest::newRow("minus, 5 refused: 0") << minus << u"click"_s << 0 << QString();
    QTestEventList tabbed;
    tabbed.addKeyClicks(u"777"_s);
    QTest::newRow("Tab then Enter on Kaydet") << tabbed << u"tab-enter"_s << 777 << u"777"_s;
    QTest::newRow("Tab then Space on Kaydet") << tabbed << u"tab-space"_s << 777 << u"777"_s;
    QTest::newRow("Tab then keypad Enter on Kaydet")
        << tabbed << u"tab-keypad-enter"_s << 777 << u"777"_s;
}

void TestSpeedDialog::stores()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, how);
    QFETCH(int, stored);
    QFETCH(QString, nextOpening);

    // Starts false and is set inside the loop, while the dialog can still be asked; it stays false
    // if the steps never run.
    bool closed = false;
    withDialog(mainWindow(), [&](Tfmcekishizi *dialog) {
        keys.simulate(dialog->edcekhiz);
        pressKaydet(dialog, how);
        closed = !dialog->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(steps(), stored);
    // The bar's maximum must follow delaySteps, including down to 0.
    QCOMPARE(mainWindow().progressbar1->maximum(), stored);
    QCOMPARE(openingText(mainWindow()), nextOpening);
}

void TestSpeedDialog::calculatorResultIsStored()
{
    withDialog(mainWindow(), [&](Tfmcekishizi *dialog) {
        // Alt+Down opens the calculator, which is then found as a child of the field. Its 25/2
        // gives 12.5, and the field shows 13. The popup may hide a little after the last key,
        // hence the QTRY.
        QTest::keyClick(dialog->edcekhiz, Qt::Key_Down, Qt::AltModifier);
        CalcPopup *popup = dialog->edcekhiz->findChild<CalcPopup *>();
        QVERIFY(popup->isVisible());
        QTest::keyClicks(popup, u"C25/2="_s);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(dialog->edcekhiz->text(), u"13"_s);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    QCOMPARE(steps(), 13);
}

void TestSpeedDialog::closingStoresNothing_data()
{
    QTest::addColumn<bool>("altF4");
    QTest::newRow("close box") << false;
    QTest::newRow("Alt+F4") << true;
}

void TestSpeedDialog::closingStoresNothing()
{
    QFETCH(bool, altF4);
    bool closed = false;
    withDialog(mainWindow(), [&](Tfmcekishizi *dialog) {
        // The typed 42 differs from the stored 500000, so a close that stored the field would show
        // in steps() and in the bar.
        QTest::keyClicks(dialog->edcekhiz, u"42"_s);
        if (altF4)
            QTest::keyClick(dialog->windowHandle(), Qt::Key_F4, Qt::AltModifier);
        else
            dialog->close();
        closed = !dialog->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(steps(), 500000);
    QCOMPARE(mainWindow().progressbar1->maximum(), 500000);
}

void TestSpeedDialog::escapeAndEnterKeepItOpen()
{
    withDialog(mainWindow(), [&](Tfmcekishizi *dialog) {
        QTest::keyClicks(dialog->edcekhiz, u"42"_s);
        // Keys sent to the window handle reach the focused widget by Qt's normal delivery, so the
        // dialog's own handling of Return and Escape is tested too. A plain QDialog would close on
        // Escape.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        // Escape in the field rewrote the stored number.
        QCOMPARE(dialog->edcekhiz->text(), u"500000"_s);
        QTest::keyClick(dialog->edcekhiz, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->Button1);
        // Escape once more, now with the focus on Button1, where the field cannot take the key.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
    });
    QCOMPARE(steps(), 500000);
}

void TestSpeedDialog::notANumberStoresNothing()
{
    withDialog(mainWindow(), [&](Tfmcekishizi *dialog) {
        CalcEdit *field = dialog->edcekhiz;
        // Deletion can leave text that is not a number: Home and Delete take the 1 off "1E5" and
        // leave "E5".
        QTest::keyClicks(field, u"1E5"_s);
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Delete);

        BoxAnswerer answerer(QMessageBox::Ok);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QTRY_COMPARE(answerer.boxes().size(), 1);
        QCOMPARE(answerer.boxes().first().text, u"'E5' is not a valid floating point value."_s);
        QVERIFY(dialog->isVisible());
        QCOMPARE(steps(), 500000);
        QTRY_COMPARE(dialog->focusWidget(), field);
        QVERIFY(!dialog->Button1->isDown());

        // The message box had taken the activation, so the dialog must be active again before
        // typing goes on.
        dialog->activateWindow();
        QVERIFY(waitUntilActive(dialog));
        QTest::keyClicks(field, u"64"_s);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(answerer.boxes().size(), 1);
    });
    // 64 shows that the typing replaced the refused text: with E5 left behind the cursor, 64E5
    // would be 6400000 and stored as the largest, 2000000.
    QCOMPARE(steps(), 64);
}

void TestSpeedDialog::storingMovesTheBar_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("positionAfter");
    QTest::addColumn<int>("filled");
    // A full bar is 861 wide. Storing 200 pulls position 300 down to 200, and 200/200 fills all
    // 861. Storing 600 keeps 300, and 300/600 of 861 is 430.5, shown as 431.
    QTest::newRow("below the position: lowered to it, full") << 300 << u"200"_s << 200 << 861;
    QTest::newRow("above the position: kept") << 300 << u"600"_s << 300 << 431;
}

void TestSpeedDialog::storingMovesTheBar()
{
    QFETCH(int, position);
    QFETCH(QString, typed);
    QFETCH(int, positionAfter);
    QFETCH(int, filled);

    // Bar and delaySteps are set by hand to the same 1000, as storing would leave them; the dialog
    // takes its opening text from delaySteps.
    mainWindow().progressbar1->setMaximum(1000);
    mainWindow().drawState().delaySteps = 1000;
    mainWindow().progressbar1->setPosition(position);
    withDialog(mainWindow(), [&](Tfmcekishizi *dialog) {
        QCOMPARE(dialog->edcekhiz->text(), u"1000"_s);
        QTest::keyClicks(dialog->edcekhiz, typed);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    QCOMPARE(mainWindow().progressbar1->maximum(), typed.toInt());
    QCOMPARE(steps(), typed.toInt());
    QCOMPARE(mainWindow().progressbar1->position(), positionAfter);
    QCOMPARE(mainWindow().progressbar1->filledWidth(), filled);
}

void TestSpeedDialog::zeroMeansNoWait()
{
    withDialog(mainWindow(), [&](Tfmcekishizi *dialog) {
        QTest::keyClick(dialog->edcekhiz, Qt::Key_Backspace);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    QCOMPARE(steps(), 0);
    mainWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow()));
    QTest::mouseClick(mainWindow().Button1, Qt::LeftButton);
    // Checked straight after the click: at speed 0 the draw is finished when mouseClick returns.
    // With maximum 0 the bar stays unfilled.
    QCOMPARE(mainWindow().drawState().remainingCount, 89);
    QCOMPARE(mainWindow().progressbar1->filledWidth(), 0);
}

void TestSpeedDialog::freshEachTime()
{
    // A QPointer turns null when its object is deleted, so it can be asked about the dialog after
    // the release.
    QPointer<Tfmcekishizi> first;
    withDialog(mainWindow(), [&](Tfmcekishizi *dialog) {
        first = dialog;
        QTest::keyClicks(dialog->edcekhiz, u"9"_s);
    });
    // Released once the events queued for it are handled.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(fmcekishizi, nullptr);
    // Nothing typed in the closed one carries over.
    QCOMPARE(openingText(mainWindow()), u"500000"_s);
    // Opening and closing the dialog twice has drawn no number.
    QCOMPARE(mainWindow().drawState().remainingCount, 90);
}

QTEST_MAIN(TestSpeedDialog)
#include "tst_speeddialog.moc"
