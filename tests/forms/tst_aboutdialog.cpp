#include "ubilgi.h"
#include "ucekishizi.h"
#include "utombala.h"

#include "BoxAnswerer.h"
#include "Image.h"
#include "Label.h"
#include "MakerInfo.h"
#include "Memo.h"
#include "ModalDialog.h"
#include "Mylabel.h"
#include "Panel.h"
#include "PushButton.h"
#include "SolidProgress.h"

#include <QAction>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Opens the dialog from the menu and runs steps inside its modal loop, after
// it has become the active window.
void withDialog(TForm1 &form, const std::function<void(Tfmbilgi *)> &steps)
{
    const bool ran =
        inModalDialog<Tfmbilgi>(fmbilgi, form.ZelvanTombalaHakknda2, [&](Tfmbilgi *dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            steps(dialog);
        });
    QVERIFY(ran);
}

// Records the addresses the desktop is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// Where a component lies inside Panel2's sunken edge.
QRect insideEdge(const Tfmbilgi *dialog, const QWidget *component)
{
    return component->geometry().translated(-dialog->Panel2->borderWidth(),
                                            -dialog->Panel2->borderWidth());
}

} // namespace

class TestAboutDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void window();
    void layout_data();
    void layout();
    void texts();
    void closingKeys_data();
    void closingKeys();
    void link();
    void hint();
    void hintTiming();
    void centred();
    void mainWindowBlocked();
    void ampersandInMakerText();
    void freshEachTime();
};

void TestAboutDialog::window()
{
    Tfmbilgi dialog;
    QCOMPARE(dialog.windowTitle(), u"Bilgi"_s);
    QCOMPARE(dialog.size(), QSize(395, 317));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    QCOMPARE(dialog.Panel2->geometry(), QRect(0, 0, 395, 317));
    QCOMPARE(dialog.Panel2->color(), clWhite);
    QVERIFY(dialog.Panel2->sunkenBorder());
    QCOMPARE(dialog.Panel2->borderWidth(), 2);
    QCOMPARE(dialog.Panel2->bevelOuter(), Panel::Bevel::Lowered);
    QCOMPARE(dialog.Panel2->focusPolicy(), Qt::NoFocus);

    // Created in the table's order.
    QStringList order;
    for (QObject *child : dialog.Panel2->children()) {
        if (child->isWidgetType())
            order << child->objectName();
    }
    QCOMPARE(order, (QStringList{u"myLabel3d4"_s, u"Image1"_s, u"Image2"_s, u"Label1"_s,
                                 u"lbtarih"_s, u"Button1"_s, u"Panel1"_s}));
}

void TestAboutDialog::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Image1") << u"Image1"_s << QRect(160, 12, 181, 103);
    QTest::newRow("Image2") << u"Image2"_s << QRect(50, 22, 100, 100);
    QTest::newRow("lbtarih") << u"lbtarih"_s << QRect(113, 280, 164, 13);
    QTest::newRow("Button1") << u"Button1"_s << QRect(342, 285, 46, 26);
    QTest::newRow("Panel1") << u"Panel1"_s << QRect(78, 240, 236, 31);
    // These two size themselves: only their left and top edges are fixed.
    QTest::newRow("myLabel3d4") << u"myLabel3d4"_s << QRect(139, 127, -1, -1);
    QTest::newRow("Label1") << u"Label1"_s << QRect(29, 155, -1, -1);
}

void TestAboutDialog::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    Tfmbilgi dialog;
    auto *component = dialog.Panel2->findChild<QWidget *>(name);
    QVERIFY(component);
    QCOMPARE(component->parentWidget(), dialog.Panel2);
    const QRect placed = insideEdge(&dialog, component);
    QCOMPARE(placed.topLeft(), geometry.topLeft());
    if (geometry.width() > 0)
        QCOMPARE(placed.size(), geometry.size());
    // Nothing overlaps anything else.
    for (QWidget *other : dialog.Panel2->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != component)
            QVERIFY2(!other->geometry().intersects(component->geometry()),
                     qPrintable(other->objectName()));
    }
}

