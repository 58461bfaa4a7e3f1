// Any bytes given to the JPEG decoder give a picture or a clear error: never a
// crash, an abort or a hang.
#include "core/Jpeg.h"

#include <cstdint>
#include <cstdlib>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const QImage image = decodeJpeg(bytes, &error);
    if (image.isNull()) {
        if (!error.startsWith(QStringLiteral("JPEG: ")) || error.size() <= 6)
            std::abort();
    } else {
        if (!error.isEmpty() || image.width() > maxJpegSide || image.height() > maxJpegSide ||
            image.format() != QImage::Format_RGB32)
            std::abort();
    }
    return 0;
}
