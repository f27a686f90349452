#include "platform/ui/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>

namespace talvern {

bool loadDesignedFont() {
    // Debian's fonts-wine, not a copy of our own.
    return QFontDatabase::addApplicationFont(
               QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf")) >= 0;
}

bool designedFaceHasStrike(qreal points) {
    // Qt knows the face's 13-pixel strike only, its 8-point size, and shows
    // that strike at every size.
    return qRound(points) == 8;
}

bool standInIsSpaced() {
    return true; // FreeType places spaced letters at their fractional places
}

QString standInFamily() {
    // Wine's Tahoma, from the same package; a face of about its widths else.
    static const bool tahoma =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")) >= 0;
    return tahoma ? QStringLiteral("Tahoma") : QStringLiteral("Liberation Sans");
}

} // namespace talvern
