// Only absolute http and https addresses go to the desktop. Every scheme the
// table uses has a recording handler, and the offscreen platform opens
// nothing itself: nothing real is started.
#include "os/WebAddress.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace platform;

// Receives the addresses handed to QDesktopServices. It is a QObject with a slot because
// setUrlHandler has its method called by name through the meta-object system.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

class TestWebAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // Runs before each row, so that an address opened by one row is not counted in the next.
    void init() { m_recorder.opened.clear(); }
    void open_data();
    void open();

private:
    // A scheme used in the table must be listed here, or its address would bypass the recorder.
    const QStringList m_schemes{u"http"_s,   u"https"_s,      u"file"_s, u"ftp"_s,
                                u"mailto"_s, u"javascript"_s, u"data"_s, u"tel"_s};
    UrlRecorder m_recorder;
};

void TestWebAddress::initTestCase()
{
    // Schemes that must be refused get a handler as well: if one were opened by mistake, it would
    // be recorded and fail the row.
    for (const QString &scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, &m_recorder, "open");
}

void TestWebAddress::cleanupTestCase()
{
    // The recorder is a member, so the handlers are removed before it is destroyed with the test
    // object.
    for (const QString &scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestWebAddress::open_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");

    QTest::newRow("https") << u"https://www.zelvan.example/"_s << true;
    QTest::newRow("http with a path") << u"http://www.zelvan.example/tombala"_s << true;
    QTest::newRow("a file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("ftp") << u"ftp://ftp.zelvan.example/"_s << false;
    QTest::newRow("mail") << u"mailto:destek@zelvan.example"_s << false;
    QTest::newRow("a script") << u"javascript:alert(1)"_s << false;
    QTest::newRow("inline data") << u"data:text/html,<b>x</b>"_s << false;
    QTest::newRow("a telephone number") << u"tel:+902120000000"_s << false;
    QTest::newRow("a host name without its scheme") << u"www.zelvan.example"_s << false;
    QTest::newRow("a program and its argument")
        << u"xdg-open https://www.zelvan.example/"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestWebAddress::open()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);

    QCOMPARE(openWebAddress(address), opens);
    // Compared as a list: exactly one opening of this very address, or none, whatever
    // openWebAddress returned.
    QCOMPARE(m_recorder.opened, opens ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
}

QTEST_MAIN(TestWebAddress)
#include "tst_webaddress.moc"
