/*
 * Drives the real main window through clicks, keys, menu actions and window events, and compares
 * what it shows with its draw state. Each test function works on a fresh Board that wraps a
 * TForm1: it acts, logs the drawn numbers, then passes that log to a helper that checks captions,
 * list and cell colours together. Modal boxes block the call that opens them, so an answerer or a
 * timer has to be in place before the triggering action. Two event filters watch from outside: one
 * counts progress-bar repaints during a wait, the other holds keys back and replays them later.
 * The _data functions supply the rows that the function of the same name runs through.
 */
#include "utombala.h"

#include "addons/CalcEdit.h"
#include "addons/SolidProgress.h"
#include "application/Application.h"
#include "application/Components.h"
#include "Board.h"
#include "BoxAnswerer.h"
#include "ModalDialog.h"
#include "ucekishizi.h"
#include "widgets/Memo.h"
#include "widgets/Panel.h"
#include "widgets/PushButton.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Splits the list into its numbers, oldest first: "5\n17\n" gives {"5", "17"}. A text without the
// closing line break gives a marker entry that matches no list of numbers, so the caller's
// comparison fails and shows why.
QStringList memoLines(const TForm1 &form)
{
    QString text = form.Memo1->toPlainText();
    // An empty list is valid and has no line break at all, so it has to leave before the check for
    // one.
    if (text.isEmpty())
        return {};
    // Every line ends with a line break.
    if (!text.endsWith(u'\n'))
        return {u"<no final line break>"_s};
    // Without this the split would add an empty entry after the last number.
    text.chop(1);
    return text.split(u'\n');
}

// Everything the window shows agrees with the draw state.
void checkBoard(const TForm1 &form, const QList<int> &drawn)
{
    // A failed check returns from this helper only; the calling test function carries on with its
    // next statement.
    const DrawState &state = form.drawState();
    // Returns a description of what is wrong and is empty when all is right, so it also serves as
    // the failure message.
    const QString wrong = wrongCellColors(form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QStringList earlier;
    // Stops one short because the newest number is in the large panel and not yet in the list.
    // After drawing 7, 42 and 3 the list holds 7 and 42, the panel 3, and 87 remain. With nothing
    // drawn the loop doesn't run.
    for (qsizetype i = 0; i + 1 < drawn.size(); ++i)
        earlier << QString::number(drawn[i]);
    QCOMPARE(memoLines(form), earlier);
    QCOMPARE(form.pncekilen->caption(),
             drawn.isEmpty() ? QString() : QString::number(drawn.last()));
    QCOMPARE(form.Panel1->caption(), QString::number(state.remainingCount));
    // Ties the state to the log: the line above only shows that caption and state agree with each
    // other, and both could be off by the same amount.
    QCOMPARE(state.remainingCount, 90 - int(drawn.size()));
}

// Whether the list shows its newest number, the line before the empty one
// that the final line break leaves, whole inside its viewport.
bool newestListedInView(const TForm1 &form)
{
    const Memo *memo = form.Memo1;
    // The final line break opens an empty last block, so the newest number is one block earlier.
    const QTextBlock newest = memo->document()->lastBlock().previous();
    // An empty document has a single block with nothing before it. The answer is then false, so
    // callers ask only once at least two numbers are drawn.
    if (!newest.isValid())
        return false;
    // The rectangle is in viewport coordinates, which is why it can be compared with the
    // viewport's own rectangle. A line cut off at an edge is not contained and counts as not in
    // view.
    const QRect line = memo->cursorRect(QTextCursor(newest));
    return memo->viewport()->rect().contains(line);
}

// Whether the button's caption shows anywhere in pure blue.
bool captionIsBlue(QWidget *button)
{
    // Renders the button into a picture, so this tests what is painted and not what the palette
    // says.
    const QImage shot = button->grab().toImage();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // Smoothed glyph edges blend with the background, so the match is exact but a single
            // pixel is enough.
            if (shot.pixelColor(x, y) == QColor(0, 0, 255))
                return true;
        }
    }
    return false;
}

// Adds the current number to log, which the caller keeps across draws. It has to be called after
// each draw, since the state holds only the last two numbers. Zero means nothing has been drawn in
// this game. A refused draw leaves lastDrawn as it was, so the number is not logged twice.
QList<int> drawnSoFar(QList<int> &log, const TForm1 &form)
{
    if (form.drawState().lastDrawn != 0 &&
        (log.isEmpty() || log.last() != form.drawState().lastDrawn))
        log << form.drawState().lastDrawn;
    return log;
}

// Watches the bar's repaints during a wait.
class WaitWatcher : public QObject
{
public:
    // The form is kept by reference and must outlive the watcher.
    explicit WaitWatcher(TForm1 &form) : m_form(form)
    {
        form.progressbar1->installEventFilter(this);
    }
    // Runs once, inside the first counted repaint, while the draw is still waiting.
    std::function<void()> onFirstPaint;
    // Counts only repaints with the bar above zero, so the initial look and the return to zero
    // after a draw don't add to it.
    int paints = 0;
    bool hourglassThroughout = true;
    bool buttonDisabledThroughout = true;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // False lets the bar paint as usual; the filter only observes.
        if (event->type() != QEvent::Paint || m_form.progressbar1->position() == 0)
            return false;
        ++paints;
        // Null when no override cursor is set, so the next line tests the pointer before asking
        // for its shape.
        const QCursor *cursor = QGuiApplication::overrideCursor();
        // Once false it stays false: a single repaint without the hourglass is enough to fail the
        // test, whatever the later ones show. The button flag below works the same way.
        hourglassThroughout = hourglassThroughout && cursor && cursor->shape() == Qt::WaitCursor;
        buttonDisabledThroughout = buttonDisabledThroughout && !m_form.Button1->isEnabled();
        // The count is already raised here, so 1 means this is the first repaint. Later waits seen
        // by the same watcher don't run the callback again.
        if (paints == 1 && onFirstPaint)
            onFirstPaint();
        return false;
    }

private:
    TForm1 &m_form;
};

// Holds back every key that comes from the window system, as Qt's bridge to
// the accessibility bus does while a screen reader listens, and plays the
// held keys again to their windows, no longer spontaneous, once told that the
// screen reader has seen them and let them through.
class ScreenReaderKeyHold : public QObject
{
public:
    // A filter on the application object sees an event before its target does, so a held key
    // reaches neither the window nor any widget in it.
    ScreenReaderKeyHold() { qApp->installEventFilter(this); }
    // Keys that were never let through still belong to this object and are freed here.
    ~ScreenReaderKeyHold() override
    {
        qApp->removeEventFilter(this);
        for (const Held &held : std::as_const(m_held))
            delete held.event;
    }

