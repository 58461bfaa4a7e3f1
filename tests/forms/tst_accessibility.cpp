#include "ubilgi.h"
#include "ucekishizi.h"
#include "utombala.h"

#include "Panel.h"
#include "PushButton.h"
#include "SolidProgress.h"

#include <QAccessible>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The value changes sent while it lives, as (object name, value).
QList<QPair<QString, QVariant>> *valueChanges = nullptr;

void recordUpdate(QAccessibleEvent *event)
{
    if (valueChanges && event->type() == QAccessible::ValueChanged) {
        auto *change = static_cast<QAccessibleValueChangeEvent *>(event);
        valueChanges->append({change->object()->objectName(), change->value()});
    }
}

// Every named control below top, with no accessible name.
QStringList unnamed(const QWidget *top)
{
    QStringList missing;
    for (const QWidget *widget : top->findChildren<QWidget *>()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_"))
            continue;
        if (QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget))
                ->text(QAccessible::Name)
                .isEmpty())
            missing << widget->objectName();
    }
    return missing;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(recordUpdate);
        QAccessible::setActive(true);
    }
    void everyControlIsNamed();
    void boardSpeaks();
};

void TestAccessibility::everyControlIsNamed()
{
    TForm1 form;
    QCOMPARE(unnamed(&form), QStringList());
    Tfmcekishizi speed;
    QCOMPARE(unnamed(&speed), QStringList());
    Tfmbilgi about;
    QCOMPARE(unnamed(&about), QStringList());
    QCOMPARE(about.Button1->accessibleName().isEmpty()
                 ? QAccessible::queryAccessibleInterface(about.Button1)->text(QAccessible::Name)
                 : about.Button1->accessibleName(),
             u"Tamam"_s);
}

void TestAccessibility::boardSpeaks()
{
    QList<QPair<QString, QVariant>> changes;
    valueChanges = &changes;

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.drawState().delaySteps = 0;
    form.progressbar1->setMaximum(0);
    QCOMPARE(form.cellOf(7)->accessibleName(), u"7, çekilmedi"_s);
    QCOMPARE(form.pncekilen->accessibleName(), u"Son çekilen sayı: yok"_s);
    QCOMPARE(form.Panel1->accessibleName(), u"Kalan çekiliş sayısı: 90"_s);

    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const int first = form.drawState().previousDrawn;
    const int second = form.drawState().lastDrawn;

    QCOMPARE(form.cellOf(first)->accessibleName(), u"%1, çekildi"_s.arg(first));
    QCOMPARE(form.cellOf(second)->accessibleName(), u"%1, çekildi"_s.arg(second));
    int undrawn = 0;
    for (int n = 1; n <= 90; ++n)
        undrawn += form.cellOf(n)->accessibleName().endsWith(u"çekilmedi"_s);
    QCOMPARE(undrawn, 88);
    QCOMPARE(form.pncekilen->accessibleName(), u"Son çekilen sayı: %1"_s.arg(second));
    QCOMPARE(form.Panel1->accessibleName(), u"Kalan çekiliş sayısı: 88"_s);
    // One announcement per draw, for the number panel, with the new number.
    QCOMPARE(changes,
             (QList<QPair<QString, QVariant>>{{u"pncekilen"_s, first}, {u"pncekilen"_s, second}}));
    valueChanges = nullptr;
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
