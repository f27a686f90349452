#pragma once

#include <QFont>
#include <QString>

// The windows are designed for "MS Sans Serif" at 8 points, and their
// controls are just wide enough for their texts in that face. Windows has it;
// elsewhere it comes from Wine's fonts (Debian's fonts-wine), a face with the
// same metrics, which the program makes known to Qt here.
//
// That face is a bitmap face, drawn as designed only at 100 % and only at the
// sizes it has a strike for. At any other display scale, and at a size it
// has no strike for, a scalable face stands in for it, at the designed height
// and widths, so that the windows grow in proportion with crisp text.
namespace talvern {

inline const QString kDesignedFamily = QStringLiteral("MS Sans Serif");

// Makes the designed face available to the program; false where it is missing.
bool loadDesignedFont();

// Whether the designed face, as this platform draws it, has a strike of this
// size: a bitmap of its own, drawn as designed at 100 %.
bool designedFaceHasStrike(qreal points);

// What the designed face shows at 100 % at this size, in pixels: the height of
// its capitals, the width of kLetters, the width of a space.
struct FaceMetrics {
    qreal capHeight = 0;
    qreal letters = 0;
    qreal space = 0;
};
inline const QString kLetters =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789()-.:!");
FaceMetrics designedMetrics(qreal points);

// The scalable face that stands in for the designed one at other scales
// (made available first where it must be).
QString standInFamily();

// Whether the stand-in may be letter-spaced to take the designed face's
// spaces: where the platform draws a spaced face evenly.
bool standInIsSpaced();

// The scale the windows are shown at: the primary screen's device pixel
// ratio, which follows QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and an X
// desktop's Xft.dpi on Linux, and the monitor's scale on Windows.
qreal displayScale();

// A font of the windows as it is drawn at this scale. For any face but the
// designed one, and at 100 % at a size the designed face has a strike for,
// the font itself. Otherwise the stand-in: as high
// in its capitals as the designed face at the font's size, narrowed or
// widened until its letters are as wide, and its spaces made as wide: a text
// is as wide as at 100 %, and the window grows with the scale around it. (Qt draws the
// designed face at 100 % only: on Linux it knows just its 13-pixel strike,
// which it then draws unscaled at scaled places, and Windows hands out another
// face of other widths.)
QFont fontAtScale(const QFont& designed, qreal scale);

} // namespace talvern