    void letThrough()
    {
        // Takes the whole list and leaves the member empty, so each event has one owner from here
        // on: the event queue once posted, or the delete below. The destructor can't free it a
        // second time.
        for (const Held &held : std::exchange(m_held, {})) {
            // The target may have been destroyed while its key was held; the pointer is then null
            // and there is nobody to deliver to.
            if (held.target)
                QCoreApplication::postEvent(held.target, held.event);
            else
                delete held.event;
        }
        // Posting only queues the keys. Running the queue here means they have arrived, in their
        // original order, when the caller makes its checks.
        QCoreApplication::processEvents();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only keys marked as coming from the window system are held. A replayed key is a newly
        // made event without that mark, so it passes through here and is not caught again.
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
            !event->spontaneous())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The original event belongs to its sender and is gone after delivery, so a copy with the
        // same native codes, text and repeat count is kept.
        m_held.append({watched, new QKeyEvent(key->type(), key->key(), key->modifiers(),
                                              key->nativeScanCode(), key->nativeVirtualKey(),
                                              key->nativeModifiers(), key->text(),
                                              key->isAutoRepeat(), key->count())});
        // True ends the delivery: for the window the key has not happened yet.
        return true;
    }

private:
    struct Held {
        // Turns null by itself when the target is destroyed.
        QPointer<QObject> target;
        // Owned by the hold until it is posted or deleted.
        QKeyEvent *event;
    };
    QList<Held> m_held;
};

} // namespace

// Qt Test calls init and cleanup around each data row as well, so no row sees the draws, focus or
// speed that an earlier one left.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every function starts with a fresh board, shown and active.
    void init()
    {
        m_board = std::make_unique<Board>();
        // Three steps keep the wait a part of each draw while a game of 90 draws stays quick; the
        // form's own default is 500000. Tests that need a longer wait, or none, set their own.
        m_board->setDelay(3);
        QVERIFY(m_board->show());
    }
    void cleanup() { m_board.reset(); }

    void layout_data();
    void layout();
    void cells_data();
    void cells();
    void window();
    void startState();
    void draws_data();
    void draws();
    void waitShowsHourglass();
    void noWait();
    void refusedDraw();
    void lastNumberOfAGame_data();
    void lastNumberOfAGame();
    void keysDuringWaitComeAfter();
    void keys_data();
    void keys();
    void focusOnReactivation_data();
    void focusOnReactivation();
    void closeQuestion_data();
    void closeQuestion();
    void newGame_data();
    void newGame();
    void sessionEnd_data();
    void sessionEnd();
    void loneAltBesideAScreenReader_data();
    void loneAltBesideAScreenReader();
    void altPlayedAgainToAnotherWindowArrives();
    void windowsOverTheBoardBelongToIt_data();
    void windowsOverTheBoardBelongToIt();

private:
    // Null between cleanup and the next init. The lastNumberOfAGame test puts a board with a
    // chosen seed in its place.
    std::unique_ptr<Board> m_board;
};

void TestMainWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    // Zero or less skips the font checks, for a control that shows no text.
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<TColor>("textColor");

    QTest::newRow("Label1") << u"Label1"_s << QRect(16, 19, 90, 48) << u"SON ÇEKİLEN"_s << 21
                            << true << clWhite;
    QTest::newRow("Label2") << u"Label2"_s << QRect(299, 34, 72, 19) << u"Öncekiler"_s << 16 << true
                            << clWhite;
    QTest::newRow("Label3") << u"Label3"_s << QRect(494, 15, 72, 57) << u"Kalan Çekiliş Sayısı"_s
                            << 16 << true << clWhite;
    QTest::newRow("progressbar1") << u"progressbar1"_s << QRect(10, 86, 863, 15) << QString() << -1
                                  << false << clBlack;
    QTest::newRow("pncekilen") << u"pncekilen"_s << QRect(122, 9, 169, 69) << QString() << 80
                               << false << clWindowText;
    QTest::newRow("Button1") << u"Button1"_s << QRect(661, 15, 212, 56) << u"Sayı Çek"_s << 40
                             << false << clBlue;
    QTest::newRow("Memo1") << u"Memo1"_s << QRect(378, 10, 105, 67) << QString() << 24 << false
                           << clWindowText;
    QTest::newRow("Panel1") << u"Panel1"_s << QRect(570, 23, 64, 41) << u"90"_s << 16 << true
                            << clWindowText;
}

// Finds the control by its object name and then chooses the checks by its class, so one table
// serves all the kinds. Columns without a meaning for a kind, such as the bar's text and colour,
// are not read.
void TestMainWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);
    QFETCH(TColor, textColor);

    // Untouched since its creation, unlike the board with its short wait.
    TForm1 form;
    auto *widget = form.findChild<QWidget *>(name);
    QVERIFY(widget);
    // The table's positions count from the central widget, which lies below the menu bar.
    QCOMPARE(widget->parentWidget(), form.centralWidget());
    QCOMPARE(widget->geometry(), geometry);
    if (fontPixels > 0) {
        QCOMPARE(widget->font().pixelSize(), fontPixels);
        QCOMPARE(widget->font().bold(), bold);
        QCOMPARE(widget->font().family(), u"Arial"_s);
    }
    const QColor wantText = toQColor(textColor);

    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText), wantText);
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        QVERIFY(label->wordWrap());
        QVERIFY(!label->autoFillBackground());
        // Word-wrapped into as many lines as the height holds.
        const int lines = geometry.height() / QFontMetrics(label->font()).height();
        // The rectangle is far taller than the label so that the text can wrap freely and report
        // the height it really needs. With a line height of 24, for example, a label 48 high holds
        // 2 lines, and its text must need exactly 2: neither cut off nor leaving a line empty.
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, geometry.width(), 1000),
                                               Qt::TextWordWrap | Qt::AlignHCenter, text);
        QCOMPARE(needed.height() / QFontMetrics(label->font()).height(), lines);
    } else if (auto *panel = qobject_cast<Panel *>(widget)) {
        QCOMPARE(panel->caption(), text);
        QCOMPARE(panel->fontColor(), textColor);
        QCOMPARE(panel->color(), name == u"pncekilen" ? clYellow : clBtnFace);
    } else if (auto *button = qobject_cast<PushButton *>(widget)) {
        QCOMPARE(button->text(), text);
        QCOMPARE(button->palette().color(QPalette::ButtonText), wantText);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
    } else if (auto *memo = qobject_cast<Memo *>(widget)) {
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->toPlainText(), text);
        QCOMPARE(memo->palette().color(QPalette::Base), QColor(0, 255, 255));
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        // Tests the Tab bit alone: the list is skipped by Tab but may still take the focus by a
        // click, which the key tests rely on.
        QVERIFY(!(memo->focusPolicy() & Qt::TabFocus));
    } else if (auto *bar = qobject_cast<SolidProgress *>(widget)) {
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 500000);
        QCOMPARE(bar->position(), 0);
        const QImage picture = bar->grab().toImage();
        // A point in the middle of the 863 by 15 bar, which shows the colour of the unfilled part
        // while the position is 0.
        QCOMPARE(picture.pixelColor(400, 7), QColor(192, 192, 192));
    } else {
        // A control of another class would otherwise pass with nothing but its geometry and font
        // checked.
        QFAIL("unexpected kind of control");
    }
}

