#include "platform/ui/Fonts.h"

namespace talvern {

bool loadDesignedFont() {
    return true; // one of Windows' own faces
}

FaceMetrics designedMetrics(qreal points) {
    // Windows' face at 8 points (its 13-pixel strike), and its larger sizes
    // in proportion. Measured at 100 %: at other scales Windows hands out
    // another face under its name.
    const qreal at8 = points / 8;
    return {9 * at8, 401 * at8, 3 * at8};
}

bool standInIsSpaced() {
    // GDI sets each letter of a spaced face on whole pixels of its own:
    // letters run into each other and spaces vanish at 150 % and 200 %.
    return false;
}

QString standInFamily() {
    return QStringLiteral("Tahoma"); // Windows' own dialog face since 2000, scalable
}

} // namespace talvern
