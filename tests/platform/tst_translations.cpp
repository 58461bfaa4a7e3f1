#include "Application.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Run with a Turkish desktop: the standard buttons read Turkish.
using namespace Qt::StringLiterals;

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Application::setUp(); }
    void standardButtons_data();
    void standardButtons();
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
    QCOMPARE(QLocale::system().language(), QLocale::Turkish);
    QMessageBox box(QMessageBox::Question, u"Uyarı"_s, u"?"_s, button);
    QString text = box.button(button)->text();
    text.remove(u'&');
    QCOMPARE(text, label);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