void TestMainWindow::cells_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QRect>("geometry");
    const int lefts[] = {10, 97, 184, 271, 358, 445, 532, 619, 706, 793};
    // The rows are alternately 56 and 57 pixels apart, so they are listed and not computed from
    // one step.
    const int tops[] = {108, 164, 221, 277, 334, 390, 447, 503, 560};
    for (int n = 1; n <= 90; ++n) {
        const QByteArray name = "pn" + QByteArray::number(n);
        // Numbers run from left to right, ten to a row, and are made zero-based first. For 37, 36
        // % 10 = 6 gives left 532 and 36 / 10 = 3 gives top 277. For 90 the indexes are 9 and 8,
        // the last of each array.
        QTest::newRow(name.constData())
            << n << QRect(lefts[(n - 1) % 10], tops[(n - 1) / 10], 80, 50);
    }
}

void TestMainWindow::cells()
{
    QFETCH(int, number);
    QFETCH(QRect, geometry);
    const TForm1 &form = m_board->form;
    // Found without regard to case, as the commands find it.
    const Panel *cell = form.findChild<Panel *>(u"pn%1"_s.arg(number));
    QVERIFY(cell);
    // The lookup by number, the lookup by name without regard to case and Qt's own search must all
    // end at the same panel; otherwise a draw could colour one cell while these checks read
    // another.
    QCOMPARE(form.cellOf(number), cell);
    QCOMPARE(findComponent(&form, u"PN%1"_s.arg(number)), cell);
    QCOMPARE(cell->geometry(), geometry);
    QCOMPARE(cell->caption(), QString::number(number));
    QCOMPARE(cell->font().pixelSize(), 53);
    QVERIFY(!cell->font().bold());
    const CellLook undrawn = expectedLook(CellState::Undrawn);
    QCOMPARE(toQColor(cell->color()), undrawn.background);
    QCOMPARE(toQColor(cell->fontColor()), undrawn.text);
    // A click on a cell must not take the focus from the button or the list.
    QCOMPARE(cell->focusPolicy(), Qt::NoFocus);
}

void TestMainWindow::window()
{
    Board &board = *m_board;
    TForm1 &form = board.form;
    QCOMPARE(form.windowTitle(), u" ZELVAN  TOMBALA"_s);
    // The design size covers the area below the menu bar, whose height depends on style and font.
    // That is why the next line adds it and doesn't expect a fixed total.
    QCOMPARE(form.centralWidget()->size(), QSize(880, 619));
    QCOMPARE(form.height(), 619 + form.menuBar()->height());
    // Never smaller than its design size, but free to be maximised.
    QCOMPARE(form.minimumSize(), form.size());
    // This is Qt's value for a widget without an upper limit.
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    const QList<QAction *> items = form.menuBar()->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0], form.OyunuYenidenBalat1);
    QCOMPARE(items[0]->text(), u"Oyunu Yeniden Başlat"_s);
    QCOMPARE(items[1], form.ZelvanTombalaHakknda1);
    QCOMPARE(items[1]->text(), u"Çekiş Hızı"_s);
    QCOMPARE(items[2], form.ZelvanTombalaHakknda2);
    QCOMPARE(items[2]->text(), u"Zelvan Tombala Hakkında"_s);
    for (QAction *item : items)
        QVERIFY(!item->menu());

    // The background is teal where no control lies.
    const QImage shot = form.centralWidget()->grab().toImage();
    // The first column starts at x = 10, so x = 5 is left of all cells. The second point is right
    // of the last column, which ends at 873, and below the last row, which ends at 610.
    QCOMPARE(shot.pixelColor(5, 300), QColor(0, 128, 128));
    QCOMPARE(shot.pixelColor(876, 615), QColor(0, 128, 128));
}

void TestMainWindow::startState()
{
    Board &board = *m_board;
    TForm1 &form = board.form;
    checkBoard(form, {});
    const QString wrongPixels = wrongCellPixels(form);
    QVERIFY2(wrongPixels.isEmpty(), qPrintable(wrongPixels));
    // With the focus here from the start, Enter or Space draws without a click first.
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    QVERIFY(form.Button1->isEnabled());
    QVERIFY(captionIsBlue(form.Button1));
    // The bar's range follows the speed, so a full bar means that the whole wait has passed.
    QCOMPARE(form.drawState().delaySteps, form.progressbar1->maximum());
    QCOMPARE(Form1, &form);

    // The fixture's form was given a short wait, so the defaults can be read only from a form that
    // nobody has changed.
    TForm1 fresh;
    QCOMPARE(fresh.drawState().delaySteps, 500000);
    QCOMPARE(fresh.progressbar1->maximum(), 500000);
}

void TestMainWindow::draws_data()
{
    QTest::addColumn<int>("draws");
    QTest::newRow("first: yellow, nothing listed") << 1;
    QTest::newRow("second: the first turns aqua and is listed") << 2;
    QTest::newRow("third: the first turns white") << 3;
    QTest::newRow("89th") << 89;
    QTest::newRow("90th: none left, button enabled") << 90;
}

