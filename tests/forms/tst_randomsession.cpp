// Long seeded sessions of random user actions on the real main window; after
// every action the whole window must agree with the draw state.
#include "ubilgi.h"
#include "ucekishizi.h"
#include "utombala.h"

#include "addons/CalcEdit.h"
#include "addons/SolidProgress.h"
#include "Board.h"
#include "BoxAnswerer.h"
#include "ModalDialog.h"
#include "Mylabel.h"
#include "widgets/Memo.h"
#include "widgets/Panel.h"
#include "widgets/PushButton.h"

#include <QAction>
#include <QDesktopServices>
#include <QTest>

#include <random>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Indexed by the action number, so the order must match the cases in step(). The first three
// entries are the ways to draw, which step() relies on when it favours pick(3).
const char *const actionNames[] = {
    "click the draw button", "Enter",        "Space",        "click into the list", "new game, Yes",
    "new game, No",          "speed dialog", "About dialog", "close, No",
};
constexpr int actionCount = int(std::size(actionNames));

class Session
{
public:
    // The generator takes only the low 32 bits of the seed, while m_seed keeps the whole value.
    explicit Session(quint64 seed) : m_seed(seed), m_random(std::uint32_t(seed))
    {
        // Short waits: the session is about what happens, not how long it takes.
        m_board.setDelay(20);
    }

    bool start() { return m_board.show(); }

    // Runs one random action and says which.
    QString step();
    // Empty when the window agrees with the draw state; else what is wrong.
    QString check() const;

    quint64 seed() const { return m_seed; }
    bool sawRefusal() const { return m_sawRefusal; }

private:
    // Gives 0 to n - 1, both included, so n must be at least 1. Every call advances the shared
    // generator: adding, removing or reordering a call changes the rest of the session for a given
    // seed.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    void key(Qt::Key key) { QTest::keyClick(m_form.windowHandle(), key); }
    void speedDialog();
    void aboutDialog();
    QString randomSpeedText();
    template <typename Dialog>
    void inDialog(Dialog *&instance, QAction *item, const std::function<void(Dialog *)> &steps);

    quint64 m_seed;
    std::mt19937 m_random;
    Board m_board;
    // Bound to the form inside m_board, so it must stay declared after m_board: members are
    // initialised in declaration order.
    TForm1 &m_form = m_board.form;
    BoxAnswerer m_answerer{QMessageBox::No};
    // Numbers drawn in the current game, oldest first. step() appends to it and check() compares
    // the window with it.
    QList<int> m_order;
    // Where the bar must stand: empty after a draw, full after a refused one.
    int m_barPosition = 0;
    // Stays true once set, even across new games, because the test asks at the very end whether a
    // refusal ever happened.
    bool m_sawRefusal = false;
};

template <typename Dialog>
void Session::inDialog(Dialog *&instance, QAction *item, const std::function<void(Dialog *)> &steps)
{
    inModalDialog(instance, item, steps);
    // Later actions send keys and clicks to the main window, so it is made active again before the
    // next one. The result of the wait is ignored, so a timeout does not fail the test here.
    m_form.activateWindow();
    (void)QTest::qWaitForWindowActive(&m_form);
}

QString Session::randomSpeedText()
{
    static const QString pieces[] = {u"0"_s,       u"7"_s, u"25"_s,  u"-"_s, u"5"_s,
                                     u"12,"_s,     u"E"_s, u"e-1"_s, u"x"_s, u" "_s,
                                     u"3000000"_s, u"."_s, u"+"_s};
    QString text;
    // The start value is 0 to 3 and the loop runs down through 0, so the text has one to four
    // pieces. Some results are no valid number, such as "-" followed by "x".
    for (int i = pick(4); i >= 0; --i)
        text += pieces[pick(int(std::size(pieces)))];
    return text;
}

