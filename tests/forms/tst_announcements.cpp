#include "Board.h"
#include "BoxAnswerer.h"
#include "os/Announcer.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Keeps what would have been said, in place of the desktop's announcer.
class RecordingAnnouncer final : public Announcer
{
public:
    void say(const QString &text, const QString &state) override
    {
        said << text;
        states << state;
    }

    QStringList said;
    QStringList states;
};

// The number each draw gave, in order.
QList<int> draw(Board &board, int times)
{
    QList<int> drawn;
    for (int i = 0; i < times; ++i) {
        board.click();
        drawn << board.form.drawState().lastDrawn;
    }
    return drawn;
}

} // namespace

// What a screen-reader user is told about the things that happen away from
// the focus: the draws and the new game.
class TestAnnouncements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every function starts with a fresh board with no wait, shown and
    // active, that speaks to m_announcer.
    void init()
    {
        m_announcer = std::make_unique<RecordingAnnouncer>();
        m_board = std::make_unique<Board>();
        m_board->form.setAnnouncer(m_announcer.get());
        m_board->setDelay(0);
        QVERIFY(m_board->show());
    }
    void cleanup()
    {
        m_board.reset();
        m_announcer.reset();
    }
    void eachDrawSaysNumberAndDrawsLeft_data();
    void eachDrawSaysNumberAndDrawsLeft();
    void refusedDrawLeavesTheSayingToTheBox();
    void newGame_data();
    void newGame();
    void nothingIsSaidAtStart();

private:
    std::unique_ptr<RecordingAnnouncer> m_announcer;
    std::unique_ptr<Board> m_board;
};

void TestAnnouncements::eachDrawSaysNumberAndDrawsLeft_data()
{
    QTest::addColumn<int>("draws");
    QTest::newRow("first draw") << 1;
    QTest::newRow("second draw, the first one now previous") << 2;
    QTest::newRow("a whole game, down to none left") << 90;
}

void TestAnnouncements::eachDrawSaysNumberAndDrawsLeft()
{
    QFETCH(int, draws);
    RecordingAnnouncer &announcer = *m_announcer;
    Board &board = *m_board;
    const QList<int> drawn = draw(board, draws);

    QStringList expected;
    QStringList states;
    for (int i = 0; i < draws; ++i) {
        expected << u"%1. Kalan %2"_s.arg(drawn.at(i)).arg(89 - i);
        states << u"Son çekilen %1. Kalan %2"_s.arg(drawn.at(i)).arg(89 - i);
    }
    QCOMPARE(announcer.said, expected);
    QCOMPARE(announcer.states, states);
}

void TestAnnouncements::refusedDrawLeavesTheSayingToTheBox()
{
    RecordingAnnouncer &announcer = *m_announcer;
    Board &board = *m_board;
    draw(board, 90);
    announcer.said.clear();

    // The screen reader reads the refusal box itself: telling it again would
    // say it twice, and repeating the last draw would be wrong.
    BoxAnswerer ok(QMessageBox::Ok);
    QTest::keyClick(&board.form, Qt::Key_Return);
    QTRY_COMPARE(ok.boxes().size(), 1);
    QCOMPARE(ok.boxes().constFirst().text, u"Tombaladaki Tüm Sayılar Tamamlandı."_s);
    QCOMPARE(announcer.said, QStringList());
}

void TestAnnouncements::newGame_data()
{
    QTest::addColumn<int>("drawsBefore");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("said");
    const QStringList empty{u"Yeni oyun, tahta boş. Kalan 90"_s};
    QTest::newRow("before any draw") << 0 << QMessageBox::Yes << empty;
    QTest::newRow("during a game") << 5 << QMessageBox::Yes << empty;
    QTest::newRow("after a refused draw") << 91 << QMessageBox::Yes << empty;
    QTest::newRow("answered No: nothing changed, nothing said")
        << 5 << QMessageBox::No << QStringList();
}

void TestAnnouncements::newGame()
{
    QFETCH(int, drawsBefore);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, said);
    RecordingAnnouncer &announcer = *m_announcer;
    Board &board = *m_board;
    {
        BoxAnswerer ok(QMessageBox::Ok);
        draw(board, std::min(drawsBefore, 90));
        if (drawsBefore > 90) {
            QTest::keyClick(&board.form, Qt::Key_Return);
            QTRY_COMPARE(ok.boxes().size(), 1);
        }
    }
    announcer.said.clear();

    BoxAnswerer answerer(answer);
    board.form.OyunuYenidenBalat1->trigger();
    QTRY_COMPARE(answerer.boxes().size(), 1);
    QCOMPARE(announcer.said, said);
}

void TestAnnouncements::nothingIsSaidAtStart()
{
    QCOMPARE(m_announcer->said, QStringList());
}

QTEST_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
