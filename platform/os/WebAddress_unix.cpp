#include "os/WebAddress_p.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

// The desktop's own messages about it, if any, belong to no window of ours.
bool openWithDesktop(const QUrl &url, const QWidget *)
{
    return QDesktopServices::openUrl(url);
}

} // namespace platform