void TestMainWindow::draws()
{
    QFETCH(int, draws);
    Board &board = *m_board;
    TForm1 &form = board.form;
    QList<int> drawn;
    for (int i = 0; i < draws; ++i) {
        board.click();
        // Has to run after every click, because the state forgets all but the last two numbers.
        drawnSoFar(drawn, form);
        QCOMPARE(board.drawsDone(), i + 1);
        // The log grows only when the number changes. If a draw gave the same number twice in a
        // row, the log would fall behind the count here.
        QCOMPARE(drawn.size(), i + 1);
    }
    checkBoard(form, drawn);
    const QString wrongPixels = wrongCellPixels(form);
    QVERIFY2(wrongPixels.isEmpty(), qPrintable(wrongPixels));
    // However long the list, it has scrolled to show the newest number.
    if (draws > 1)
        QVERIFY(newestListedInView(form));
    // True after the 90th draw too: running out of numbers doesn't disable the button, only a
    // refused attempt does.
    QVERIFY(form.Button1->isEnabled());
    QCOMPARE(form.progressbar1->position(), 0);
    // The override cursor is application-wide, so one left behind would show the hourglass over
    // other windows as well.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(form.Panel1->caption(), QString::number(90 - draws));
}

void TestMainWindow::waitShowsHourglass()
{
    Board &board = *m_board;
    // Long enough for many repaints; the fixture's three steps could give only a few.
    board.setDelay(2000);
    WaitWatcher watcher(board.form);
    board.click();
    // Well below the 2000 steps, so the bar doesn't repaint at each step. The test with 1000 steps
    // expects the same number for each wait, so at these lengths the count doesn't follow the
    // number of steps.
    QCOMPARE(watcher.paints, 861);
    QVERIFY(watcher.hourglassThroughout);
    QVERIFY(watcher.buttonDisabledThroughout);
    // The click returns only when the draw and its wait are over, so the end state can be checked
    // directly.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(board.drawsDone(), 1);
}

void TestMainWindow::noWait()
{
    Board &board = *m_board;
    board.setDelay(0);
    WaitWatcher watcher(board.form);
    board.click();
    // With no steps the bar never leaves zero in a repaint, so the watcher has nothing to count.
    QCOMPARE(watcher.paints, 0);
    QCOMPARE(board.drawsDone(), 1);
    QCOMPARE(board.form.progressbar1->position(), 0);
}

void TestMainWindow::refusedDraw()
{
    Board &board = *m_board;
    TForm1 &form = board.form;
    QList<int> drawn;
    for (int i = 0; i < 90; ++i) {
        board.click();
        drawnSoFar(drawn, form);
    }

    // Must exist before the key is sent: the box is modal, and the call below returns only when
    // someone has answered it.
    BoxAnswerer answerer(QMessageBox::Ok);
    board.key(Qt::Key_Return);
    QCOMPARE(answerer.boxes().size(), 1);
    const BoxAnswerer::Box box = answerer.boxes().first();
    QCOMPARE(box.text, u"Tombaladaki Tüm Sayılar Tamamlandı."_s);
    // The box has the name of the running program as its title, here this test's, unlike the
    // questions, which have a title of their own.
    QCOMPARE(box.title, u"tst_mainwindow"_s);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // A refusal changes no number, colour or count: the last number stays in the panel and is not
    // added to the list.
    checkBoard(form, drawn);
    QVERIFY(!form.Button1->isEnabled());
    // Disabled, the caption is greyed like any disabled button's, not blue.
    QVERIFY(!captionIsBlue(form.Button1));
    // A successful draw sets the bar back to zero, but a refused one leaves it full.
    QCOMPARE(form.progressbar1->position(), form.progressbar1->maximum());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // The disabled button ignores clicks; Enter on the window still tries, each time.
    board.click();
    QCOMPARE(answerer.boxes().size(), 1);
    board.key(Qt::Key_Return);
    QCOMPARE(answerer.boxes().size(), 2);
    QCOMPARE(answerer.boxes().last().text, box.text);
    checkBoard(form, drawn);
}

void TestMainWindow::lastNumberOfAGame_data()
{
    QTest::addColumn<int>("last");
    QTest::newRow("90, the highest") << 90;
    QTest::newRow("1, the lowest") << 1;
}

// The number left till last is drawn like any other, and only then are the
// draws refused.
void TestMainWindow::lastNumberOfAGame()
{
    QFETCH(int, last);
    // The first seed whose game leaves last till last.
    std::uint64_t seed = 1;
    for (;; ++seed) {
        // The generator hands out the seed, so each seed gives one repeatable game. After 89 draws
        // exactly one number is left, and a zero in the table marks it as undrawn. The loop takes
        // the next seed until that number is the wanted one.
        DrawState game([seed] { return seed; });
        for (int i = 0; i < 89; ++i)
            game.drawNumber();
        if (game.drawnTable[last] == 0)
            break;
    }
    // Replaces the board made by init, so its speed and visibility have to be set again below.
    m_board = std::make_unique<Board>(seed);
    Board &board = *m_board;
    TForm1 &form = board.form;
    board.setDelay(0);
    QVERIFY(board.show());
    board.draw(89);
    // Confirms that the board played the same game as the bare DrawState above. Without this the
    // test could pass while a different number came last.
    QCOMPARE(form.drawState().drawnTable[last], 0);

    // In place before the 90th draw, so the check after it shows that no box appeared, and then
    // ready for the refusal that follows.
    BoxAnswerer ok(QMessageBox::Ok);
    board.click();
    QCOMPARE(ok.boxes().size(), 0);
    QCOMPARE(form.drawState().lastDrawn, last);
    QCOMPARE(form.pncekilen->caption(), QString::number(last));
    QCOMPARE(form.Panel1->caption(), u"0"_s);
    QCOMPARE(wrongCellColors(form), QString());

    // The button is still enabled after the last number, so this click reaches the draw and is
    // refused.
    board.click();
    QTRY_COMPARE(ok.boxes().size(), 1);
    QCOMPARE(ok.boxes().constFirst().text, u"Tombaladaki Tüm Sayılar Tamamlandı."_s);
}

