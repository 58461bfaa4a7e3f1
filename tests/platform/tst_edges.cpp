#include "addons/SolidProgress.h"
#include "widgets/Memo.h"
#include "widgets/Panel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// One frame line of a control, outermost first: its top and left sides in
// one colour, its bottom and right sides in the other.
struct Line {
    QPalette::ColorRole topLeft;
    QPalette::ColorRole bottomRight;
};

enum class Kind { RaisedPanel, LoweredPanel, BorderedPanel, Memo };

// The frames of the layouts: a panel's raised or lowered bevel, the sunken
// edge of two lines around the About dialog's face and the earlier-numbers
// list (dark grey and black at the top and left, white and light grey at the
// bottom and right), with the bevel inside it.
QList<Line> framesOf(Kind kind)
{
    const Line raised{QPalette::Light, QPalette::Dark};
    const Line lowered{QPalette::Dark, QPalette::Light};
    const QList<Line> sunkenEdge{{QPalette::Dark, QPalette::Light},
                                 {QPalette::Shadow, QPalette::Midlight}};
    switch (kind) {
    case Kind::RaisedPanel:
        return {raised};
    case Kind::LoweredPanel:
        return {lowered};
    case Kind::BorderedPanel:
        return sunkenEdge + QList<Line>{lowered};
    case Kind::Memo:
        return sunkenEdge;
    }
    return {};
}

std::unique_ptr<QWidget> makeControl(Kind kind, QWidget *parent)
{
    if (kind == Kind::Memo) {
        auto memo = std::make_unique<Memo>(parent);
        memo->setColor(clAqua);
        return memo;
    }
    auto panel = std::make_unique<Panel>(parent);
    panel->setColor(clTeal);
    if (kind == Kind::LoweredPanel || kind == Kind::BorderedPanel)
        panel->setBevelOuter(Panel::Bevel::Lowered);
    panel->setSunkenBorder(kind == Kind::BorderedPanel);
    return panel;
}

// The device pixels that a rectangle of layout pixels covers at the scale:
// its edges rounded to the nearest device pixel, as Qt places a widget.
QRect deviceRect(const QRect &layout, qreal scale)
{
    return QRect(QPoint(qRound(layout.left() * scale), qRound(layout.top() * scale)),
                 QPoint(qRound((layout.right() + 1) * scale) - 1,
                        qRound((layout.bottom() + 1) * scale) - 1));
}

// The window painted as the screen shows it at the scale: each layout pixel
// scale device pixels.
QImage paintAt(QWidget &window, qreal scale)
{
    QImage image((QSizeF(window.size()) * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    window.render(&image);
    image.setDevicePixelRatio(1);
    return image;
}

// How the frame must look on the screen: each line the same whole number of
// device pixels on every side, on the outermost device pixels, the bottom and
// right sides over the corners.
void paintReference(QImage &image, const QRect &device, const QList<Line> &lines, int width)
{
    const QPalette desktop = QGuiApplication::palette();
    QPainter painter(&image);
    QRect r = device;
    for (const Line &line : lines) {
        const QColor light = desktop.color(line.topLeft);
        const QColor dark = desktop.color(line.bottomRight);
        painter.fillRect(QRect(r.left(), r.top(), r.width(), width), light);
        painter.fillRect(QRect(r.left(), r.top(), width, r.height()), light);
        painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), dark);
        painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), dark);
        r.adjust(width, width, -width, -width);
    }
}

// The pixels of the frame's lines, and for a panel the ring of face inside
// them: a line one device pixel too thick shows there.
QRegion frameBand(const QRect &device, int lineCount, int width, bool withRing)
{
    const int band = lineCount * width + (withRing ? 1 : 0);
    return QRegion(device).subtracted(QRegion(device.adjusted(band, band, -band, -band)));
}

QString firstDifference(const QImage &actual, const QImage &expected, const QRegion &where)
{
    for (const QRect &r : where) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (actual.pixel(x, y) != expected.pixel(x, y)) {
                    return u"device pixel %1,%2 is %3, should be %4"_s.arg(x).arg(y).arg(
                        QColor(actual.pixel(x, y)).name(), QColor(expected.pixel(x, y)).name());
                }
            }
        }
    }
    return QString();
}

} // namespace

