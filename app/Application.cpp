#include "app/Application.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/Style.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QTranslator>

// The pictures are compiled into the static library, which needs them registered.
static void registerPictures() {
    Q_INIT_RESOURCE(talvern);
}

namespace talvern {

void prepareApplication() {
    registerPictures();
    installAccessibility();
    useWindowsLook();
    setApplicationTitle(QStringLiteral("Talvern Software Download"));
    // Qt's own texts in German too, and its dates and numbers (the file-open
    // dialog's), whatever the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    static QTranslator german;
    if (german.load(QStringLiteral(":/translations/qtbase_de.qm")))
        QCoreApplication::installTranslator(&german);
    QApplication::setWindowIcon(QIcon(picture(QStringLiteral(":/chip.bmp"))));
    // The windows are laid out for MS Sans Serif at 8 points, the program's
    // face everywhere, message boxes and the file-open dialog included. Where
    // it is missing, a face of about its width stands in. Only then: a face
    // with substitutes makes Qt look up every one of them, and their fallback
    // faces, the first time a text is measured, which under Wine takes a
    // tenth of a second.
    const bool designedFace = loadDesignedFont();
    QApplication::setFont(fontAtScale(QFont(kDesignedFamily, 8), displayScale()));
    if (!designedFace)
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    // The list of installed families, not hasFamily(): that first runs the
    // name through fontconfig's substitution rules, half a millisecond.
    if (!QFontDatabase::families().contains(QStringLiteral("Arial"), Qt::CaseInsensitive))
        QFont::insertSubstitutions(QStringLiteral("Arial"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
}

} // namespace talvern