void TestAboutDialog::texts()
{
    Tfmbilgi dialog;
    TmyLabel3d *link = dialog.myLabel3d4;
    QCOMPARE(link->caption(), MakerWebCaption);
    QCOMPARE(link->font().family(), u"Arial"_s);
    QCOMPARE(link->font().pixelSize(), 16);
    QVERIFY(link->font().bold());
    QCOMPARE(link->AStyle3D(), TmyLabel3d::Raised3d);
    QCOMPARE(link->AVShadeOffSet(), -10);
    QCOMPARE(link->AHShadeOffSet(), 5);
    QCOMPARE(link->AShadeLTSet(), false);
    QCOMPARE(link->AShadeRightBottom(), clGray);
    QCOMPARE(link->AShadeLeftTop(), clWhite);
    QVERIFY(link->transparent());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(link->hint(), u"Web Sitemize ulaşmak için Tıklayın"_s);
    QVERIFY(link->showHint());
    QCOMPARE(MakerWebCaption, QString(MakerWebAddress).remove(QRegularExpression(u"^https?://"_s)));

    const Label *info = dialog.Label1;
    QCOMPARE(info->caption(), MakerInfoText);
    QCOMPARE(MakerInfoText.count(u"\r\n"_s), 4);
    QVERIFY(!info->showAccelChar());
    QCOMPARE(info->alignment(), Label::taCenter);
    QVERIFY(!info->wordWrap());
    QVERIFY(!info->transparent());
    QCOMPARE(info->backgroundColor(), QColor(Qt::white));
    QCOMPARE(info->height(), 5 * info->fontMetrics().height());

    QCOMPARE(dialog.lbtarih->caption(), QString());
    QVERIFY(!dialog.lbtarih->autoSize());
    QCOMPARE(dialog.lbtarih->backgroundColor(), QColor(Qt::white));

    QCOMPARE(dialog.Panel1->caption(), u"ZELVAN TOMBALA  Vers. 1.0"_s);
    QVERIFY(dialog.Panel1->font().bold());
    QCOMPARE(dialog.Panel1->font().pixelSize(), 11);
    QCOMPARE(dialog.Panel1->color(), clBtnFace);
    QCOMPARE(dialog.Panel1->bevelOuter(), Panel::Bevel::Raised);

    QCOMPARE(dialog.Button1->text(), u"&Tamam"_s);
    QVERIFY(!dialog.Button1->isDefault());
    QVERIFY(!dialog.Button1->autoDefault());
    QCOMPARE(dialog.Button1->font().pixelSize(), 11);

    QCOMPARE(dialog.Image1->picture().size(), QSize(447, 249));
    QCOMPARE(dialog.Image2->picture().size(), QSize(107, 98));
    // Stretched over the whole box.
    const QImage logo = dialog.Image1->grab().toImage();
    QCOMPARE(logo.size(), QSize(181, 103));
    QCOMPARE(logo.pixelColor(0, 0), QColor(Qt::white));
}

void TestAboutDialog::closingKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape does nothing") << Qt::Key_Escape << Qt::KeyboardModifiers() << false;
    QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers() << true;
    QTest::newRow("T alone") << Qt::Key_T << Qt::KeyboardModifiers() << true;
    QTest::newRow("Alt+T") << Qt::Key_T << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    QTest::newRow("capital T") << Qt::Key_T << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("Alt+Shift+T") << Qt::Key_T
                                 << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier)
                                 << true;
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << true;
    QTest::newRow("Ctrl+T does nothing")
        << Qt::Key_T << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Alt+F4") << Qt::Key_F4 << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    QTest::newRow("another letter does nothing") << Qt::Key_X << Qt::KeyboardModifiers() << false;
}

