#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QString>

namespace talvern {

bool loadDesignedFont() {
    // Debian's fonts-wine, not a copy of our own.
    return QFontDatabase::addApplicationFont(
               QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf")) >= 0;
}

} // namespace talvern
