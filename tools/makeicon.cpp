// Draws the program's icon, a glossy red heart, as a PNG with alpha, or as a
// Windows icon file holding it at several sizes.
// Usage: makeicon SIZE OUTPUT.png
//        makeicon ico OUTPUT.ico

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <iterator>

using namespace Qt::StringLiterals;

// The heart in a 32-unit box; everything scales from it.
static QPainterPath heartPath()
{
    QPainterPath path;
    // Starts at the bottom tip, climbs the left lobe to the notch at (16, 7.5) and returns down
    // the right one. The right half mirrors the left about x = 16, so an x on one side pairs with
    // 32 - x on the other, as 1.5 does with 30.5.
    path.moveTo(16.0, 29.5);
    path.cubicTo(11.0, 25.5, 1.5, 18.5, 1.5, 10.5);
    path.cubicTo(1.5, 5.5, 5.0, 2.5, 9.0, 2.5);
    path.cubicTo(12.0, 2.5, 14.5, 4.5, 16.0, 7.5);
    path.cubicTo(17.5, 4.5, 20.0, 2.5, 23.0, 2.5);
    path.cubicTo(27.0, 2.5, 30.5, 5.5, 30.5, 10.5);
    path.cubicTo(30.5, 18.5, 21.0, 25.5, 16.0, 29.5);
    path.closeSubpath();
    return path;
}

static QImage drawHeart(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on, coordinates and pen widths are in units of the 32-unit box: at size 256 the
    // factor is 8, so the one-unit outline becomes 8 pixels wide.
    painter.scale(size / 32.0, size / 32.0);

    const QPainterPath heart = heartPath();

    QRadialGradient body(QPointF(12.0, 10.0), 20.0, QPointF(11.0, 9.0));
    body.setColorAt(0.0, QColor(255, 90, 90));
    body.setColorAt(0.45, QColor(222, 16, 24));
    body.setColorAt(1.0, QColor(120, 0, 8));
    painter.fillPath(heart, body);

    QPen outline(QColor(90, 0, 6), 1.0);
    // Stroked before the clip is set, because half of the outline's width lies outside the heart
    // and would be cut away.
    painter.strokePath(heart, outline);

    // The gloss: a soft white sheen over the upper left lobe, kept inside the heart.
    painter.setClipPath(heart);
    // The fade runs past the ellipse filled with it, which ends at y = 11: there the alpha is
    // still about 44 of the 210 it starts from.
    QLinearGradient sheen(QPointF(8.0, 3.5), QPointF(8.0, 13.0));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 210));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sheen);
    painter.drawEllipse(QRectF(4.0, 4.0, 9.5, 7.0));
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QRectF(22.5, 5.5, 3.0, 2.0));
    painter.end();
    // Painting used premultiplied alpha; the caller gets straight alpha, which is how PNG stores
    // it.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Appends the lowest bytes of value, least significant first: 102 in 4 bytes becomes 66 00 00 00
// in hexadecimal. Higher bits that do not fit are dropped.
static void putLittleEndian(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// An icon directory whose images are PNG streams, as Windows reads them.
static bool writeIco(const QString &path)
{
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    constexpr int count = int(std::size(sizes));
    // All images are encoded before anything else, since the directory states each one's length
    // and offset ahead of the data.
    QList<QByteArray> images;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!drawHeart(size).save(&buffer, "PNG"))
            return false;
        images.append(png);
    }
    QByteArray out;
    putLittleEndian(out, 0, 2);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, count, 2);
    // The header takes 6 bytes and each entry 16, so with six sizes the first image starts at byte
    // 102.
    quint32 offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        // Width and height have one byte each, and the format writes 256 as 0.
        const int side = sizes[i] >= 256 ? 0 : sizes[i];
        putLittleEndian(out, quint32(side), 1);
        putLittleEndian(out, quint32(side), 1);
        putLittleEndian(out, 0, 1);
        putLittleEndian(out, 0, 1);
        putLittleEndian(out, 1, 2);
        putLittleEndian(out, 32, 2);
        putLittleEndian(out, quint32(images[i].size()), 4);
        putLittleEndian(out, offset, 4);
        offset += quint32(images[i].size());
    }
    // Must keep the order of the entries, whose offsets were summed in that order.
    for (const QByteArray &png : images)
        out.append(png);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == u"ico") {
        if (!writeIco(args.at(2))) {
            std::fprintf(stderr, "makeicon: cannot write %s\n", qPrintable(args.at(2)));
            return 1;
        }
        return 0;
    }
    bool ok = false;
    // A wrong number of arguments leaves ok false, so it ends in the usage message just as a SIZE
    // that is no number does.
    const int size = args.size() == 3 ? args.at(1).toInt(&ok) : 0;
    if (!ok || size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: makeicon SIZE OUTPUT.png (16 <= SIZE <= 1024)\n");
        return 2;
    }
    if (!drawHeart(size).save(args.at(2), "PNG")) {
        std::fprintf(stderr, "makeicon: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
