#include "Compositor.h"
#include "Layout.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QTest>

using namespace Qt::StringLiterals;

// The program on Wayland alone, in a tiling compositor (sway): the board
// shows, every dialog and box floats over it instead of being tiled beside
// it, Alt+F4 closes them and asks before closing the board, and Enter draws.
class TestWaylandEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void drawsOnEnter();
    void dialogsFloatOverTheBoard_data();
    void dialogsFloatOverTheBoard();
    void cleanup();

private:
    struct View {
        bool found = false;
        bool floating = false;
        bool focused = false;
        QRect rect;
    };
    // The window titled name as sway has it, title bar and border included.
    static View view(const QString &name);

    QProcess m_program;
    QRect m_board;
    QImage m_before;
};

TestWaylandEndToEnd::View TestWaylandEndToEnd::view(const QString &name)
{
    const QJsonDocument tree =
        QJsonDocument::fromJson(Compositor::run(u"swaymsg"_s, {u"-t"_s, u"get_tree"_s}).toUtf8());
    View found;
    const auto walk = [&](const auto &self, const QJsonObject &node, bool floating) -> void {
        if (node.value("name"_L1).toString().trimmed() == name) {
            const QJsonObject r = node.value("rect"_L1).toObject();
            found = {true, floating, node.value("focused"_L1).toBool(),
                     QRect(r.value("x"_L1).toInt(), r.value("y"_L1).toInt(),
                           r.value("width"_L1).toInt(), r.value("height"_L1).toInt())};
            return;
        }
        for (const QJsonValue child : node.value("nodes"_L1).toArray())
            self(self, child.toObject(), floating);
        for (const QJsonValue child : node.value("floating_nodes"_L1).toArray())
            self(self, child.toObject(), true);
    };
    walk(walk, tree.object(), false);
    return found;
}

void TestWaylandEndToEnd::initTestCase()
{
    QVERIFY2(Compositor::isSway() && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"),
             "needs sway (tests/e2e/wayland-session sway)");
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms"_s);
    if (platforms.entryList({u"libqwayland*"_s}, QDir::Files).isEmpty())
        QSKIP("Qt's Wayland platform (qt6-wayland) is not installed: the program cannot run on "
              "Wayland alone");
}

void TestWaylandEndToEnd::init()
{
    // As a Wayland desktop starts it: no platform chosen, no X display.
    Compositor::start(m_program, QStringLiteral(TOMBALA_BINARY), {},
                      {u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s});
    m_board = Compositor::waitForBoard(90);
    QVERIFY2(m_board.isValid(), "the board never showed whole with 90 undrawn cells");
    m_before = Compositor::screen();
}

void TestWaylandEndToEnd::cleanup()
{
    if (QTest::currentTestFailed())
        Compositor::explainFailure();
    Compositor::stop(m_program);
    QVERIFY(QTest::qWaitFor([] { return !view(Title::main).found; }, Compositor::patience));
}

void TestWaylandEndToEnd::drawsOnEnter()
{
    QVERIFY(Compositor::press({u"Return"_s}));
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage shot = Compositor::screen();
            return Board::count(shot, m_board.topLeft(), Board::Cell::Teal) == 89 &&
                   Board::count(shot, m_board.topLeft(), Board::Cell::Yellow) == 1;
        },
        Compositor::patience));
}

void TestWaylandEndToEnd::dialogsFloatOverTheBoard_data()
{
    QTest::addColumn<QStringList>("opening");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("closing");
    QTest::newRow("the speed dialog, closed by Alt+F4")
        << QStringList{u"F10"_s, u"Right"_s, u"Return"_s} << Title::speed << u"alt+F4"_s;
    QTest::newRow("About, closed by Alt+F4")
        << QStringList{u"F10"_s, u"Right"_s, u"Right"_s, u"Return"_s} << u"Bilgi"_s << u"alt+F4"_s;
    QTest::newRow("the close question from Alt+F4, answered No")
        << QStringList{u"alt+F4"_s} << Title::question << u"Return"_s;
}

void TestWaylandEndToEnd::dialogsFloatOverTheBoard()
{
    QFETCH(QStringList, opening);
    QFETCH(QString, title);
    QFETCH(QString, closing);

    QVERIFY(Compositor::press(opening));
    View dialog;
    QVERIFY2(QTest::qWaitFor([&] { return (dialog = view(title)).found; }, Compositor::patience),
             "the window never opened");
    QVERIFY2(dialog.floating, "tiled beside the board, not floating over it");
    // Over the board's client area and in front of it. Where it floats is the
    // compositor's choice (sway puts it in the middle of the screen, and
    // 1.10 leaves the board at its tile's top left): its middle, at least,
    // lies over the board.
    QVERIFY2(m_board.contains(dialog.rect.center()),
             qPrintable(u"at %1,%2 %3x%4, the board at %5,%6"_s.arg(dialog.rect.x())
                            .arg(dialog.rect.y())
                            .arg(dialog.rect.width())
                            .arg(dialog.rect.height())
                            .arg(m_board.x())
                            .arg(m_board.y())));
    const QPoint middle = dialog.rect.center();
    QImage shot;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     shot = Compositor::screen();
                     return shot.pixel(middle) != m_before.pixel(middle);
                 },
                 Compositor::patience),
             "not shown in front of the board");
    QCOMPARE(Compositor::board(shot), m_board);

    // The keys go where the compositor's focus is.
    QVERIFY2(QTest::qWaitFor([&] { return view(title).focused; }, Compositor::patience),
             "it never had the focus");
    QVERIFY(Compositor::press({closing}));
    QVERIFY2(QTest::qWaitFor([&] { return !view(title).found; }, Compositor::patience),
             "it did not close");
    QCOMPARE(m_program.state(), QProcess::Running);
    QCOMPARE(Compositor::waitForBoard(90), m_board);
}

QTEST_MAIN(TestWaylandEndToEnd)
#include "tst_wayland_e2e.moc"
