#include "Layout.h"
#include "ProgramUnderTest.h"
#include "X11Session.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
constexpr int scale = 2;
} // namespace

// The program on a screen with a scale factor of 2: every window keeps its
// layout at twice the size, drawn at the screen's resolution. Every test
// function starts the program afresh.
class TestScaling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void boardScales();
    void linesStaySharp();
    void drawsAtScale();
    void dialogsScale();
    void cleanup();

private:
    ProgramUnderTest m_program;
};

void TestScaling::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
}

void TestScaling::init()
{
    QProcessEnvironment scaled;
    scaled.insert(u"QT_SCALE_FACTOR"_s, QString::number(scale));
    const QString failed =
        m_program.start({.path = QStringLiteral(TOMBALA_BINARY), .extra = scaled, .scale = scale});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestScaling::boardScales()
{
    const QImage screen = X11Session::grabScreen();
    // The number panel and the list keep their places, twice as far out.
    QCOMPARE(screen.pixelColor(m_program.client() + Board::currentNumber * scale),
             QColor(255, 255, 0));
    QCOMPARE(screen.pixelColor(m_program.client() + Board::earlierList * scale),
             QColor(0, 255, 255));
    QCOMPARE(screen.pixelColor(m_program.client() + Board::progressBar * scale),
             QColor(192, 192, 192));
}

// A one-pixel bevel becomes exactly two device pixels, not a blur.
void TestScaling::linesStaySharp()
{
    const QImage screen = X11Session::grabScreen();
    const QPoint cell = m_program.client() + Board::cellRect(45).topLeft() * scale;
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
    QVERIFY(X11Session::key(m_program.window(), u"Return"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_program.count(Board::Cell::Yellow), 1, X11Session::patience);
}

void TestScaling::dialogsScale()
{
    // Alt+F4 asks first: the question box is scaled like the rest.
    QVERIFY(X11Session::key(m_program.window(), u"alt+F4"_s));
    const quint64 question = X11Session::waitForWindow(Title::question);
    QVERIFY(question != 0);
    QVERIFY(X11Session::clientGeometry(question).height() > 100);
    QVERIFY(X11Session::key(question, u"Return"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::question));
    QCOMPARE(m_program.process().state(), QProcess::Running);

    QVERIFY(X11Session::click(Board::menuItem(m_program.client(), 1, scale)));
    const quint64 speed = X11Session::waitForWindow(Title::speed);
    QVERIFY(speed != 0);
    QCOMPARE(X11Session::clientGeometry(speed).size(), SpeedDialog::client * scale);
    QVERIFY(X11Session::key(speed, u"alt+F4"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::speed));

    QVERIFY(X11Session::click(Board::menuItem(m_program.client(), 2, scale)));
    const quint64 about = X11Session::waitForWindow(Title::about);
    QVERIFY(about != 0);
    const QRect aboutGeometry = X11Session::clientGeometry(about);
    QCOMPARE(aboutGeometry.size(), AboutDialog::client * scale);
    // The white panel inside the sunken edge, and the version panel in its place.
    const QImage screen = X11Session::grabScreen();
    QCOMPARE(screen.pixelColor(aboutGeometry.topLeft() + AboutDialog::whitePanel * scale),
             QColor(Qt::white));
    if (qEnvironmentVariableIsSet("TOMBALA_SCREENSHOT"))
        screen.save(qEnvironmentVariable("TOMBALA_SCREENSHOT"));
    QVERIFY(X11Session::key(about, u"t"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::about));
}

void TestScaling::cleanup()
{
    QVERIFY(m_program.finish());
}

QTEST_MAIN(TestScaling)
#include "tst_scaling_e2e.moc"
