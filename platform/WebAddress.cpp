#include "WebAddress.h"

#include <QDesktopServices>
#include <QUrl>

bool openWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return false;
    return QDesktopServices::openUrl(url);
}