void TestMainWindow::keysDuringWaitComeAfter()
{
    Board &board = *m_board;
    board.setDelay(1000);
    TForm1 &form = board.form;
    WaitWatcher watcher(form);
    // An Enter arrives while the first draw is waiting; like the window
    // system's events it is queued.
    watcher.onFirstPaint = [&form] {
        // Posted and not sent: a direct send would handle the key at once, inside the repaint. The
        // queue owns the event from here on.
        QCoreApplication::postEvent(
            form.windowHandle(),
            new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s));
    };
    board.click();
    // Its draw had to wait until this one was done...
    QCOMPARE(board.drawsDone(), 1);
    // ... and then follows with its own full wait.
    QTRY_COMPARE(board.drawsDone(), 2);
    // Two complete waits. A second draw that had started inside the first or cut its wait short
    // would give another total. The callback runs at the first repaint only, so no third draw
    // follows.
    QCOMPARE(watcher.paints, 2 * 861);
}

void TestMainWindow::keys_data()
{
    QTest::addColumn<QString>("focusBefore"); // "Button1", "Memo1" or "" for the window
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("draws");
    // Empty after a draw, because drawing leaves no widget with the focus.
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("typed"); // the key's text, when not the usual one
    const Qt::KeyboardModifiers none;

    QTest::newRow("Enter on the focused button draws")
        << u"Button1"_s << Qt::Key_Return << none << 1 << QString() << QString();
    QTest::newRow("Space on the focused button draws")
        << u"Button1"_s << Qt::Key_Space << none << 1 << QString() << QString();
    QTest::newRow("Enter on the window draws")
        << QString() << Qt::Key_Return << none << 1 << QString() << QString();
    QTest::newRow("keypad Enter on the window draws")
        << QString() << Qt::Key_Enter << none << 1 << QString() << QString();
    QTest::newRow("another key on the window does nothing")
        << QString() << Qt::Key_A << none << 0 << QString() << QString();
    QTest::newRow("Tab from the window goes to the button")
        << QString() << Qt::Key_Tab << none << 0 << u"Button1"_s << QString();
    QTest::newRow("Enter in the list draws nothing")
        << u"Memo1"_s << Qt::Key_Return << none << 0 << u"Memo1"_s << QString();
    QTest::newRow("Tab from the list goes to the button")
        << u"Memo1"_s << Qt::Key_Tab << none << 0 << u"Button1"_s << QString();

    // Keys the focused control passes on are not typed at the window.
    QTest::newRow("Shift+Enter on the focused button draws nothing")
        << u"Button1"_s << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0
        << u"Button1"_s << QString();
    QTest::newRow("Ctrl+Enter on the focused button draws nothing")
        << u"Button1"_s << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier) << 0
        << u"Button1"_s << QString();
    // Ctrl+M carries the carriage return character as its text, the same as Enter. The row shows
    // that the text alone doesn't start a draw while the list has the focus.
    QTest::newRow("Ctrl+M in the list draws nothing")
        << u"Memo1"_s << Qt::Key_M << Qt::KeyboardModifiers(Qt::ControlModifier) << 0 << u"Memo1"_s
        << u"\r"_s;
    QTest::newRow("Shift+Enter in the list draws nothing")
        << u"Memo1"_s << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0
        << u"Memo1"_s << QString();
    // A real keypad sends its modifier along with the key, so Enter has to be accepted with that
    // one set, although Shift and Ctrl block it.
    QTest::newRow("keypad Enter on the focused button draws")
        << u"Button1"_s << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1
        << QString() << QString();
}

void TestMainWindow::keys()
{
    QFETCH(QString, focusBefore);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, draws);
    QFETCH(QString, focusAfter);
    QFETCH(QString, typed);

    Board &board = *m_board;
    TForm1 &form = board.form;
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    // Draws made only to reach the starting focus, so that the count at the end can be compared
    // with this plus the row's own draws.
    int before = 0;
    if (focusBefore.isEmpty()) {
        // A draw leaves the window itself with the focus.
        board.click();
        before = 1;
        QCOMPARE(QApplication::focusWidget(), nullptr);
    } else if (focusBefore == u"Memo1") {
        QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.Memo1);
    }
    const QString memoText = form.Memo1->toPlainText();

    if (typed.isEmpty()) {
        board.key(key, modifiers);
    } else {
        // Press and release are sent to the window with the row's own text in place of the key's
        // usual one.
        QTest::sendKeyEvent(QTest::Press, form.windowHandle(), key, typed, modifiers);
        QTest::sendKeyEvent(QTest::Release, form.windowHandle(), key, typed, modifiers);
    }

    QCOMPARE(board.drawsDone(), before + draws);
    QWidget *focus = QApplication::focusWidget();
    // No focus at all is written as an empty name, as in the table.
    QCOMPARE(focus ? focus->objectName() : QString(), focusAfter);
    // A key that doesn't draw must not edit the list either, even when pressed in it.
    if (draws == 0)
        QCOMPARE(form.Memo1->toPlainText(), memoText);
}

void TestMainWindow::focusOnReactivation_data()
{
    // "Button1", "Memo1", "" for none after a draw, "TForm1" for the window
    // itself, as the menu bar leaves it after a draw
    QTest::addColumn<QString>("focusBefore");
    QTest::addColumn<bool>("minimized"); // restored from minimised, else another window was active
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<int>("drawsByEnter"); // what Enter then draws
    // Runs the same four starting points for each way back to the window, eight rows in all, with
    // the way in the row's name.
    for (const bool minimized : {false, true}) {
        const char *how = minimized ? "restored" : "reactivated";
        QTest::addRow("%s, none: the button", how) << QString() << minimized << u"Button1"_s << 1;
        QTest::addRow("%s, the window itself: the button", how)
            << u"TForm1"_s << minimized << u"Button1"_s << 1;
        QTest::addRow("%s, the button keeps it", how)
            << u"Button1"_s << minimized << u"Button1"_s << 1;
        QTest::addRow("%s, the list keeps it, and Enter there draws nothing", how)
            << u"Memo1"_s << minimized << u"Memo1"_s << 0;
    }
}

