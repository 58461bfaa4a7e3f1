#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// How a JPEG picture is coded, as its header says.
struct JpegFormat {
    int width = 0;
    int height = 0;
    int components = 0;
    int precision = 0; // bits per sample
    bool jfif = false;
    // Sequential and Huffman-coded: neither progressive nor arithmetic.
    bool baseline = false;
};

// Decodes a JPEG picture with libjpeg. A picture that is corrupt, truncated,
// too large or in a colour space that cannot become RGB gives a null image
// and, when error is given, a sentence saying why. Never ends the process.
// When format is given, it tells how the picture was coded.
QImage decodeJpeg(const QByteArray &data, QString *error = nullptr, JpegFormat *format = nullptr);

// The largest width or height accepted, in pixels.
inline constexpr int maxJpegSide = 8192;

} // namespace platform
