#include "X11Session.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
constexpr int scale = 2;
const QString mainTitle = u"ZELVAN  TOMBALA"_s;
} // namespace

// The program on a screen with a scale factor of 2: every window keeps its
// layout at twice the size, drawn at the screen's resolution.
class TestScaling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void boardScales();
    void linesStaySharp();
    void drawsAtScale();
    void dialogsScale();
    void cleanupTestCase();

private:
    QProcess m_program;
    quint64 m_window = 0;
    QPoint m_client;
};

void TestScaling::initTestCase()
{
    QProcessEnvironment scaled;
    scaled.insert(u"QT_SCALE_FACTOR"_s, QString::number(scale));
    m_window =
        X11Session::startAndFind(m_program, QStringLiteral(TOMBALA_BINARY), mainTitle, scaled);
    QVERIFY(m_window != 0);
    const QRect frame = X11Session::clientGeometry(m_window);
    QCOMPARE(frame.width(), 880 * scale);
    m_client = QPoint(frame.left(), frame.bottom() + 1 - 619 * scale);
}

void TestScaling::boardScales()
{
    QTRY_COMPARE_WITH_TIMEOUT(
        Board::count(X11Session::grabScreen(), m_client, Board::Cell::Teal, scale), 90, 20000);
    const QImage screen = X11Session::grabScreen();
    // The number panel and the list keep their places, twice as far out.
    QCOMPARE(screen.pixelColor(m_client + QPoint(122 + 84, 9 + 60) * scale), QColor(255, 255, 0));
    QCOMPARE(screen.pixelColor(m_client + QPoint(378 + 20, 10 + 60) * scale), QColor(0, 255, 255));
    QCOMPARE(screen.pixelColor(m_client + QPoint(10 + 400, 86 + 7) * scale), QColor(192, 192, 192));
}

// A one-pixel bevel becomes exactly two device pixels, not a blur.
void TestScaling::linesStaySharp()
{
    const QImage screen = X11Session::grabScreen();
    const QPoint cell = m_client + Board::cellRect(45).topLeft() * scale;
    const QColor teal(0, 128, 128);
    const QColor bevel = screen.pixelColor(cell + QPoint(20, 0));
    QVERIFY(bevel != teal);
    QCOMPARE(screen.pixelColor(cell + QPoint(20, 1)), bevel);
    QCOMPARE(screen.pixelColor(cell + QPoint(20, 2)), teal);
    QCOMPARE(screen.pixelColor(cell + QPoint(1, 20)), screen.pixelColor(cell + QPoint(0, 20)));
    QCOMPARE(screen.pixelColor(cell + QPoint(2, 20)), teal);
}

void TestScaling::drawsAtScale()
{
    QVERIFY(X11Session::key(u"Return"_s));
    QTRY_COMPARE_WITH_TIMEOUT(
        Board::count(X11Session::grabScreen(), m_client, Board::Cell::Yellow, scale), 1, 20000);
}

void TestScaling::dialogsScale()
{
    // Alt+F4 asks first: the question box is scaled like the rest.
    QVERIFY(X11Session::key(u"alt+F4"_s));
    quint64 question = 0;
    QTRY_VERIFY_WITH_TIMEOUT((question = X11Session::findWindow(u"Uyarı"_s)) != 0, 20000);
    QVERIFY(X11Session::clientGeometry(question).height() > 100);
    QVERIFY(X11Session::key(u"Return"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(u"Uyarı"_s) == 0, 20000);
    QCOMPARE(m_program.state(), QProcess::Running);

    QVERIFY(X11Session::click(X11Session::menuItem(m_client, 1, scale)));
    quint64 speed = 0;
    QTRY_VERIFY_WITH_TIMEOUT((speed = X11Session::findWindow(u"Tombala Çekiş Hızı"_s)) != 0, 20000);
    QCOMPARE(X11Session::clientGeometry(speed).size(), QSize(255, 90) * scale);
    QVERIFY(X11Session::key(u"alt+F4"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(u"Tombala Çekiş Hızı"_s) == 0, 20000);

    QVERIFY(X11Session::click(X11Session::menuItem(m_client, 2, scale)));
    quint64 about = 0;
    QTRY_VERIFY_WITH_TIMEOUT((about = X11Session::findWindow(u"^Bilgi$"_s)) != 0, 20000);
    const QRect aboutGeometry = X11Session::clientGeometry(about);
    QCOMPARE(aboutGeometry.size(), QSize(395, 317) * scale);
    // The white panel inside the sunken edge, and the version panel in its place.
    const QImage screen = X11Session::grabScreen();
    QCOMPARE(screen.pixelColor(aboutGeometry.topLeft() + QPoint(2 + 10, 2 + 200) * scale),
             QColor(Qt::white));
    if (qEnvironmentVariableIsSet("TOMBALA_SCREENSHOT"))
        screen.save(qEnvironmentVariable("TOMBALA_SCREENSHOT"));
    QVERIFY(X11Session::key(u"t"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(u"^Bilgi$"_s) == 0, 20000);
}

void TestScaling::cleanupTestCase()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

QTEST_MAIN(TestScaling)
#include "tst_scaling_e2e.moc"
