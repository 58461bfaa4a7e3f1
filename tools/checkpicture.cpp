// Checks at build time that a picture for the About dialog is what the dialog
// shows: a baseline JFIF JPEG of 8-bit samples in three components, of the
// given size, that the program's own decoder reads. A wrong picture would
// otherwise build fine and show as a blank box.
// Usage: checkpicture SETTING FILE WIDTH HEIGHT

#include "core/Jpeg.h"

#include <QFile>

#include <cstdio>

using namespace platform;

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: checkpicture SETTING FILE WIDTH HEIGHT\n");
        return 2;
    }
    const char *setting = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    const int width = QByteArray(argv[3]).toInt();
    const int height = QByteArray(argv[4]).toInt();
    const auto fail = [&](const QString &why) {
        std::fprintf(stderr,
                     "%s: %s: %s; it must be a baseline JFIF JPEG of %dx%d pixels, "
                     "8 bits per sample, 3 colour components\n",
                     setting, argv[2], qPrintable(why), width, height);
        return 1;
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QString error;
    JpegFormat format;
    const QImage picture = decodeJpeg(file.readAll(), &error, &format);
    if (picture.isNull())
        return fail(error);
    if (!format.baseline)
        return fail(QStringLiteral("it is progressive or arithmetic-coded"));
    if (!format.jfif)
        return fail(QStringLiteral("it has no JFIF header"));
    if (format.precision != 8 || format.components != 3)
        return fail(QStringLiteral("it has %1-bit samples in %2 components")
                        .arg(format.precision)
                        .arg(format.components));
    if (format.width != width || format.height != height)
        return fail(QStringLiteral("it is %1x%2").arg(format.width).arg(format.height));
    return 0;
}
