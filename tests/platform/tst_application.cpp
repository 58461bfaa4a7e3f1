/*
 * Checks how the program names itself, words its errors, contains exceptions and asks a yes/no
 * question. The title and error-text tests compare plain strings from data tables. The guard and
 * question tests put a BoxAnswerer in place before the call, because a modal box would otherwise
 * wait for a user, and afterwards compare the boxes it recorded with the expected text, title,
 * icon and buttons.
 */
#include "application/Application.h"
#include "BoxAnswerer.h"

#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace platform;

// The size of the icons in the platform's message boxes, as on Windows, on
// every Qt: not the Fusion style's 48, which only Qt 6.8's own icons reach.
constexpr QSize messageBoxIconSize(32, 32);

class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleFromProgramPath_data();
    void titleFromProgramPath();
    void errorBoxText_data();
    void errorBoxText();
    void guardShowsFailures_data();
    void guardShowsFailures();
    void askYesNo_data();
    void askYesNo();
};

void TestApplication::titleFromProgramPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("our binary") << u"/usr/bin/tombala"_s << u"tombala"_s;
    QTest::newRow("from the first full stop on") << u"/opt/x/Tombala.exe.old"_s << u"Tombala"_s;
    // The first letter stays as written and the rest goes to lower case, so TOMBALA gives Tombala,
    // while the next row keeps its small t.
    QTest::newRow("capitals after the first") << u"/opt/TOMBALA.EXE"_s << u"Tombala"_s;
    QTest::newRow("first letter kept as it is") << u"tombala.exe"_s << u"tombala"_s;
    // The name starts with its first full stop, so nothing stands before the cut.
    QTest::newRow("only an extension") << u"/opt/.tombala"_s << QString();
}

void TestApplication::titleFromProgramPath()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(Application::titleFromProgramPath(path), title);
}

void TestApplication::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gets a full stop")
        << u"Tombaladaki Tüm Sayılar Tamamlandı"_s << u"Tombaladaki Tüm Sayılar Tamamlandı."_s;
    // Whether a full stop is added depends on how the last character sorts against it: "!" (0x21)
    // and "-" (0x2D) come before "." (0x2E) and stay as they are, "/" (0x2F) comes after and gets
    // one.
    QTest::newRow("full stop kept single") << u"Bitti."_s << u"Bitti."_s;
    QTest::newRow("exclamation sorts before the stop") << u"Dur!"_s << u"Dur!"_s;
    QTest::newRow("hyphen sorts before the stop") << u"a-"_s << u"a-"_s;
    QTest::newRow("slash sorts after the stop") << u"a/"_s << u"a/."_s;
    QTest::newRow("digit") << u"'12x' is not a valid floating point value"_s
                           << u"'12x' is not a valid floating point value."_s;
    QTest::newRow("empty stays empty") << QString() << QString();
}

void TestApplication::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(Application::errorBoxText(message), shown);
}

void TestApplication::guardShowsFailures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no failure") << 0 << true << QString();
    QTest::newRow("our exception") << 1 << false << u"Olmadı."_s;
    QTest::newRow("silent abort") << 2 << false << QString();
    QTest::newRow("standard exception") << 3 << false << u"bad thing."_s;
    QTest::newRow("anything else thrown") << 4 << false << u"Beklenmeyen bir hata oluştu."_s;
}

void TestApplication::guardShowsFailures()
{
    QFETCH(int, kind);
    QFETCH(bool, completed);
    QFETCH(QString, shown);

    // Must exist before guard() runs, since the box is shown and closed inside that call.
    BoxAnswerer answerer(QMessageBox::Ok);
    bool reachedEnd = false;
    const bool ran = Application::guard([&] {
        if (kind == 1)
            throw Exception(u"Olmadı"_s);
        if (kind == 2)
            Abort();
        if (kind == 3)
            throw std::runtime_error("bad thing");
        if (kind == 4)
            throw 42;
        reachedEnd = true;
    });

    QCOMPARE(ran, completed);
    QCOMPARE(reachedEnd, completed);
    // An empty text in the table means no box at all, not a box without text.
    if (shown.isEmpty()) {
        QVERIFY(answerer.boxes().isEmpty());
        return;
    }
    QCOMPARE(answerer.boxes().size(), 1);
    const BoxAnswerer::Box &box = answerer.boxes().first();
    QCOMPARE(box.text, shown);
    // The title is this test program's own name, so renaming the executable breaks the comparison.
    QCOMPARE(box.title, u"tst_application"_s);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.iconSize, messageBoxIconSize);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestApplication::askYesNo_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<Qt::Key>("key"); // pressed instead of a button, if not 0
    QTest::addColumn<bool>("yes");
    // Qt::Key(0) is false in the test below, so the box is answered by the button; the rows with a
    // key leave the button at NoButton.
    QTest::newRow("Yes") << QMessageBox::Yes << Qt::Key(0) << true;
    QTest::newRow("No") << QMessageBox::No << Qt::Key(0) << false;
    QTest::newRow("Escape means No") << QMessageBox::NoButton << Qt::Key_Escape << false;
    QTest::newRow("Enter takes the default, No")
        << QMessageBox::NoButton << Qt::Key_Return << false;
}

void TestApplication::askYesNo()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(Qt::Key, key);
    QFETCH(bool, yes);

    // Both arms are temporaries of one type, so from C++17 on the answerer is built in place,
    // neither copied nor moved.
    BoxAnswerer answerer = key ? BoxAnswerer(key) : BoxAnswerer(answer);
    QCOMPARE(Application::askYesNo(u"Devam mı?"_s), yes);
    QCOMPARE(answerer.boxes().size(), 1);
    const BoxAnswerer::Box &box = answerer.boxes().first();
    QCOMPARE(box.title, u"Uyarı"_s);
    QCOMPARE(box.text, u"Devam mı?"_s);
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.iconSize, messageBoxIconSize);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    // This default is what makes Enter mean No in the table.
    QCOMPARE(box.defaultButton, QMessageBox::No);
    if (key)
        QVERIFY(box.closedByKey);
}

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
