// The panel as it is seen: its face, bevels and caption, compared with a
// painting made here with QPainter from the desktop's colours.
#include "widgets/Panel.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Binary glyphs, so that the two paintings agree pixel for pixel.
QFont crispFont()
{
    QFont font(u"Liberation Sans"_s);
    font.setPixelSize(16);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QColor desktop(QPalette::ColorRole role)
{
    return QGuiApplication::palette().color(role);
}

// One ring one pixel wide along the inside of rect: top and left in
// topLeft, bottom and right in bottomRight. Returns the two corners where
// the colours meet, which either colour may take.
QList<QPoint> drawRing(QPainter &painter, const QRect &rect, const QColor &topLeft,
                       const QColor &bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    return {rect.topRight(), rect.bottomLeft()};
}

struct Expected {
    QImage image;
    QList<QPoint> eitherColor;
};

// How a panel of size must look.
Expected reference(const QSize &size, const QColor &face, Panel::Bevel bevel, bool sunkenBorder,
                   const QString &caption, const QColor &text)
{
    Expected expected{QImage(size, QImage::Format_RGB32), {}};
    QPainter painter(&expected.image);
    QRect inside(QPoint(), size);
    painter.fillRect(inside, face);
    if (sunkenBorder) {
        // The desktop's sunken edge: a dark ring round a darker one, lit from
        // the bottom right.
        expected.eitherColor +=
            drawRing(painter, inside, desktop(QPalette::Dark), desktop(QPalette::Light));
        inside.adjust(1, 1, -1, -1);
        expected.eitherColor +=
            drawRing(painter, inside, desktop(QPalette::Shadow), desktop(QPalette::Midlight));
        inside.adjust(1, 1, -1, -1);
    }
    if (bevel == Panel::Bevel::Raised)
        expected.eitherColor +=
            drawRing(painter, inside, desktop(QPalette::Light), desktop(QPalette::Dark));
    if (bevel == Panel::Bevel::Lowered)
        expected.eitherColor +=
            drawRing(painter, inside, desktop(QPalette::Dark), desktop(QPalette::Light));
    painter.setFont(crispFont());
    painter.setPen(text);
    painter.drawText(QRect(QPoint(), size), Qt::AlignCenter, caption);
    return expected;
}

// The first pixel where actual is not as expected, as text; empty if none.
QString firstDifference(const QImage &actual, const Expected &expected)
{
    if (actual.size() != expected.image.size())
        return u"the size differs"_s;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QPoint p(x, y);
            if (expected.eitherColor.contains(p))
                continue;
            if (actual.pixel(p) != expected.image.pixel(p))
                return u"at %1,%2: %3, not %4"_s.arg(x).arg(y).arg(
                    actual.pixelColor(p).name(), expected.image.pixelColor(p).name());
        }
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Panel::Bevel)

class TestPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void picture_data();
    void picture();
};

void TestPanel::initTestCase()
{
    // Otherwise a bevel drawn the wrong way round would look the same.
    QVERIFY(desktop(QPalette::Light) != desktop(QPalette::Dark));
    QVERIFY(desktop(QPalette::Shadow) != desktop(QPalette::Midlight));
}

void TestPanel::picture_data()
{
    QTest::addColumn<Panel::Bevel>("bevel");
    QTest::addColumn<bool>("sunkenBorder");
    QTest::addColumn<TColor>("face");
    QTest::addColumn<TColor>("text");
    QTest::addColumn<QString>("caption");

    QTest::newRow("raised, caption centred: a board cell")
        << Panel::Bevel::Raised << false << clTeal << clNavy << u"47"_s;
    QTest::newRow("raised, in the desktop's colours: the counter")
        << Panel::Bevel::Raised << false << clBtnFace << clWindowText << u"90"_s;
    QTest::newRow("lowered") << Panel::Bevel::Lowered << false << clYellow << clBlack << u"8"_s;
    QTest::newRow("no bevel: the face to the edge")
        << Panel::Bevel::None << false << clAqua << clBlack << u"1"_s;
    QTest::newRow("sunken edge round a lowered bevel: the About dialog's face")
        << Panel::Bevel::Lowered << true << clWhite << clBlack << QString();
    QTest::newRow("sunken edge, raised bevel, caption")
        << Panel::Bevel::Raised << true << clSilver << clMaroon << u"Vers. 1.0"_s;
    QTest::newRow("sunken edge alone")
        << Panel::Bevel::None << true << clWhite << clBlack << QString();
}

// The face in the panel's colour, the bevels in the desktop's light and dark
// whatever the face, the caption centred both ways in the font colour.
void TestPanel::picture()
{
    QFETCH(Panel::Bevel, bevel);
    QFETCH(bool, sunkenBorder);
    QFETCH(TColor, face);
    QFETCH(TColor, text);
    QFETCH(QString, caption);

    Panel panel;
    panel.resize(90, 40);
    panel.setFont(crispFont());
    panel.setBevelOuter(bevel);
    panel.setSunkenBorder(sunkenBorder);
    panel.setColor(face);
    panel.setFontColor(text);
    panel.setCaption(caption);
    const QImage shot = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString wrong = firstDifference(shot, reference(panel.size(), toQColor(face), bevel,
                                                          sunkenBorder, caption, toQColor(text)));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
