/*
 * Starts an application on a made-up command line full of Qt options and checks that they had no
 * effect, while the scale factor from the environment did. main() constructs the application
 * before the tests run, so the test methods only read the state its start left behind. Rows of
 * ignored_data() carry a name by which ignored() picks the check, so a new option needs a branch
 * there too.
 */
#include "application/Application.h"

#include <QStyle>
#include <QTest>

#include <array>

using namespace Qt::StringLiterals;
using namespace platform;

// The program is started with Qt's own options on its command line, which
// it must not act on; QT_SCALE_FACTOR=2 in its environment, which it must.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ignored_data();
    void ignored();
    void environmentStillWorks();
};

void TestCommandLine::ignored_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("-reverse does not mirror the windows") << u"-reverse"_s;
    QTest::newRow("-platform does not change the platform") << u"-platform"_s;
    QTest::newRow("-style does not change the style") << u"-style"_s;
    QTest::newRow("-session restores no session") << u"-session"_s;
    QTest::newRow("the arguments are the program alone") << u"arguments"_s;
}

void TestCommandLine::ignored()
{
    QFETCH(QString, option);
    if (option == u"-reverse") {
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    } else if (option == u"-platform") {
        QCOMPARE(QGuiApplication::platformName(), u"offscreen"_s);
    } else if (option == u"-style") {
        QVERIFY2(QApplication::style()->name().compare(u"windows"_s, Qt::CaseInsensitive) != 0,
                 qPrintable(QApplication::style()->name()));
    } else if (option == u"-session") {
        QVERIFY(!qApp->isSessionRestored());
        // Qt splits restored_1 at the underscore into session id and key, so an accepted option
        // would give the id "restored".
        QVERIFY(!qApp->sessionId().startsWith(u"restored"_s));
    } else {
        // Eight arguments go in; only the program name may remain.
        QCOMPARE(QCoreApplication::arguments().size(), 1);
    }
}

void TestCommandLine::environmentStillWorks()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

int main(int argc, char *argv[])
{
    char reverse[] = "-reverse";
    char platform[] = "-platform";
    char minimal[] = "minimal";
    char style[] = "-style";
    char windows[] = "windows";
    char session[] = "-session";
    char restored[] = "restored_1";
    std::array<char *, 9> commandLine{argv[0], reverse, platform, minimal, style,
                                      windows, session, restored, nullptr};
    // The closing nullptr is not counted: nine entries give 8.
    int count = int(commandLine.size()) - 1;
    Application app(count, commandLine.data());
    TestCommandLine test;
    // The test runner gets the real arguments, so its own options still work.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline.moc"
