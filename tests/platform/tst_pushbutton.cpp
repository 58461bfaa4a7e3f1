// The push button as it is seen: its caption in its own colour while it can
// be pressed, greyed as the desktop greys any button while it cannot.
#include "widgets/PushButton.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

const QColor blue(0, 0, 255);

// A button of the board's kind: a large caption, no focus to draw round it.
template <typename Button>
void setUp(Button &button, bool enabled)
{
    QFont font(u"Liberation Sans"_s);
    font.setPixelSize(40);
    button.setFont(font);
    button.setText(u"Sayı Çek"_s);
    button.resize(212, 56);
    button.setEnabled(enabled);
}

bool shows(const QImage &shot, const QColor &color)
{
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

} // namespace

class TestPushButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void caption_data();
    void caption();
    void keys_data();
    void keys();
};

void TestPushButton::caption_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled: in its colour") << true;
    QTest::newRow("disabled: as any disabled button") << false;
}

void TestPushButton::caption()
{
    QFETCH(bool, enabled);

    PushButton button;
    setUp(button, enabled);
    button.setFontColor(clBlue);
    const QImage shot = button.grab().toImage();
    QCOMPARE(shows(shot, blue), enabled);
    if (enabled)
        return;
    // The desktop's own button, disabled, is the picture to match.
    QPushButton plain;
    setUp(plain, false);
    QCOMPARE(shot, plain.grab().toImage());
}

void TestPushButton::keys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("presses");
    QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << true;
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers() << true;
    QTest::newRow("Shift+Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << false;
    QTest::newRow("Ctrl+Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << false;
}

// Focused, it answers Enter as it answers Space.
void TestPushButton::keys()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, presses);

    PushButton button;
    setUp(button, true);
    int clicks = 0;
    connect(&button, &QAbstractButton::clicked, &button, [&clicks] { ++clicks; });
    QTest::keyClick(&button, key, modifiers);
    QCOMPARE(clicks, presses ? 1 : 0);
    QVERIFY(!button.isDefault() && !button.autoDefault());
}

QTEST_MAIN(TestPushButton)
#include "tst_pushbutton.moc"
