#include "os/Desktop.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace platform {

// Windows has both fonts.
void substituteDesignFonts()
{}

// The program ships them in a folder beside itself.
QString qtTranslationsDirectory()
{
    return QCoreApplication::applicationDirPath() + u"/translations"_s;
}

// Windows has one.
const char *preferredWindowSystems()
{
    return nullptr;
}

} // namespace platform
