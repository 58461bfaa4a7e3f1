#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a JPEG picture with libjpeg. A picture that is corrupt, truncated,
// too large or in a colour space that cannot become RGB gives a null image
// and, when error is given, a sentence saying why. Never ends the process.
QImage decodeJpeg(const QByteArray &data, QString *error = nullptr);

// The largest width or height accepted, in pixels.
inline constexpr int maxJpegSide = 8192;
