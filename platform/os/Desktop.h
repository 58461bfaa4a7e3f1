#pragma once

#include <QString>

namespace platform {

// The forms were laid out for Arial and MS Sans Serif, which Windows has;
// elsewhere the fonts that stand in for them are named to Qt.
void substituteDesignFonts();

// Where Qt's own translations (the standard buttons') are read from.
QString qtTranslationsDirectory();

// The window systems that Qt is to try, in order, as its -platform option
// takes them, or null to leave the choice to Qt. Reads the environment: call
// before the application object exists.
const char *preferredWindowSystems();

} // namespace platform