void Session::speedDialog()
{
    // Saves in two cases out of three; otherwise the text is typed but the button is never
    // clicked.
    const bool save = pick(3) != 0;
    const QString typed = randomSpeedText();
    const bool erase = pick(2) == 0;
    inDialog<Tfmcekishizi>(fmcekishizi, m_form.ZelvanTombalaHakknda1, [&](Tfmcekishizi *dialog) {
        CalcEdit *field = dialog->edcekhiz;
        if (erase)
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        // Keep the waits short: a long one only costs time here.
        if (field->value() > 200 && pick(10) != 0) {
            field->selectAll();
            QTest::keyClicks(field, QString::number(pick(60)));
        }
        if (!save)
            return;
        // Counted before the click, so that a refused value can be recognised by a box beyond this
        // number. The wait is needed because that box may appear only after the click has
        // returned.
        const qsizetype boxes = m_answerer.boxes().size();
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        if (field->focusRefused())
            QTRY_VERIFY(m_answerer.boxes().size() > boxes);
    });
}

void Session::aboutDialog()
{
    const int how = pick(3);
    inDialog<Tfmbilgi>(fmbilgi, m_form.ZelvanTombalaHakknda2, [&](Tfmbilgi *dialog) {
        if (how == 0)
            QTest::mouseClick(dialog->myLabel3d4, Qt::LeftButton);
        QTest::keyClick(dialog->windowHandle(), how == 1 ? Qt::Key_Escape : Qt::Key_Return);
    });
}

QString Session::step()
{
    // Draws make up about 80% of the steps: 70% directly, plus three of nine in the other 30%.
    // Each remaining action gets about 3.3%.
    const int action = pick(100) < 70 ? pick(3) : pick(actionCount);
    const int before = m_form.drawState().remainingCount;
    const qsizetype boxesBefore = m_answerer.boxes().size();
    // Resets a Yes that an earlier new game action may have left behind, which would otherwise
    // also answer the close question.
    m_answerer.setAnswer(QMessageBox::No);
    switch (action) {
    case 0:
        QTest::mouseClick(m_form.Button1, Qt::LeftButton);
        break;
    case 1:
        key(Qt::Key_Return);
        break;
    case 2:
        QTest::keyPress(m_form.windowHandle(), Qt::Key_Space);
        QTest::keyRelease(m_form.windowHandle(), Qt::Key_Space);
        break;
    case 3:
        QTest::mouseClick(m_form.Memo1->viewport(), Qt::LeftButton);
        break;
    case 4:
    case 5:
        // Yes seldom, so that games often run to their end and past it.
        m_answerer.setAnswer(action == 4 && pick(4) == 0 ? QMessageBox::Yes : QMessageBox::No);
        m_form.OyunuYenidenBalat1->trigger();
        break;
    case 6:
        speedDialog();
        break;
    case 7:
        aboutDialog();
        break;
    case 8:
        m_form.close();
        break;
    }

    const DrawState &state = m_form.drawState();
    bool refusedNow = false;
    // Looks only at boxes added by this step and matches the text, because other actions raise
    // boxes too.
    for (qsizetype i = boxesBefore; i < m_answerer.boxes().size(); ++i)
        refusedNow =
            refusedNow || m_answerer.boxes()[i].text == u"Tombaladaki Tüm Sayılar Tamamlandı."_s;
    // Exactly one number fewer means a draw happened, whichever action caused it. A new game
    // cannot be mistaken for one, since the count never starts at 91.
    if (state.remainingCount == before - 1) {
        m_order << state.lastDrawn;
        // A draw empties the bar after its wait...
        m_barPosition = 0;
    } else if (refusedNow) {
        // ... a refused one leaves it where its wait took it.
        m_sawRefusal = true;
        // With no delay there was no wait to move the bar, so the expected position stays as it
        // was.
        if (state.delaySteps > 0)
            m_barPosition = state.delaySteps;
    } else if (state.remainingCount == 90 && state.lastDrawn == 0) {
        m_order.clear();
    }
    // A new speed below the bar's position lowers it.
    m_barPosition = std::min(m_barPosition, m_form.progressbar1->maximum());
    return QString::fromLatin1(actionNames[action]);
}

