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

FaceMetrics designedMetrics(qreal points) {
    // Qt knows the face's 13-pixel strike only, and shows it at every size:
    // its own metrics are what a window shows at 100 %.
    const QFontMetricsF metrics(QFont(kDesignedFamily, qRound(points)));
    return {metrics.capHeight(), metrics.horizontalAdvance(kLetters),
            metrics.horizontalAdvance(QLatin1Char(' '))};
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