// Every frame line of the platform's controls stays whole at each scale the
// program supports, wherever the control lies: at 1.25, say, a line drawn in
// layout pixels falls between device pixels and loses its bottom or right side.
class TestEdges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesStayWhole_data();
    void framesStayWhole();
    void progressBarMarginStaysWhole_data();
    void progressBarMarginStaysWhole();
};

void TestEdges::framesStayWhole_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("lineWidth");

    const struct {
        Kind kind;
        const char *name;
        QSize size;
    } controls[] = {
        {Kind::RaisedPanel, "cell", QSize(80, 50)},
        {Kind::LoweredPanel, "lowered panel", QSize(64, 41)},
        {Kind::BorderedPanel, "About's face", QSize(395, 317)},
        {Kind::Memo, "earlier numbers", QSize(105, 67)},
    };
    // Each line as thick as the whole device pixels of one layout pixel, and
    // never thinner than one.
    const struct {
        qreal scale;
        int lineWidth;
    } scales[] = {{1.0, 1}, {1.25, 1}, {1.5, 1}, {2.0, 2}};
    // Every place a layout pixel can fall on at these scales.
    for (const auto &at : scales) {
        for (const auto &control : controls) {
            for (int offset = 0; offset < 4; ++offset) {
                const QRect geometry(QPoint(10 + offset, 108 + offset), control.size);
                QTest::addRow("%s at %g, %d px off", control.name, at.scale, offset)
                    << int(control.kind) << at.scale << geometry << at.lineWidth;
            }
        }
    }
}

void TestEdges::framesStayWhole()
{
    QFETCH(int, kind);
    QFETCH(qreal, scale);
    QFETCH(QRect, geometry);
    QFETCH(int, lineWidth);
    QWidget window;
    window.resize(geometry.right() + 20, geometry.bottom() + 20);
    const std::unique_ptr<QWidget> control = makeControl(Kind(kind), &window);
    control->setGeometry(geometry);

    const QImage painted = paintAt(window, scale);
    QImage expected = painted;
    const QRect device = deviceRect(geometry, scale);
    const QList<Line> lines = framesOf(Kind(kind));
    paintReference(expected, device, lines, lineWidth);
    const bool isPanel = Kind(kind) != Kind::Memo;
    if (isPanel) {
        // The face inside the lines.
        const int inset = int(lines.size()) * lineWidth;
        QPainter(&expected).fillRect(device.adjusted(inset, inset, -inset, -inset),
                                     toQColor(clTeal));
    }
    const QString difference = firstDifference(
        painted, expected, frameBand(device, int(lines.size()), lineWidth, isPanel));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestEdges::progressBarMarginStaysWhole_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QPoint>("at");
    for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        for (int offset = 0; offset < 4; ++offset)
            QTest::addRow("at %g, %d px off", scale, offset) << scale << QPoint(10, 86 + offset);
    }
}

// The silver margin around the maroon fill is there on every side.
void TestEdges::progressBarMarginStaysWhole()
{
    QFETCH(qreal, scale);
    QFETCH(QPoint, at);
    QWidget window;
    window.resize(900, 120);
    auto *bar = new SolidProgress(&window);
    bar->setGeometry(QRect(at, QSize(863, 15)));
    bar->setColors(clMaroon, clSilver);
    bar->setMaximum(2);
    bar->setPosition(2);

    const QImage painted = paintAt(window, scale);
    const QRect device = deviceRect(bar->geometry(), scale);
    const QRgb silver = qRgb(192, 192, 192);
    const QRgb maroon = qRgb(128, 0, 0);
    const QPoint middle = device.center();
    QCOMPARE(painted.pixel(middle), maroon);
    for (const QPoint edge :
         {QPoint(middle.x(), device.top()), QPoint(middle.x(), device.bottom()),
          QPoint(device.left(), middle.y()), QPoint(device.right(), middle.y())})
        QCOMPARE(painted.pixel(edge), silver);
}

QTEST_MAIN(TestEdges)
#include "tst_edges.moc"
