/*
 * Drives answerSessionEnd through the four combinations of whether the user may be asked and
 * whether the end is agreed to. A recording request counts the calls made on it, and the callback
 * notes what it was told, so each row checks both the question and the answer.
 */
#include "os/SessionEnd.h"

#include <QTest>

using namespace platform;

namespace {

// Keeps what the answer did.
class RecordedRequest final : public SessionEndRequest
{
public:
    explicit RecordedRequest(bool interaction) : m_interaction(interaction) {}
    bool allowsInteraction() const override { return m_interaction; }
    void cancel() override { ++cancelled; }
    void release() override { ++released; }

    // Counts rather than flags, so that a second cancel or release fails the row too.
    int cancelled = 0;
    int released = 0;

private:
    bool m_interaction;
};

} // namespace

// The answer to the session manager's request to end the session.
class TestSessionEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answer_data();
    void answer();
};

void TestSessionEnd::answer_data()
{
    QTest::addColumn<bool>("interaction");
    QTest::addColumn<bool>("mayEnd");
    QTest::addColumn<int>("cancelled");
    QTest::addColumn<int>("released");
    QTest::newRow("asked, Yes: released, the end goes on") << true << true << 0 << 1;
    QTest::newRow("asked, No: cancelled, and not released") << true << false << 1 << 0;
    QTest::newRow("not to be asked, the end agreed: nothing to release") << false << true << 0 << 0;
    QTest::newRow("not to be asked, refused anyway: cancelled") << false << false << 1 << 0;
}

void TestSessionEnd::answer()
{
    QFETCH(bool, interaction);
    QFETCH(bool, mayEnd);
    QFETCH(int, cancelled);
    QFETCH(int, released);
    RecordedRequest request(interaction);
    // A list catches a callback that runs twice or not at all: with interaction true it must end
    // as exactly one true.
    QList<bool> asked;
    answerSessionEnd(request, [&](bool interactionAllowed) {
        asked << interactionAllowed;
        return mayEnd;
    });
    QCOMPARE(asked, QList<bool>{interaction});
    QCOMPARE(request.cancelled, cancelled);
    QCOMPARE(request.released, released);
}

QTEST_APPLESS_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
