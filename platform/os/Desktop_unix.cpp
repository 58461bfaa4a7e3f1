#include "os/Desktop.h"

#include <QFont>
#include <QLibraryInfo>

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

} // namespace platform