void TestMainWindow::focusOnReactivation()
{
    QFETCH(QString, focusBefore);
    QFETCH(bool, minimized);
    QFETCH(QString, focusAfter);
    QFETCH(int, drawsByEnter);

    Board &board = *m_board;
    TForm1 &form = board.form;
    // Gives the window a known name, so that focus on the window itself can be told from no focus,
    // which the comparison below writes as an empty string.
    form.setObjectName(u"TForm1"_s);
    if (focusBefore.isEmpty() || focusBefore == u"TForm1") {
        // A draw leaves no control with the focus; the menu bar, entered and
        // left, gives it to the window itself.
        board.click();
        QCOMPARE(QApplication::focusWidget(), nullptr);
        if (!focusBefore.isEmpty()) {
            // The first F10 enters the menu bar and the second leaves it. No control had the focus
            // before, so it goes to the window itself and not back to the button.
            board.key(Qt::Key_F10);
            QVERIFY(form.MainMenu1->hasFocus());
            board.key(Qt::Key_F10);
            QCOMPARE(QApplication::focusWidget(), &form);
        }
    } else if (focusBefore == u"Memo1") {
        QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.Memo1);
    }
    // Taken after the preparation, which may already have drawn once.
    const int before = board.drawsDone();
    if (minimized) {
        form.showMinimized();
        // Minimising and restoring go through the window system and take effect later, so each is
        // waited for before the next step.
        QTRY_VERIFY(form.isMinimized());
        form.showNormal();
        QTRY_VERIFY(!form.isMinimized());
    } else {
        // Lives only in this block: it takes the activation from the board and is gone before the
        // board is activated again.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    QWidget *focus = QApplication::focusWidget();
    QCOMPARE(focus ? focus->objectName() : QString(), focusAfter);
    // Shows that the focus works and is not just reported: Enter draws from the button but does
    // nothing in the list.
    board.key(Qt::Key_Return);
    QCOMPARE(board.drawsDone(), before + drawsByEnter);
}

void TestMainWindow::closeQuestion_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<Qt::Key>("key"); // pressed on the question instead, if not 0
    QTest::addColumn<bool>("closes");
    QTest::newRow("Yes closes") << QMessageBox::Yes << Qt::Key(0) << true;
    QTest::newRow("No keeps the window and the game") << QMessageBox::No << Qt::Key(0) << false;
    QTest::newRow("Escape is No") << QMessageBox::NoButton << Qt::Key_Escape << false;
    QTest::newRow("Enter takes No, the default")
        << QMessageBox::NoButton << Qt::Key_Return << false;
}

void TestMainWindow::closeQuestion()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(Qt::Key, key);
    QFETCH(bool, closes);

    Board &board = *m_board;
    TForm1 &form = board.form;
    board.draw(4);
    // A copy, so it keeps the values from before the question even if the form's own state
    // changes.
    const DrawState before = form.drawState();

    // Key(0) is no key and selects the answer by button. For the key rows the answer column is
    // NoButton and isn't used.
    BoxAnswerer answerer = key ? BoxAnswerer(key) : BoxAnswerer(answer);
    // Waits in the question until it is answered, then tells whether the window accepted the
    // close.
    QCOMPARE(form.close(), closes);
    QCOMPARE(answerer.boxes().size(), 1);
    const BoxAnswerer::Box box = answerer.boxes().first();
    QCOMPARE(box.title, u"Uyarı"_s);
    QCOMPARE(box.text, u"Programı Kapatırsanız Oyun Sıfırlanacak, Onaylıyormusunuz"_s);
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.defaultButton, QMessageBox::No);
    // Makes sure that the key itself ended the question and not some other way of closing it.
    if (key)
        QVERIFY(box.closedByKey);

    QCOMPARE(form.isVisible(), !closes);
    // Holds for Yes too: closing hides the window but doesn't reset the draw state.
    QCOMPARE(form.drawState().drawnTable, before.drawnTable);
    QCOMPARE(form.drawState().remainingCount, before.remainingCount);
}

void TestMainWindow::newGame_data()
{
    QTest::addColumn<int>("draws");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("No changes nothing") << 5 << QMessageBox::No;
    QTest::newRow("Yes before any draw") << 0 << QMessageBox::Yes;
    QTest::newRow("Yes in the middle of a game") << 17 << QMessageBox::Yes;
    // 91 is one more than a game has, so the last attempt is refused and leaves the button
    // disabled.
    QTest::newRow("Yes after a refused draw") << 91 << QMessageBox::Yes;
    QTest::newRow("No after a refused draw") << 91 << QMessageBox::No;
}

void TestMainWindow::newGame()
{
    QFETCH(int, draws);
    QFETCH(QMessageBox::StandardButton, answer);

    Board &board = *m_board;
    // Differs from the fixture's 3, so the check that the speed survives a new game can't pass by
    // falling back to that value.
    board.setDelay(7);
    TForm1 &form = board.form;
    QList<int> drawn;
    {
        // Only the refused 91st attempt needs this. The block ends its life before the answerer
        // for the question is made, so the two don't compete for the same box.
        BoxAnswerer refusal(QMessageBox::Ok);
        for (int i = 0; i < draws; ++i) {
            board.key(Qt::Key_Return);
            drawnSoFar(drawn, form);
        }
    }
    // False only after a refused draw.
    const bool wasEnabled = form.Button1->isEnabled();
    // Zero after ordinary draws, or the full 7 after a refusal; neither answer may move it.
    const int barPosition = form.progressbar1->position();

    BoxAnswerer answerer(answer);
    form.OyunuYenidenBalat1->trigger();
    QCOMPARE(answerer.boxes().size(), 1);
    const BoxAnswerer::Box box = answerer.boxes().first();
    QCOMPARE(box.title, u"Uyarı"_s);
    QCOMPARE(box.text, u"Yeni Oyuna Geçilecek, Onaylıyormusunuz"_s);
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.defaultButton, QMessageBox::No);

    // The window became active again as the question closed: the button takes
    // the focus only if it could take it then. (Offscreen windows are not
    // reactivated; the window's focus child is what reactivation restores.)
    QCOMPARE(form.focusWidget(), wasEnabled ? static_cast<QWidget *>(form.Button1) : &form);

    // The speed and the bar stay as they were either way.
    QCOMPARE(form.drawState().delaySteps, 7);
    QCOMPARE(form.progressbar1->maximum(), 7);
    QCOMPARE(form.progressbar1->position(), barPosition);

    if (answer == QMessageBox::No) {
        checkBoard(form, drawn);
        QCOMPARE(form.Button1->isEnabled(), wasEnabled);
        return;
    }
    // An empty log stands for an untouched board: no drawn colours, empty panel and list, 90
    // remaining.
    checkBoard(form, {});
    QVERIFY(form.Button1->isEnabled());
    QVERIFY(form.drawState().hasUndrawn());
    QCOMPARE(form.drawState().lastDrawn, 0);
    // A previous number left over from the old game would be listed or coloured in the new one, so
    // it has to be zero as well.
    QCOMPARE(form.drawState().previousDrawn, 0);

    // The new game plays from the start.
    QList<int> again;
    board.click();
    drawnSoFar(again, form);
    checkBoard(form, again);
    // The first number has no predecessor, so the list must still be empty; the second draw below
    // then lists it.
    QCOMPARE(form.Memo1->toPlainText(), QString());
    board.key(Qt::Key_Return);
    drawnSoFar(again, form);
    checkBoard(form, again);
}

