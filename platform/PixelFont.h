#pragma once

#include <QFont>
#include <QString>

// A font by the height of its characters in pixels, as the layouts give it.
QFont pixelFont(const QString &family, int characterHeight, bool bold = false);
