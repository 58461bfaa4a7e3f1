#include "Announcer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// A stand-in for speech-dispatcher on its own thread, since the client waits
// for each answer: it accepts what is sent and keeps the lines.
class FakeSpeechService : public QThread
{
public:
    explicit FakeSpeechService(const QString &path) : m_path(path) {}
    ~FakeSpeechService() override
    {
        m_stop = true;
        wait();
    }

    QStringList lines() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }
    bool connected() const { return m_connected; }

protected:
    void run() override
    {
        QLocalServer server;
        if (!server.listen(m_path))
            return;
        while (!m_stop && !server.waitForNewConnection(100)) {
        }
        QLocalSocket *client = server.nextPendingConnection();
        if (!client)
            return;
        m_connected = true;
        bool inText = false;
        while (!m_stop && client->state() == QLocalSocket::ConnectedState) {
            if (!client->canReadLine() && !client->waitForReadyRead(100))
                continue;
            while (client->canReadLine()) {
                const QString line = QString::fromUtf8(client->readLine()).trimmed();
                {
                    const std::lock_guard lock(m_mutex);
                    m_lines << line;
                }
                if (inText && line == u".") {
                    inText = false;
                    client->write("225-1\r\n225 OK MESSAGE QUEUED\r\n");
                } else if (!inText && line.compare(u"SPEAK"_s, Qt::CaseInsensitive) == 0) {
                    inText = true;
                    client->write("230 OK RECEIVING DATA\r\n");
                } else if (!inText) {
                    client->write("200 OK\r\n");
                }
                client->flush();
            }
        }
    }

private:
    QString m_path;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_connected = false;
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

bool setScreenReaderEnabled(bool on)
{
    QDBusMessage set = QDBusMessage::createMethodCall(
        u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.freedesktop.DBus.Properties"_s, u"Set"_s);
    set << u"org.a11y.Status"_s << u"ScreenReaderEnabled"_s
        << QVariant::fromValue(QDBusVariant(on));
    return QDBusConnection::sessionBus().call(set).type() == QDBusMessage::ReplyMessage;
}

} // namespace

// The desktop's announcer: silent, without even a connection to the speech
// service, unless the desktop says a screen reader runs; then one sentence
// in Turkish at the screen reader's own priority.
class TestAnnouncer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs scripts/atspi-session");
        QVERIFY(m_dir.isValid());
        m_socket = m_dir.filePath(u"speechd.sock"_s);
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + m_socket.toLocal8Bit());
    }
    // First: once it has spoken, the announcer keeps its connection.
    void silentWithoutScreenReader();
    void speaksWhileScreenReaderRuns();
    void cleanupTestCase() { setScreenReaderEnabled(false); }

private:
    QTemporaryDir m_dir;
    QString m_socket;
};

void TestAnnouncer::silentWithoutScreenReader()
{
    QVERIFY(setScreenReaderEnabled(false));
    FakeSpeechService service(m_socket);
    service.start();
    QTRY_VERIFY(QFile::exists(m_socket));
    Announcer::current().say(u"36. Kalan 89"_s);
    // The client connects at once when it speaks; a refused say never does.
    QVERIFY(!QTest::qWaitFor([&] { return service.connected(); }, 2000));
}

void TestAnnouncer::speaksWhileScreenReaderRuns()
{
    QVERIFY(setScreenReaderEnabled(true));
    FakeSpeechService service(m_socket);
    service.start();
    QTRY_VERIFY(QFile::exists(m_socket));
    Announcer::current().say(u"36. Kalan 89"_s);
    QTRY_VERIFY_WITH_TIMEOUT(service.lines().contains(u"."_s), 20000);
    const QStringList lines = service.lines();
    QVERIFY2(lines.contains(u"SET self LANGUAGE tr"_s, Qt::CaseInsensitive),
             qPrintable(lines.join(u" | ")));
    QVERIFY2(lines.contains(u"SET self PRIORITY message"_s, Qt::CaseInsensitive),
             qPrintable(lines.join(u" | ")));
    // The protocol's words may come in either case; the text as it was given.
    qsizetype speak = -1;
    for (qsizetype i = 0; i < lines.size() && speak < 0; ++i) {
        if (lines.at(i).compare(u"SPEAK"_s, Qt::CaseInsensitive) == 0)
            speak = i;
    }
    QVERIFY2(speak >= 0, qPrintable(lines.join(u" | ")));
    QCOMPARE(lines.value(speak + 1), u"36. Kalan 89"_s);
}

QTEST_GUILESS_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
