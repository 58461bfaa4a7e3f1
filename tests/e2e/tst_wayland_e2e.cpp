#include "Compositor.h"
#include "Layout.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The program on Wayland alone, in a tiling compositor (sway) and in KWin:
// the board shows, every dialog and box floats over it instead of being
// tiled beside it, Alt+F4 closes them and asks before closing the board, and
// Enter draws, before and after.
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
    // The window titled name as the compositor has it, title bar and border
    // included.
    View view(const QString &name);
    static View swayView(const QString &name);
    View kwinView(const QString &name);
    static bool isKWin();

    QProcess m_program;
    QRect m_board;
    QImage m_before;
    QTemporaryDir m_scripts;
    int m_probes = 0;
};

bool TestWaylandEndToEnd::isKWin()
{
    return qEnvironmentVariableIsSet("KWIN_LOG");
}

TestWaylandEndToEnd::View TestWaylandEndToEnd::view(const QString &name)
{
    return isKWin() ? kwinView(name) : swayView(name);
}

TestWaylandEndToEnd::View TestWaylandEndToEnd::swayView(const QString &name)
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

// KWin has no command that lists its windows: a script of its own, loaded
// through its session bus, writes them into its log, marked so that each
// answer is told from the earlier ones.
TestWaylandEndToEnd::View TestWaylandEndToEnd::kwinView(const QString &name)
{
    const QString mark = u"tombala-windows-%1"_s.arg(++m_probes);
    const QString path = m_scripts.filePath(mark + u".js"_s);
    QFile script(path);
    // KWin 6 calls clientList windowList.
    const QString source = uR"(
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
var found = [];
for (var i = 0; i < windows.length; ++i) {
    var g = windows[i].frameGeometry;
    found.push({caption: windows[i].caption, active: windows[i].active,
                x: g.x, y: g.y, width: g.width, height: g.height});
}
print("%1 " + JSON.stringify(found));
)"_s.arg(mark);
    if (!script.open(QIODevice::WriteOnly) || script.write(source.toUtf8()) < 0)
        return {};
    script.close();
    QProcessEnvironment bus = QProcessEnvironment::systemEnvironment();
    bus.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, qEnvironmentVariable("KWIN_DBUS_ADDRESS"));
    const auto call = [&](const QString &method, const QStringList &arguments) {
        return !Compositor::run(u"dbus-send"_s,
                                QStringList{u"--session"_s, u"--print-reply"_s,
                                            u"--dest=org.kde.KWin"_s, u"/Scripting"_s,
                                            u"org.kde.kwin.Scripting."_s + method} +
                                    arguments,
                                bus)
                    .isNull();
    };
    View found;
    if (!call(u"loadScript"_s, {u"string:"_s + path, u"string:"_s + mark}) || !call(u"start"_s, {}))
        return found;
    QByteArray answer;
    (void)QTest::qWaitFor(
        [&] {
            QFile log(qEnvironmentVariable("KWIN_LOG"));
            if (!log.open(QIODevice::ReadOnly))
                return false;
            const QByteArray text = log.readAll();
            const qsizetype at = text.indexOf(mark.toUtf8() + ' ');
            if (at < 0)
                return false;
            const qsizetype end = text.indexOf('\n', at);
            answer = text.mid(at + mark.size() + 1, end < 0 ? -1 : end - at - mark.size() - 1);
            return end >= 0;
        },
        Compositor::patience);
    (void)call(u"unloadScript"_s, {u"string:"_s + mark});
    const QJsonArray windows = QJsonDocument::fromJson(answer).array();
    for (const QJsonValue value : windows) {
        const QJsonObject window = value.toObject();
        // KWin shows a caption with its runs of spaces made one.
        if (window.value("caption"_L1).toString().simplified() != name.simplified())
            continue;
        // KWin 6 tells logical pixels, halves among them.
        const auto pixels = [&](QLatin1StringView key) {
            return qRound(window.value(key).toDouble());
        };
        // KWin tiles nothing unless asked: every window floats.
        found = {true, true, window.value("active"_L1).toBool(),
                 QRect(pixels("x"_L1), pixels("y"_L1), pixels("width"_L1), pixels("height"_L1))};
    }
    return found;
}

void TestWaylandEndToEnd::initTestCase()
{
    QVERIFY2((Compositor::isSway() || isKWin()) && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"),
             "needs sway or KWin (tests/e2e/wayland-session sway|kwin)");
    QVERIFY(m_scripts.isValid());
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
    QVERIFY(QTest::qWaitFor([&] { return !view(Title::main).found; }, Compositor::patience));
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
    // The board has the keys again.
    drawsOnEnter();
}

QTEST_MAIN(TestWaylandEndToEnd)
#include "tst_wayland_e2e.moc"
