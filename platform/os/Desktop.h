#pragma once

#include <QString>

namespace platform {

// The forms were laid out for Arial and MS Sans Serif, which Windows has;
// elsewhere the fonts that stand in for them are named to Qt.
void substituteDesignFonts();

// Where Qt's own translations (the standard buttons') are read from.
QString qtTranslationsDirectory();

} // namespace platform
