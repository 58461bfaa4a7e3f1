/*
 * Starts the real program as a child process with a DISPLAY that cannot work, and checks its exit
 * code and its error output. Each data row pairs a display value with the text that the error must
 * contain.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// The real program started where no display can be opened: one line that
// says which, and a plain failure status, as a script or a terminal expects.
class TestNoDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tellsWhichDisplayAndFails_data();
    void tellsWhichDisplayAndFails();
};

namespace {
// A display number that no X server of this machine serves.
QString unservedDisplay()
{
    // With a socket or a lock file for 99 present, 100 is tried next; either one rules a number
    // out.
    for (int n = 99;; ++n) {
        if (!QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(n)) &&
            !QFile::exists(u"/tmp/.X%1-lock"_s.arg(n)))
            return u":%1"_s.arg(n);
    }
}
} // namespace

void TestNoDisplay::tellsWhichDisplayAndFails_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("named");
    const QString unserved = unservedDisplay();
    QTest::newRow("a display no server serves") << unserved << u"\"%1\""_s.arg(unserved);
    // The empty value makes the test remove DISPLAY rather than set it.
    QTest::newRow("no display set") << QString() << u"DISPLAY is not set"_s;
    QTest::newRow("a host that does not exist") << u"bogus:0"_s << u"\"bogus:0\""_s;
}

void TestNoDisplay::tellsWhichDisplayAndFails()
{
    QFETCH(QString, display);
    QFETCH(QString, named);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"WAYLAND_DISPLAY"_s);
    // Pinned to xcb, Qt depends on DISPLAY even when the tests run in a Wayland session.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    if (display.isEmpty())
        environment.remove(u"DISPLAY"_s);
    else
        environment.insert(u"DISPLAY"_s, display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TOMBALA_BINARY), {});
    QVERIFY2(program.waitForFinished(30000), "the program neither started nor ended");
    const QString said = QString::fromLocal8Bit(program.readAllStandardError()).trimmed();
    // Checked first, because an exit code means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    // The final newline is already trimmed, so one found here means a second line.
    QVERIFY2(!said.contains(u'\n'), qPrintable(said));
    QVERIFY2(said.contains(u"no display could be opened"_s), qPrintable(said));
    QVERIFY2(said.contains(named), qPrintable(said));
}

// Without a GUI application object, the test itself needs no display.
QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay_e2e.moc"