void TestMainWindow::sessionEnd_data()
{
    QTest::addColumn<bool>("interaction");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("mayEnd");
    QTest::addColumn<bool>("quitFollows"); // or the user closes the window later
    QTest::addColumn<int>("questions");    // in all, the request's and the close's
    QTest::addColumn<bool>("closes");

    // The answer is never asked for here, which the expected count of 0 questions shows.
    QTest::newRow("no interaction allowed: no question, its quit closes")
        << false << QMessageBox::No << true << true << 0 << true;
    QTest::newRow("Yes: its quit closes without a second question")
        << true << QMessageBox::Yes << true << true << 1 << true;
    QTest::newRow("No refuses it; the next close asks again")
        << true << QMessageBox::No << false << false << 2 << false;
    // Two questions: the Yes to the request holds only for the quit that it belongs to. A close
    // outside that quit asks again and gets No.
    QTest::newRow("agreed, then cancelled: the next close asks")
        << true << QMessageBox::Yes << true << false << 2 << false;
    QTest::newRow("a checkpoint: nothing asked, the next close asks")
        << false << QMessageBox::No << true << false << 1 << false;
    // Runs with the same values as the cancelled row: the form can't tell the two apart, and in
    // both cases no quit follows.
    QTest::newRow("a checkpoint answered Yes: the next close asks")
        << true << QMessageBox::Yes << true << false << 2 << false;
}

void TestMainWindow::sessionEnd()
{
    QFETCH(bool, interaction);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, mayEnd);
    QFETCH(bool, quitFollows);
    QFETCH(int, questions);
    QFETCH(bool, closes);

    Board &board = *m_board;
    board.draw(3);
    const DrawState before = board.form.drawState();
    // Serves both the request and the later close, so its list of boxes gives the total for the
    // row.
    BoxAnswerer answerer(answer);
    QCOMPARE(board.form.sessionMayEnd(interaction), mayEnd);
    // Agreeing to the end of the session doesn't close the window by itself; only the quit that
    // follows does.
    QVERIFY(board.form.isVisible());

    // Whatever the user answers at a later close, it is No: the game stays.
    answerer.setAnswer(QMessageBox::No);
    if (quitFollows) {
        // The session manager then quits the application, which closes its
        // windows. (A real quit would also end every later event loop here.)
        const Application::QuitScope quitting;
        // The scope above must still be alive during this call. It is what separates this close,
        // which may go without a question, from the one below.
        board.form.close();
    } else {
        board.form.close();
    }
    QCOMPARE(answerer.boxes().size(), questions);
    for (const BoxAnswerer::Box &box : answerer.boxes())
        QCOMPARE(box.text, u"Programı Kapatırsanız Oyun Sıfırlanacak, Onaylıyormusunuz"_s);
    // Visibility shows the result of the close in both branches.
    QCOMPARE(board.form.isVisible(), !closes);
    QCOMPARE(board.form.drawState().drawnTable, before.drawnTable);
}

// Under a screen reader each key reaches the window once the screen reader
// has let it through, which may be before Alt comes up or only after. Either
// way a lone Alt enters the menu bar's keyboard mode, and the next one leaves
// it, back to the button.
void TestMainWindow::loneAltBesideAScreenReader_data()
{
    QTest::addColumn<bool>("letThroughWhileDown");
    QTest::newRow("quick taps, let through after Alt came up") << false;
    QTest::newRow("slow taps, let through while Alt is down") << true;
}

void TestMainWindow::loneAltBesideAScreenReader()
{
    QFETCH(bool, letThroughWhileDown);
    TForm1 &form = m_board->form;
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    ScreenReaderKeyHold hold;
    // The first tap must enter the menu bar and the second leave it, so the loop value is also the
    // state expected after each tap.
    for (const bool inMenu : {true, false}) {
        // As the window system tells it: Alt goes down with no modifier held
        // yet and comes up with itself held.
        QTest::simulateEvent(form.windowHandle(), true, Qt::Key_Alt, Qt::NoModifier, QString(),
                             false);
        // In the slow case the press arrives on its own and the later call delivers only the
        // release. In the quick case that later call delivers both, press first.
        if (letThroughWhileDown)
            hold.letThrough();
        QTest::simulateEvent(form.windowHandle(), false, Qt::Key_Alt, Qt::AltModifier, QString(),
                             false);
        hold.letThrough();
        QCOMPARE(form.MainMenu1->hasFocus(), inMenu);
        // Keyboard mode also means that an item is highlighted, and leaving it must clear the
        // highlight.
        QCOMPARE(form.MainMenu1->activeAction() != nullptr, inMenu);
    }
    QCOMPARE(QApplication::focusWidget(), form.Button1);
}

