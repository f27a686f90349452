#include "platform/ui/Fonts.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

namespace talvern {

namespace {

// A font's letters and a space (within a text, where a space is laid out
// as in every text), in the logical pixels that windows lay texts out in.
struct Widths {
    qreal letters = 0;
    qreal space = 0;
};

Widths widthsOf(const QFont& font) {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(kLetters),
            metrics.horizontalAdvance(QStringLiteral("A A")) -
                metrics.horizontalAdvance(QStringLiteral("AA"))};
}

// The stand-in for the designed face at this size: its capitals as high,
// its letters and its spaces as wide. Two means for the widths: the stretch
// widens letters and spaces alike, the letter spacing is added to each. Where
// the platform draws spaced letters unevenly, the stretch alone makes neither
// its letters nor its spaces wider than the designed ones.
QFont measureStandIn(const QFont& designed, const QString& family) {
    const FaceMetrics target =
        designedMetrics(designed.pointSizeF() > 0 ? designed.pointSizeF() : 8);
    // Only what the design says: a font inherited from a window may already
    // carry a stand-in's stretch and spacing.
    QFont font(family);
    // Laid out at the face's own fractional widths: whole-pixel widths,
    // magnified, would set the letters unevenly.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setWeight(designed.weight());
    font.setItalic(designed.italic());
    font.setUnderline(designed.underline());
    font.setPointSizeF(80); // large, where hinting rounds nothing away
    const qreal capHeight = QFontMetricsF(font).capHeight();
    if (capHeight <= 0)
        return designed;
    font.setPointSizeF(80 * target.capHeight / capHeight);
    // Aimed 3 % short, since its letters vary around the designed ones: then
    // every text still fits. Spaced, with n letters: letters(stretch) +
    // n * spacing = target letters, and space(stretch) + spacing = target
    // space. Not spaced: the stretch at which neither its letters nor its
    // spaces are wider than the designed ones.
    const bool spaced = standInIsSpaced();
    const qreal aim = 0.97;
    const qreal n = kLetters.size();
    qreal stretch = 100;
    Widths widths = widthsOf(font);
    // Sets the stretch at which tooWide (> 1: too wide by so much) is 1.
    const auto fit = [&](const auto& tooWide) {
        for (int round = 0; round < 4; ++round) { // the stretch is not quite linear
            const qreal factor = tooWide(widths);
            if (factor <= 0)
                return false;
            stretch = qBound(50.0, stretch / factor, 200.0);
            font.setStretch(qRound(stretch));
            widths = widthsOf(font);
        }
        return true;
    };
    if (!spaced) {
        const bool fitted = fit([&](const Widths& w) {
            return std::max(w.letters / (aim * target.letters), w.space / (aim * target.space));
        });
        return fitted ? font : designed;
    }
    if (!fit([&](const Widths& w) {
            return (w.letters - n * w.space) / (aim * (target.letters - n * target.space));
        }))
        return designed;
    // Where the designed face's spaces are narrow for its letters (its
    // 10-point strike), that would draw the letters into each other: no
    // letter comes closer to the next than by a tenth of the face's height.
    // The spaces are then a little wider than designed, and the letters a
    // little narrower, so that a text with a space after every four letters
    // is as wide as aimed.
    const qreal closest = -0.1 * QFontMetricsF(font).height();
    qreal spacing = aim * target.space - widths.space;
    if (spacing < closest) {
        spacing = closest;
        const qreal blanks = n / 4;
        if (!fit([&](const Widths& w) {
                return (w.letters + n * spacing + blanks * (w.space + spacing)) /
                       (aim * (target.letters + blanks * target.space));
            }))
            return designed;
    }
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

} // namespace

FaceMetrics designedMetrics(qreal points) {
    // The face's strikes at 96 dpi, as Windows and Wine have them: 8, 10 and
    // 12 points (13, 16 and 20 pixels high). Other sizes in proportion.
    struct Strike {
        int points;
        FaceMetrics metrics;
    };
    static const Strike strikes[] = {{8, {9, 401, 3}}, {10, {10, 496, 3}}, {12, {12, 600, 4}}};
    for (const Strike& strike : strikes)
        if (qRound(points) == strike.points)
            return strike.metrics;
    const qreal at8 = points / 8;
    return {9 * at8, 401 * at8, 3 * at8};
}

qreal displayScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QFont fontAtScale(const QFont& designed, qreal scale) {
    if (designed.family() != kDesignedFamily ||
        (qFuzzyCompare(scale, 1.0) && designedFaceHasStrike(designed.pointSizeF())))
        return designed;
    static const QString family = standInFamily();
    static QHash<QString, QFont> made; // by what the design says
    const QString key = QStringLiteral("%1,%2,%3,%4")
                            .arg(designed.pointSizeF())
                            .arg(designed.weight())
                            .arg(designed.italic())
                            .arg(designed.underline());
    auto found = made.find(key);
    if (found == made.end())
        found = made.insert(key, measureStandIn(designed, family));
    return *found;
}

} // namespace talvern
