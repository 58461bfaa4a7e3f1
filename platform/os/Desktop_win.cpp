#include "os/Desktop.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <qpa/qplatformfontdatabase.h>
#include <QString>

#include <windows.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr wchar_t msSansSerif[] = L"MS Sans Serif";

// A handle as Qt's GDI font database makes one: the face name, which it
// gives back to GDI, in an array that it deletes with delete[].
QChar *faceHandle()
{
    const QString name = QString::fromWCharArray(msSansSerif);
    auto *handle = new QChar[name.size() + 1];
    std::memcpy(static_cast<void *>(handle), name.constData(), sizeof(QChar) * name.size());
    handle[name.size()] = u'\0';
    return handle;
}

int CALLBACK registerByCharacterHeight(const LOGFONTW *, const TEXTMETRICW *metric, DWORD type,
                                       LPARAM)
{
    if (!(type & RASTER_FONTTYPE))
        return 1;
    QSupportedWritingSystems writingSystems;
    writingSystems.setSupported(QFontDatabase::Latin);
    const int characterHeight = int(metric->tmHeight - metric->tmInternalLeading);
    const QFont::Style style = metric->tmItalic ? QFont::StyleItalic : QFont::StyleNormal;
    // As Qt registers every raster face: also bold, which GDI makes from it.
    for (const QFont::Weight weight : {QFont::Weight(metric->tmWeight), QFont::Bold}) {
        QPlatformFontDatabase::registerFont(
            QString::fromWCharArray(msSansSerif), QString(), QString(), weight, style,
            QFont::Unstretched, false, false, characterHeight, false, writingSystems, faceHandle());
    }
    return 1;
}

} // namespace

// Windows has both fonts. MS Sans Serif is a bitmap font, and Qt's font
// database (Qt 6.4, GDI) files each of its sizes under the height of its
// whole cell, yet asks GDI for the size it picked as a character height:
// asked for 11 pixels, it finds the 8 pt face's cell of 13, asks GDI for
// characters 13 pixels high and gets the 10 pt face. Each face is filed
// under its character height too, which the layouts give, so that the
// request GDI gets names the face meant. tests/windows (tst_windows_e2e,
// dialogTextHasItsDesignSize) fails without it.
void substituteDesignFonts()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0) // Qt 6.8 reads the fonts through DirectWrite
    // Qt reads the family from GDI the first time it is asked for it; the
    // sizes added here come after that reading, which would otherwise
    // replace them.
    if (!QFontDatabase::hasFamily(QString::fromWCharArray(msSansSerif)))
        return;
    HDC screen = GetDC(nullptr);
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::memcpy(wanted.lfFaceName, msSansSerif, sizeof msSansSerif);
    EnumFontFamiliesExW(screen, &wanted, registerByCharacterHeight, 0, 0);
    ReleaseDC(nullptr, screen);
#endif
}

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
