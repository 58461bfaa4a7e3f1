/*
 * Hands only valid http and https addresses on to the desktop.
 */
#include "os/WebAddress.h"

#include "os/WebAddress_p.h"

#include <QUrl>

namespace platform {

bool openWebAddress(const QString &address, const QWidget *owner)
{
    const QUrl url(address, QUrl::StrictMode);
    // QUrl lowercases the scheme, so HTTP: passes too.
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return false;
    return openWithDesktop(url, owner);
}

} // namespace platform
