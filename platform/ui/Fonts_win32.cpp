#include "platform/ui/Fonts.h"

namespace talvern {

bool loadDesignedFont() {
    return true; // one of Windows' own faces
}

bool designedFaceHasStrike(qreal points) {
    // The strikes that Windows' face and Wine's share at 96 dpi (Windows
    // has larger ones too, which no window uses).
    const int size = qRound(points);
    return size == 8 || size == 10 || size == 12;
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