QString Session::check() const
{
    const DrawState &state = m_form.drawState();
    if (!m_form.isVisible())
        return u"the window closed"_s;
    if (const QString wrong = wrongCellColors(m_form); !wrong.isEmpty())
        return wrong;
    // The newest number is left out, as it belongs on the number panel. After 7, 42 and 3 the list
    // must read 7 and 42, each ending in a line break, and the panel 3.
    QString listed;
    for (qsizetype i = 0; i + 1 < m_order.size(); ++i)
        listed += QString::number(m_order[i]) + u'\n';
    if (m_form.Memo1->toPlainText() != listed)
        return u"the list reads \"%1\", not \"%2\""_s.arg(m_form.Memo1->toPlainText(), listed);
    if (m_order.size() != 90 - state.remainingCount)
        return u"%1 draws seen, %2 counted"_s.arg(m_order.size()).arg(90 - state.remainingCount);
    if (m_form.Panel1->caption() != QString::number(state.remainingCount))
        return u"the counter reads %1"_s.arg(m_form.Panel1->caption());
    // Zero means nothing has been drawn yet, and the panel must then be empty.
    const QString current = state.lastDrawn ? QString::number(state.lastDrawn) : QString();
    if (m_form.pncekilen->caption() != current)
        return u"the number panel reads %1"_s.arg(m_form.pncekilen->caption());
    if (state.delaySteps != m_form.progressbar1->maximum())
        return u"delaySteps %1, bar maximum %2"_s.arg(state.delaySteps)
            .arg(m_form.progressbar1->maximum());
    if (state.delaySteps < 0 || state.delaySteps > 2000000)
        return u"delaySteps %1 out of range"_s.arg(state.delaySteps);
    // A disabled button is accepted only with no numbers left and after a refusal has been seen.
    if (!m_form.Button1->isEnabled() && (state.remainingCount != 0 || !m_sawRefusal))
        return u"the draw button is disabled outside the refused state"_s;
    if (m_form.progressbar1->position() != m_barPosition)
        return u"the bar stands at %1, not %2"_s.arg(m_form.progressbar1->position())
            .arg(m_barPosition);
    if (QGuiApplication::overrideCursor())
        return u"the hourglass was left on"_s;
    if (fmcekishizi || fmbilgi)
        return u"a dialog is still open"_s;
    return QString();
}

} // namespace

class TestRandomSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Nothing opens web addresses here: each click is one quiet request.
        QDesktopServices::setUrlHandler(u"http"_s, this, "ignoreUrl");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(u"http"_s); }
    // Called by name through the URL handler, so it has to be a slot. Its parameter keeps Qt Test
    // from running it as a test.
    void ignoreUrl(const QUrl &) {}
    void session_data();
    void session();
};

void TestRandomSession::session_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("actions");
    QTest::newRow("seed 1") << quint64(1) << 1500;
    QTest::newRow("seed 20261216") << quint64(20261216) << 1500;
    QTest::newRow("seed 4242") << quint64(4242) << 1500;
}

void TestRandomSession::session()
{
    QFETCH(quint64, seed);
    QFETCH(int, actions);
    Session session(seed);
    QVERIFY(session.start());
    for (int i = 0; i < actions; ++i) {
        const QString action = session.step();
        const QString wrong = session.check();
        // Stops at the first mismatch, as later steps would build on a wrong state. The seed and
        // action index in the message tell where to look.
        if (!wrong.isEmpty())
            QFAIL(qPrintable(u"seed %1, action %2 (%3): %4"_s.arg(seed).arg(i).arg(action, wrong)));
    }
    // The session went through whole games and the refusals after them.
    QVERIFY(session.sawRefusal());
}

QTEST_MAIN(TestRandomSession)
#include "tst_randomsession.moc"
