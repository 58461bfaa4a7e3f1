#include "ubilgi.h"
#include "ucekishizi.h"
#include "utombala.h"

#include "addons/SolidProgress.h"
#include "Board.h"
#include "BoxAnswerer.h"
#include "MakerInfo.h"
#include "ModalDialog.h"
#include "Mylabel.h"
#include "widgets/Image.h"
#include "widgets/Label.h"
#include "widgets/Memo.h"
#include "widgets/Panel.h"
#include "widgets/PushButton.h"

#include <QAction>
#include <QDesktopServices>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Whether the hint shows, and then goes, within windows of time: judged by
// timers of the test's own, started as the wait begins and as the hint shows,
// which the event loop serves in the order they fall due, the hint's own
// timers among them. A busy machine delays them all alike: the verdict is
// the same on any machine.
class HintTimes : public QObject
{
public:
    struct Window {
        int earliest;
        int latest;
    };

    // From now on: the hint is to show after a rest within rest, and go
    // after a time on screen within shown.
    HintTimes(Window rest, Window shown) : m_shown(shown)
    {
        start(rest);
        qApp->installEventFilter(this);
    }

    bool shown() const { return m_showVerdict.has_value(); }
    bool gone() const { return m_goneVerdict.has_value(); }
    // Empty when the hint came (or went) in its window.
    QString showVerdict() const { return m_showVerdict.value_or(u"not shown"_s); }
    QString goneVerdict() const { return m_goneVerdict.value_or(u"not gone"_s); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->inherits("QTipLabel"))
            return false;
        if (event->type() == QEvent::Show && !m_showVerdict) {
            m_showVerdict = verdict();
            start(m_shown);
        } else if (event->type() == QEvent::Hide && m_showVerdict && !m_goneVerdict) {
            m_goneVerdict = verdict();
        }
        return false;
    }

private:
    void start(Window window)
    {
        for (auto [timer, after] :
             {std::pair{&m_earliest, window.earliest}, std::pair{&m_latest, window.latest}}) {
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            timer->start(after);
        }
    }
    QString verdict() const
    {
        if (m_earliest.isActive())
            return u"too early"_s;
        return m_latest.isActive() ? QString() : u"too late"_s;
    }

    Window m_shown;
    QTimer m_earliest;
    QTimer m_latest;
    std::optional<QString> m_showVerdict;
    std::optional<QString> m_goneVerdict;
};

// Opens the dialog from the menu and runs steps inside its modal loop, after
// it has become the active window.
void withDialog(TForm1 &form, const std::function<void(Tfmbilgi *)> &steps)
{
    QVERIFY(inActiveModalDialog<Tfmbilgi>(fmbilgi, form.ZelvanTombalaHakknda2, steps));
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

// The dialog as it is seen, painted whole; unshown, so that no focus frame
// or hover state depends on the window system.
QImage shot(Tfmbilgi &dialog)
{
    return dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the layout puts a component: its figures count from the inside of
// Panel2's sunken edge, two pixels in from the dialog's.
QRect placed(int left, int top, const QSize &size)
{
    return QRect(QPoint(left + 2, top + 2), size);
}

QFont layoutFont(const QString &family, int characterHeight, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(characterHeight);
    font.setBold(bold);
    return font;
}

// The size of text set in font, as plain text, unbroken.
QSize textSize(const QFont &font, const QString &text)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft, text).size();
}

QColor desktop(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active)
{
    return QGuiApplication::palette().color(group, role);
}

// The first pixel of the part of actual at area that is not as expected
// (the same size as area), as text; empty if none. Pixels in either may
// take any colour.
QString difference(const QImage &actual, const QRect &area, const QImage &expected,
                   const QList<QPoint> &either = {})
{
    if (expected.size() != area.size())
        return u"the reference is %1x%2, the area %3x%4"_s.arg(expected.width())
            .arg(expected.height())
            .arg(area.width())
            .arg(area.height());
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QPoint at = area.topLeft() + QPoint(x, y);
            if (either.contains(QPoint(x, y)))
                continue;
            if (actual.pixel(at) != expected.pixel(x, y))
                return u"at %1,%2: %3, not %4"_s.arg(at.x()).arg(at.y()).arg(
                    actual.pixelColor(at).name(), expected.pixelColor(x, y).name());
        }
    }
    return QString();
}

QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}
} // namespace

class TestAboutDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every function starts with a fresh main window, shown and active.
    void init()
    {
        m_board = std::make_unique<Board>();
        QVERIFY(m_board->show());
    }
    void cleanup() { m_board.reset(); }

    void window();
    void sunkenEdge();
    void layout_data();
    void layout();
    void linkLooksRaised();
    void makerTextCentered();
    void versionPanelAndDate();
    void picturesStretched_data();
    void picturesStretched();
    void okButton();
    void closingKeys_data();
    void closingKeys();
    void link();
    void hint();
    void hintTiming();
    void centered();
    void mainWindowBlocked();
    void ampersandInMakerText();
    void freshEachTime();

private:
    std::unique_ptr<Board> m_board;
};

void TestAboutDialog::window()
{
    Tfmbilgi dialog;
    // The title is the window's text only: no caption bar shows it.
    QCOMPARE(dialog.windowTitle(), u"Bilgi"_s);
    QCOMPARE(dialog.size(), QSize(395, 317));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    QCOMPARE(dialog.Panel2->geometry(), QRect(0, 0, 395, 317));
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

// Panel2's sunken edge, two pixels wide, and inside it a lowered bevel of one
// pixel, round a white face; along each side, away from the corners.
void TestAboutDialog::sunkenEdge()
{
    Tfmbilgi dialog;
    const QImage image = shot(dialog);
    const QRect whole = image.rect();
    struct Ring {
        QColor topLeft;
        QColor bottomRight;
    };
    const Ring rings[] = {
        {desktop(QPalette::Dark), desktop(QPalette::Light)},
        {desktop(QPalette::Shadow), desktop(QPalette::Midlight)},
        {desktop(QPalette::Dark), desktop(QPalette::Light)},
        {Qt::white, Qt::white},
    };
    for (int ring = 0; ring < 4; ++ring) {
        const QRect r = whole.adjusted(ring, ring, -ring, -ring);
        const auto check = [&](const QPoint &at, const QColor &want, const char *side) {
            if (image.pixel(at) == want.rgb())
                return true;
            qWarning("ring %d, %s side, at %d,%d: %s, not %s", ring, side, at.x(), at.y(),
                     qPrintable(image.pixelColor(at).name()), qPrintable(want.name()));
            return false;
        };
        for (int x = r.left() + 1; x < r.right(); ++x) {
            QVERIFY(check(QPoint(x, r.top()), rings[ring].topLeft, "top"));
            QVERIFY(check(QPoint(x, r.bottom()), rings[ring].bottomRight, "bottom"));
        }
        for (int y = r.top() + 1; y < r.bottom(); ++y) {
            QVERIFY(check(QPoint(r.left(), y), rings[ring].topLeft, "left"));
            QVERIFY(check(QPoint(r.right(), y), rings[ring].bottomRight, "right"));
        }
    }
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

// The link: the web caption in Arial of 16 pixels, bold, raised: a grey copy
// one pixel down and right, a white one up and left, the caption in black on
// top, all on the white that shows through the label.
void TestAboutDialog::linkLooksRaised()
{
    Tfmbilgi dialog;
    const QFont font = layoutFont(u"Arial"_s, 16, true);
    const QRect link = placed(139, 127, textSize(font, MakerWebCaption));
    QCOMPARE(dialog.myLabel3d4->geometry().translated(dialog.Panel2->pos()), link);

    // A margin round it: nothing of the copies goes beyond the label.
    const QRect area = link.adjusted(-3, -3, 3, 3);
    QImage expected = filled(area.size(), Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(font);
        const QRect text = link.translated(-area.topLeft());
        painter.setClipRect(text);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
        painter.setPen(QColor(128, 128, 128));
        painter.drawText(text.translated(1, 1), flags, MakerWebCaption);
        painter.setPen(Qt::white);
        painter.drawText(text.translated(-1, -1), flags, MakerWebCaption);
        painter.setPen(desktop(QPalette::WindowText));
        painter.drawText(text, flags, MakerWebCaption);
    }
    const QString wrong = difference(shot(dialog), area, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // A pointing hand over it says it can be clicked.
    QCOMPARE(dialog.myLabel3d4->cursor().shape(), Qt::PointingHandCursor);
}

// The maker's five lines, each centred within the width of the longest, in
// the dialog's font on the panel's white, "&" shown as itself.
void TestAboutDialog::makerTextCentered()
{
    Tfmbilgi dialog;
    const QFont font = layoutFont(u"MS Sans Serif"_s, 11);
    QString lines = MakerInfoText;
    lines.replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(MakerInfoText.count(u"\r\n"_s), 4);
    // Its left and top edges where the layout puts them, its size the text's,
    // give or take a pixel for where the text's width is rounded.
    const QRect area = dialog.Label1->geometry().translated(dialog.Panel2->pos());
    QCOMPARE(area.topLeft(), placed(29, 155, QSize()).topLeft());
    const QSize size = textSize(font, lines);
    QVERIFY2(qAbs(area.width() - size.width()) <= 1 && area.height() == size.height(),
             qPrintable(u"%1x%2 for a text of %3x%4"_s.arg(area.width())
                            .arg(area.height())
                            .arg(size.width())
                            .arg(size.height())));
    QImage expected = filled(area.size(), Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(desktop(QPalette::WindowText));
        painter.drawText(expected.rect(), Qt::AlignHCenter | Qt::AlignTop, lines);
    }
    const QString wrong = difference(shot(dialog), area, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The version panel: its caption in bold, centred both ways on the desktop's
// face, a raised bevel round it; lbtarih below it shows nothing but white.
void TestAboutDialog::versionPanelAndDate()
{
    Tfmbilgi dialog;
    const QImage image = shot(dialog);

    const QRect panel = placed(78, 240, QSize(236, 31));
    QImage expected = filled(panel.size(), desktop(QPalette::Window));
    {
        QPainter painter(&expected);
        const QRect r = expected.rect();
        painter.setPen(desktop(QPalette::Light));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(desktop(QPalette::Dark));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setFont(layoutFont(u"MS Sans Serif"_s, 11, true));
        painter.setPen(desktop(QPalette::WindowText));
        painter.drawText(r, Qt::AlignCenter, u"ZELVAN TOMBALA  Vers. 1.0"_s);
    }
    // Where the light and dark edges meet, either may take the corner.
    const QList<QPoint> corners{QPoint(panel.width() - 1, 0), QPoint(0, panel.height() - 1)};
    QString wrong = difference(image, panel, expected, corners);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    const QRect date = placed(113, 280, QSize(164, 13));
    wrong = difference(image, date, filled(date.size(), Qt::white));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestAboutDialog::picturesStretched_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("the logo, reduced")
        << u"Image1"_s << placed(160, 12, QSize(181, 103)) << QSize(447, 249);
    QTest::newRow("the emblem, reduced across, enlarged down")
        << u"Image2"_s << placed(50, 22, QSize(100, 100)) << QSize(107, 98);
}

// Each picture covers its whole box, stretched without keeping its aspect
// ratio: the screen agrees with the picture scaled to the box, give or take
// what smoothing does differently.
void TestAboutDialog::picturesStretched()
{
    QFETCH(QString, name);
    QFETCH(QRect, box);
    QFETCH(QSize, pictureSize);

    Tfmbilgi dialog;
    const auto *image = dialog.findChild<Image *>(name);
    QVERIFY(image);
    QCOMPARE(image->picture().size(), pictureSize);
    const QImage expected = image->picture()
                                .scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    const QImage seen = shot(dialog).copy(box);
    qint64 total = 0;
    int worst = 0;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            const QColor a = seen.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            const int d = std::max(
                {qAbs(a.red() - b.red()), qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())});
            total += d;
            worst = std::max(worst, d);
        }
    }
    const double mean = double(total) / (box.width() * box.height());
    QVERIFY2(mean < 4 && worst < 96, qPrintable(u"mean %1, worst %2"_s.arg(mean).arg(worst)));
}

// The OK button looks like the desktop's own button with "Tamam", its T
// underlined, in black: no default button's frame.
void TestAboutDialog::okButton()
{
    Tfmbilgi dialog;
    QPushButton plain(u"&Tamam"_s);
    plain.setFont(layoutFont(u"MS Sans Serif"_s, 11));
    QPalette pal = plain.palette();
    pal.setColor(QPalette::ButtonText, Qt::black);
    plain.setPalette(pal);
    plain.resize(46, 26);
    const QRect button = placed(342, 285, QSize(46, 26));
    // On the panel's white, which shows at its rounded corners.
    QImage expected = filled(button.size(), Qt::white);
    plain.render(&expected, QPoint(), QRegion(), QWidget::RenderFlags());
    const QString wrong = difference(shot(dialog), button, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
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

    TForm1 &form = m_board->form;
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
    TForm1 &form = m_board->form;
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
    TForm1 &form = m_board->form;
    withDialog(form, [&](Tfmbilgi *dialog) {
        TmyLabel3d *link = dialog->myLabel3d4;
        // From off the link: a move to where the pointer already is, as an
        // earlier function may have left it, reaches no widget.
        QTest::mouseMove(dialog->windowHandle(), QPoint(5, 5));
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
    TForm1 &form = m_board->form;
    withDialog(form, [&](Tfmbilgi *dialog) {
        TmyLabel3d *link = dialog->myLabel3d4;
        QTest::mouseMove(dialog->windowHandle(), QPoint(5, 5));
        // About 500 ms of rest, then about 2500 ms on screen while the pointer stays.
        const HintTimes times({450, 1000}, {2000, 3500});
        QTest::mouseMove(dialog->windowHandle(), link->mapTo(dialog, link->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(times.shown(), 60000);
        QCOMPARE(times.showVerdict(), QString());
        QVERIFY(QToolTip::isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(times.gone(), 60000);
        QCOMPARE(times.goneVerdict(), QString());
        QVERIFY(!QToolTip::isVisible());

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

void TestAboutDialog::centered()
{
    TForm1 &form = m_board->form;
    const QRect screen = form.screen()->availableGeometry();
    // The whole window, frame and all as far as the platform tells the frame,
    // with as much room on either side, give or take the odd pixel.
    const auto isCentered = [&screen](const QWidget *window) {
        const QRect frame = window->frameGeometry();
        const int across = (frame.left() - screen.left()) - (screen.right() - frame.right());
        const int down = (frame.top() - screen.top()) - (screen.bottom() - frame.bottom());
        if (qAbs(across) <= 1 && qAbs(down) <= 1)
            return true;
        qWarning() << window->objectName() << frame << "on" << screen;
        return false;
    };
    withDialog(form, [&](Tfmbilgi *dialog) { QVERIFY(isCentered(dialog)); });
    QVERIFY(inActiveModalDialog<Tfmcekishizi>(
        fmcekishizi, form.ZelvanTombalaHakknda1,
        [&](Tfmcekishizi *dialog) { QTRY_VERIFY(isCentered(dialog)); }));
}

void TestAboutDialog::mainWindowBlocked()
{
    TForm1 &form = m_board->form;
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
    TForm1 &form = m_board->form;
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
