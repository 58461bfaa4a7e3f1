// Draws the maker's pictures for the About dialog and writes them as
// baseline JFIF files with 8-bit samples and 3 colour components.
// Usage: makepictures LOGO.jpg EMBLEM.jpg

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

#include <jpeglib.h>

using namespace Qt::StringLiterals;

// Returns false when the file cannot be opened or closed properly. Errors inside libjpeg do not
// come back here: its standard handler prints a message and ends the process.
static bool writeJpeg(const QImage &picture, const QString &path)
{
    // Three packed bytes per pixel, as input_components and JCS_RGB declare below.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The handler has to be in place before jpeg_create_compress, which may already report an
    // error through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space to choose the file's colour space, so that is set first; it also resets
    // the quality, so jpeg_set_quality comes after. The TRUE there keeps the quantisation tables
    // within baseline limits.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // QImage pads rows to a multiple of 4 bytes, 1341 to 1344 for a width of 447, so each row
        // is looked up by its index. jpeg_write_scanlines advances next_scanline, which ends the
        // loop.
        JSAMPROW row = const_cast<uchar *>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes out what is still buffered and the end marker, so it must precede fclose.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// The wordmark: the maker's name over a swoosh, on white.
static QImage drawLogo()
{
    QImage image(447, 249, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath swoosh;
    swoosh.moveTo(30, 190);
    // One curve runs to the right tip and the next comes back 8 pixels lower at the left, so the
    // stroke tapers to a point.
    swoosh.cubicTo(140, 150, 300, 230, 420, 160);
    swoosh.cubicTo(300, 205, 150, 170, 30, 198);
    swoosh.closeSubpath();
    painter.fillPath(swoosh, QColor(0, 128, 128));

    QFont font(u"Liberation Sans"_s);
    font.setPixelSize(104);
    font.setBold(true);
    font.setItalic(true);
    QPainterPath name;
    // As a path the letters can take both a gradient and an outline. The 150 is their baseline,
    // where the gradient also ends.
    name.addText(18, 150, font, u"ZELVAN"_s);
    QLinearGradient fill(0, 60, 0, 150);
    fill.setColorAt(0.0, QColor(220, 30, 40));
    fill.setColorAt(1.0, QColor(120, 0, 20));
    painter.setPen(QPen(QColor(70, 0, 10), 3));
    painter.setBrush(fill);
    painter.drawPath(name);

    QFont small(u"Liberation Sans"_s);
    small.setPixelSize(26);
    small.setBold(true);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 9);
    painter.setFont(small);
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(QRect(0, 205, 447, 36), Qt::AlignCenter, u"YAZILIM"_s);
    return image;
}

// The emblem: a drawn Tombala ball on white.
static QImage drawEmblem()
{
    QImage image(107, 98, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Centred up and left of the ball's own centre (53, 49), so the light seems to come from
    // there. The far edge lies about 65 from the gradient's centre, beyond the radius of 52, and
    // keeps the darkest colour.
    QRadialGradient ball(QPointF(40, 34), 52, QPointF(36, 28));
    ball.setColorAt(0.0, QColor(255, 120, 110));
    ball.setColorAt(0.5, QColor(210, 20, 30));
    ball.setColorAt(1.0, QColor(110, 0, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ball);
    painter.drawEllipse(QRectF(8, 4, 90, 90));

    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(30, 26, 46, 46));
    QFont font(u"Liberation Sans"_s);
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(QRectF(30, 26, 46, 46), Qt::AlignCenter, u"90"_s);

    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QRectF(24, 12, 22, 12));
    return image;
}

int main(int argc, char *argv[])
{
    // Must exist before the drawing functions run, because they use fonts.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makepictures LOGO.jpg EMBLEM.jpg\n");
        return 2;
    }
    // If the logo fails, the emblem is not attempted.
    if (!writeJpeg(drawLogo(), args.at(1)) || !writeJpeg(drawEmblem(), args.at(2))) {
        std::fprintf(stderr, "makepictures: cannot write the pictures\n");
        return 1;
    }
    return 0;
}