// The menu bar drops Alt played again on its own window only: another window
// of the program, with no menu bar, sees the key as the screen reader lets it
// through.
void TestMainWindow::altPlayedAgainToAnotherWindowArrives()
{
    class AltLog : public QWidget
    {
    public:
        int pressed = 0;
        int released = 0;

    protected:
        // Adds 1 for Alt and 0 for other keys.
        void keyPressEvent(QKeyEvent *event) override { pressed += event->key() == Qt::Key_Alt; }
        void keyReleaseEvent(QKeyEvent *event) override { released += event->key() == Qt::Key_Alt; }
    };
    AltLog other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Key events go to the focus widget, so the counters see them only if this widget has the
    // focus.
    other.setFocus();
    ScreenReaderKeyHold hold;
    QTest::simulateEvent(other.windowHandle(), true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
    QTest::simulateEvent(other.windowHandle(), false, Qt::Key_Alt, Qt::AltModifier, QString(),
                         false);
    hold.letThrough();
    // Exactly one: the held original never arrives, and the replayed copy arrives once.
    QCOMPARE(other.pressed, 1);
    QCOMPARE(other.released, 1);
    QVERIFY(!m_board->form.MainMenu1->hasFocus());
}

namespace {

// How a window comes up over the board.
enum class Opening {
    SpeedDialog,
    About,
    NewGameQuestion,
    CloseQuestion,
    Refusal,
    // The only case with two windows at a time: the box belongs to the dialog, and the dialog to
    // the board.
    ErrorOverSpeedDialog,
};

// Where window sits in the chain of windows that own it, counted from the
// board: 1 for a window that the board owns itself, 0 for none; as Qt's
// widgets know it and as the window system is told it (the transient parent).
struct Ownership {
    // Stays 0 when the chain of owners ends without reaching the board. The same goes for the
    // field below.
    int widgets = 0;
    int windowSystem = 0;
};

// Follows two separate chains from the window up to the board, widget parents first and native
// windows second. For an error box over the draw-speed dialog both go box, dialog, board and give
// 2.
Ownership ownershipOf(const QWidget *window, const TForm1 &form)
{
    Ownership found;
    int depth = 1;
    for (const QWidget *owner = window->parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner->isWindow() && owner == &form) {
            found.widgets = depth;
            break;
        }
        // Adds 1 only for an owner that is a window, so ordinary child widgets on the way don't
        // lengthen the chain.
        depth += owner->isWindow();
    }
    depth = 1;
    // A widget without a native window has no handle; the loop then doesn't run and the field
    // stays 0. Each step here is a window, so each one counts.
    const QWindow *handle = window->windowHandle();
    for (const QWindow *owner = handle ? handle->transientParent() : nullptr; owner;
         owner = owner->transientParent(), ++depth) {
        if (owner == form.windowHandle()) {
            found.windowSystem = depth;
            break;
        }
    }
    return found;
}

} // namespace

void TestMainWindow::windowsOverTheBoardBelongToIt_data()
{
    QTest::addColumn<int>("opening");
    QTest::addColumn<int>("depth");
    QTest::newRow("draw-speed dialog") << int(Opening::SpeedDialog) << 1;
    QTest::newRow("About dialog") << int(Opening::About) << 1;
    QTest::newRow("new-game question") << int(Opening::NewGameQuestion) << 1;
    QTest::newRow("close question") << int(Opening::CloseQuestion) << 1;
    QTest::newRow("refused draw's error box") << int(Opening::Refusal) << 1;
    // Over the dialog that it is about, which belongs to the board in turn.
    QTest::newRow("error box over the draw-speed dialog")
        << int(Opening::ErrorOverSpeedDialog) << 2;
}

// Every dialog and box belongs to the board (or to a window of the board's):
// it has no taskbar entry of its own and cannot fall behind the board.
void TestMainWindow::windowsOverTheBoardBelongToIt()
{
    QFETCH(int, opening);
    QFETCH(int, depth);

    TForm1 &form = m_board->form;
    if (Opening(opening) == Opening::Refusal)
        m_board->draw(90);

    // Makes the inspection happen once, though the timer keeps firing, and later tells whether any
    // window came up at all.
    bool seen = false;
    Ownership ownership;
    // Called by the timer from inside the modal window's own event loop, while the statement that
    // opened the window is still waiting. Closing the window here is what lets that statement
    // return.
    const auto inspectAndClose = [&] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window || seen)
            return;
        seen = true;
        // Has to be read before the window is closed, as it may be gone afterwards.
        ownership = ownershipOf(window, form);
        // Prefers No where the box offers it, so neither a new game nor a close really happens.
        // button() gives null for a missing button, which the list doesn't contain, so a box with
        // only OK gets Ok.
        if (auto *box = qobject_cast<QMessageBox *>(window))
            box->button(box->buttons().contains(box->button(QMessageBox::No)) ? QMessageBox::No
                                                                              : QMessageBox::Ok)
                ->click();
        else
            window->close();
    };
    // With an interval of 0 it fires on each pass of whichever event loop is running, including
    // that of a modal window.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, inspectAndClose);
    // For the error box the poll has to wait: started now, it would find the draw-speed dialog
    // first, record depth 1 and close it.
    if (Opening(opening) != Opening::ErrorOverSpeedDialog)
        poll.start(0);

    switch (Opening(opening)) {
    case Opening::SpeedDialog:
    case Opening::ErrorOverSpeedDialog:
        if (Opening(opening) == Opening::ErrorOverSpeedDialog) {
            // Queued before the dialog opens, because the trigger below blocks; the lambda then
            // runs inside the dialog's event loop.
            QTimer::singleShot(0, this, [&] {
                // A text that is no number, and a click that takes the focus
                // from it: the error box, which the poll answers.
                Tfmcekishizi *dialog = fmcekishizi;
                // If the dialog doesn't become active it is just closed. Nothing has been seen
                // then, and the check at the end fails instead of the test hanging.
                if (waitUntilActive(dialog)) {
                    // The leading 1 makes 1E5 a number in exponent form. Home and Delete remove
                    // the field's first character; with 1E5 alone in the field, E5 is left.
                    QTest::keyClicks(dialog->edcekhiz, u"1E5"_s);
                    QTest::keyClick(dialog->edcekhiz, Qt::Key_Home);
                    QTest::keyClick(dialog->edcekhiz, Qt::Key_Delete);
                    qDebug() << dialog->edcekhiz->text() << QApplication::focusWidget();
                    // Must run before the click, which opens the error box and doesn't return
                    // while it is up.
                    poll.start(0);
                    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
                    (void)QTest::qWaitFor([&] { return seen; });
                    poll.stop();
                }
                // Runs in both cases, since the action that opened the dialog returns only when it
                // is closed.
                dialog->close();
            });
        }
        form.ZelvanTombalaHakknda1->trigger();
        break;
    case Opening::About:
        form.ZelvanTombalaHakknda2->trigger();
        break;
    case Opening::NewGameQuestion:
        form.OyunuYenidenBalat1->trigger();
        break;
    case Opening::CloseQuestion:
        // The poll answers No, so the close is refused and the board is still there for the
        // checks.
        QVERIFY(!form.close());
        break;
    case Opening::Refusal:
        // All 90 numbers were drawn above, so this attempt is refused and opens the error box.
        m_board->key(Qt::Key_Return);
        break;
    }

    // Checked first, because without a window both depths would be 0 and look like missing
    // ownership.
    QVERIFY2(seen, "no modal window came up");
    QCOMPARE(ownership.widgets, depth);
    QCOMPARE(ownership.windowSystem, depth);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
