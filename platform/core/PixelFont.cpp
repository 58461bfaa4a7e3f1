/*
 * Builds a font sized in pixels, not points; characterHeight must exceed zero.
 */
#include "core/PixelFont.h"

namespace platform {

QFont pixelFont(const QString &family, int characterHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(characterHeight);
    font.setBold(bold);
    return font;
}

} // namespace platform
