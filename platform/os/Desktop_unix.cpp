#include "os/Desktop.h"

#include <QFont>
#include <QLibraryInfo>
#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace platform {

// fontconfig maps Arial to a metric twin; MS Sans Serif needs telling.
void substituteDesignFonts()
{
    QFont::insertSubstitutions(u"MS Sans Serif"_s,
                               {u"Liberation Sans"_s, u"Arimo"_s, u"DejaVu Sans"_s});
}

// The system Qt's.
QString qtTranslationsDirectory()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// A Wayland desktop that runs an X server beside it (XWayland: GNOME, Plasma,
// sway) would get the program on Wayland whenever Qt's Wayland plugin is
// installed. There no window can place itself or refuse a move, and each
// repaint of the wait may stall on the compositor. Through the X display the
// windows open where they belong, as on every X11 desktop; Wayland stays the
// fallback should the X server not answer. A platform that the user chose
// stands. Qt 6.4.2 and 6.8.2 alike put Wayland first whenever WAYLAND_DISPLAY
// is set; e2e_xwayland fails without this.
const char *preferredWindowSystems()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    const bool waylandToo =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    return waylandToo ? "xcb;wayland" : nullptr;
}

} // namespace platform