void TestAboutDialog::closingKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closes);

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    bool closed = false;
    withDialog(form, [&](Tfmbilgi *dialog) {
        QCOMPARE(QApplication::focusWidget(), dialog->Button1);
        QTest::keyClick(dialog->windowHandle(), key, modifiers);
        if (key == Qt::Key_Space)
            QTest::keyRelease(dialog->windowHandle(), key);
        // A mnemonic presses its button with a short animation.
        if (closes)
            QTRY_VERIFY(!dialog->isVisible());
        QCoreApplication::processEvents();
        closed = !dialog->isVisible();
    });
    QCOMPARE(closed, closes);
}

void TestAboutDialog::link()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    UrlRecorder recorder;
    withDialog(form, [&](Tfmbilgi *dialog) {
        BoxAnswerer answerer(QMessageBox::Ok);
        QDesktopServices::setUrlHandler(u"http"_s, &recorder, "open");
        const QPoint on = dialog->myLabel3d4->rect().center();
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(dialog->myLabel3d4, Qt::LeftButton, {}, on);
            QVERIFY(dialog->isVisible());
        }
        QCOMPARE(recorder.opened, (QList<QUrl>(3, QUrl(MakerWebAddress))));
        // A double click is one click and one double click: one more call.
        QTest::mouseDClick(dialog->windowHandle(), Qt::LeftButton, {},
                           dialog->myLabel3d4->mapTo(dialog, on), QTest::mouseDoubleClickInterval);
        QVERIFY(dialog->isVisible());
        QCOMPARE(recorder.opened.size(), 4);
        QTest::mouseMove(dialog->windowHandle(), QPoint(5, 5));

        // With nothing to open the address, nothing is said and nothing changes.
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QTest::mouseClick(dialog->myLabel3d4, Qt::LeftButton, {}, on);
        QCoreApplication::processEvents();
        QVERIFY(answerer.boxes().isEmpty());
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), dialog);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
    });
    QDesktopServices::unsetUrlHandler(u"http"_s);
    QCOMPARE(recorder.opened.size(), 4);
}

void TestAboutDialog::hint()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    withDialog(form, [&](Tfmbilgi *dialog) {
        TmyLabel3d *link = dialog->myLabel3d4;
        QTest::mouseMove(dialog->windowHandle(), link->mapTo(dialog, link->rect().center()));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), u"Web Sitemize ulaşmak için Tıklayın"_s);
        // Leaving the link takes the hint away with it.
        QTest::mouseMove(dialog->windowHandle(), QPoint(5, 5));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QTRY_VERIFY(!QToolTip::isVisible());
    });
}

void TestAboutDialog::hintTiming()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    withDialog(form, [&](Tfmbilgi *dialog) {
        TmyLabel3d *link = dialog->myLabel3d4;
        QElapsedTimer resting;
        QTest::mouseMove(dialog->windowHandle(), link->mapTo(dialog, link->rect().center()));
        resting.start();
        // About 500 ms of rest: never sooner, and not much later even on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
        const qint64 shownAfter = resting.elapsed();
        QVERIFY2(shownAfter >= 450, qPrintable(QString::number(shownAfter)));
        QVERIFY2(shownAfter < 3000, qPrintable(QString::number(shownAfter)));
        // Then about 2500 ms on screen while the pointer stays.
        QElapsedTimer shown;
        shown.start();
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 10000);
        const qint64 visibleFor = shown.elapsed();
        QVERIFY2(visibleFor >= 2000, qPrintable(QString::number(visibleFor)));
        QVERIFY2(visibleFor < 6000, qPrintable(QString::number(visibleFor)));

        // Once per visit: pausing on the link again brings no hint.
        const QPoint inside = link->mapTo(dialog, link->rect().center());
        QTest::mouseMove(dialog->windowHandle(), inside + QPoint(3, 0));
        QTest::mouseMove(dialog->windowHandle(), inside + QPoint(4, 1));
        QVERIFY(!link->hintWaiting());
        QVERIFY(!QToolTip::isVisible());
        // Away and back, it waits for a rest again and shows.
        QTest::mouseMove(dialog->windowHandle(), QPoint(5, 5));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QTest::mouseMove(dialog->windowHandle(), inside);
        QVERIFY(link->hintWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
    });
}

