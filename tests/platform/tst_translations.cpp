/*
 * Checks that message box buttons take their labels from the translation files: Turkish after
 * Application::setUp, English when loadTranslations finds no file, and Turkish again once it is
 * given Qt's own directory. The tests share one application, so the translation in force carries
 * over from one to the next.
 */
#include "application/Application.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Run with a Turkish desktop: the standard buttons read Turkish.
using namespace Qt::StringLiterals;
using namespace platform;

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Application::setUp(); }
    void standardButtons_data();
    void standardButtons();
    void missingTranslation();
};

void TestTranslations::standardButtons_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<QString>("label");
    QTest::newRow("Yes") << QMessageBox::Yes << u"Evet"_s;
    QTest::newRow("No") << QMessageBox::No << u"Hayır"_s;
    QTest::newRow("OK") << QMessageBox::Ok << u"Tamam"_s;
}

void TestTranslations::standardButtons()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(QString, label);
    // The labels in the table hold only on a Turkish system locale, so another one fails here
    // first.
    QCOMPARE(QLocale::system().language(), QLocale::Turkish);
    QMessageBox box(QMessageBox::Question, u"Uyarı"_s, u"?"_s, button);
    QString text = box.button(button)->text();
    // Button texts may carry a mnemonic mark, as in &Yes, which is not part of the label.
    text.remove(u'&');
    QCOMPARE(text, label);
}

// Without the translation file the program still runs, in English.
void TestTranslations::missingTranslation()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QVERIFY(!Application::loadTranslations(empty.path()));
    // English here also shows that the failed load leaves no earlier Turkish texts in force.
    QMessageBox box(QMessageBox::Question, u"Uyarı"_s, u"?"_s, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), u"Yes"_s);
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), u"No"_s);

    QVERIFY(Application::loadTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QMessageBox again(QMessageBox::Question, u"Uyarı"_s, u"?"_s, QMessageBox::Yes);
    QCOMPARE(again.button(QMessageBox::Yes)->text().remove(u'&'), u"Evet"_s);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
