#pragma once

#include <QFont>
#include <QString>

namespace platform {

// A font by the height of its characters in pixels, as the layouts give it.
QFont pixelFont(const QString &family, int characterHeight, bool bold = false);

} // namespace platform