void TestAboutDialog::centred()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QRect screen = form.screen()->availableGeometry();
    // The whole window, frame and all as far as the platform tells the frame,
    // with as much room on either side, give or take the odd pixel.
    const auto isCentred = [&screen](const QWidget *window) {
        const QRect frame = window->frameGeometry();
        const int across = (frame.left() - screen.left()) - (screen.right() - frame.right());
        const int down = (frame.top() - screen.top()) - (screen.bottom() - frame.bottom());
        if (qAbs(across) <= 1 && qAbs(down) <= 1)
            return true;
        qWarning() << window->objectName() << frame << "on" << screen;
        return false;
    };
    withDialog(form, [&](Tfmbilgi *dialog) { QVERIFY(isCentred(dialog)); });
    const bool ran = inModalDialog<Tfmcekishizi>(fmcekishizi, form.ZelvanTombalaHakknda1,
                                                 [&](Tfmcekishizi *dialog) {
                                                     QVERIFY(QTest::qWaitForWindowActive(dialog));
                                                     QTRY_VERIFY(isCentred(dialog));
                                                     dialog->close();
                                                 });
    QVERIFY(ran);
}

void TestAboutDialog::mainWindowBlocked()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.drawState().delaySteps = 0;
    form.progressbar1->setMaximum(0);
    withDialog(form, [&](Tfmbilgi *) {
        // Through the window system, as a user's click and key would come.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          form.Button1->mapTo(&form, form.Button1->rect().center()));
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(form.drawState().remainingCount, 90);
    });
    // Once it is closed, the same click draws.
    QTRY_COMPARE(fmbilgi, nullptr);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      form.Button1->mapTo(&form, form.Button1->rect().center()));
    QCOMPARE(form.drawState().remainingCount, 89);
}

void TestAboutDialog::ampersandInMakerText()
{
    // An "&" in the maker's details is a character, not a mnemonic.
    Tfmbilgi dialog;
    Label *info = dialog.Label1;
    const auto inkWidth = [info](const QString &caption) {
        info->setCaption(caption);
        const QImage shot = info->grab().toImage();
        const QColor background = shot.pixelColor(0, 0);
        int left = shot.width(), right = -1;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left + 1;
    };
    const int withAmpersand = inkWidth(u"Ali & Veli"_s);
    const int without = inkWidth(u"Ali  Veli"_s);
    const int ampersand = info->fontMetrics().horizontalAdvance(u'&');
    QVERIFY2(withAmpersand - without >= ampersand - 2,
             qPrintable(u"%1 %2 %3"_s.arg(withAmpersand).arg(without).arg(ampersand)));
}

void TestAboutDialog::freshEachTime()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.drawState().delaySteps = 0;
    form.progressbar1->setMaximum(0);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const DrawState before = form.drawState();
    const QString listed = form.Memo1->toPlainText();

    QPointer<Tfmbilgi> first;
    QRect firstLink;
    withDialog(form, [&](Tfmbilgi *dialog) {
        first = dialog;
        firstLink = dialog->myLabel3d4->geometry();
        dialog->myLabel3d4->setCaption(u"changed"_s);
    });
    QTRY_VERIFY(first.isNull());
    QCOMPARE(fmbilgi, nullptr);
    withDialog(form, [&](Tfmbilgi *dialog) {
        QCOMPARE(dialog->myLabel3d4->caption(), MakerWebCaption);
        QCOMPARE(dialog->myLabel3d4->geometry(), firstLink);
    });

    QCOMPARE(form.drawState().drawnTable, before.drawnTable);
    QCOMPARE(form.drawState().lastDrawn, before.lastDrawn);
    QCOMPARE(form.drawState().remainingCount, before.remainingCount);
    QCOMPARE(form.Memo1->toPlainText(), listed);
}

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
