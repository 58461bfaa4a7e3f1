// The image control as it is seen: the picture stretched over the whole box.
#include "widgets/Image.h"

#include <QTest>

using namespace platform;

namespace {

const QColor backdrop(255, 0, 255);
const QColor quadrants[2][2] = {{QColor(255, 0, 0), QColor(0, 255, 0)},
                                {QColor(0, 0, 255), QColor(255, 255, 0)}};

// A picture of size in four quadrants: red, green above blue, yellow.
QImage quartered(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixelColor(x, y, quadrants[2 * y / size.height()][2 * x / size.width()]);
    }
    return picture;
}

QImage paint(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(backdrop);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

class TestImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stretched_data();
    void stretched();
    void noPicturePaintsNothing();
};

void TestImage::stretched_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::newRow("enlarged, wider than high") << QSize(2, 2) << QSize(100, 40);
    QTest::newRow("reduced, as the logo is") << QSize(447, 249) << QSize(181, 103);
    QTest::newRow("reduced across, enlarged down") << QSize(400, 10) << QSize(100, 100);
}

// Each quadrant of the picture fills the same quadrant of the box: the
// picture covers the whole box, its aspect ratio not kept.
void TestImage::stretched()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);

    Image image;
    image.resize(box);
    image.setPicture(quartered(picture));
    const QImage shot = paint(image);
    // In each quadrant of the box, a point near its outer corner: away from
    // where smoothing blends one quadrant into the next.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QColor want = quadrants[row][column];
            const int x = box.width() / 8;
            const int y = box.height() / 8;
            const QPoint at(column ? box.width() - 1 - x : x, row ? box.height() - 1 - y : y);
            QVERIFY2(shot.pixelColor(at) == want,
                     qPrintable(QStringLiteral("at %1,%2: %3, not %4")
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(shot.pixelColor(at).name(), want.name())));
        }
    }
}

void TestImage::noPicturePaintsNothing()
{
    Image image;
    image.resize(30, 20);
    QImage empty(image.size(), QImage::Format_RGB32);
    empty.fill(backdrop);
    QCOMPARE(paint(image), empty);
}

QTEST_MAIN(TestImage)
#include "tst_image.moc"
