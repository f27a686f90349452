#include "forms/WindowSet.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "forms/Unit5.h"
#include "platform/Exceptions.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Pictures.h"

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

void CreateWindowSet() {
    CreateForm(Form1);
    CreateForm(Form2);
    CreateForm(Form3);
    CreateForm(Form4);
    CreateForm(Form5);
}

namespace {
template <class T> void destroy(T*& global) {
    delete global;
    global = nullptr;
}
} // namespace

void DestroyWindowSet() {
    destroy(Form5);
    destroy(Form4);
    destroy(Form3);
    destroy(Form2);
    destroy(Form1);
}

int RunApplication(const std::function<void()>& createWindows) {
    prepareApplication();
    int exitCode = 0;
    try {
        createWindows();
        // Qt polishes every new widget on its first turn of the message loop,
        // shown or not, and that turn comes before the main window is up. The
        // hidden windows are polished when first shown or drawn instead, which
        // Qt does for any window it shows; their labels and pictures come then.
        QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
        Form1->show();
        // The main window becomes the active window, window manager or not.
        Form1->activateWindow();
        QApplication::exec();
    } catch (const Exception& e) {
        showException(QString::fromStdString(e.Message()));
        exitCode = 1; // a start that failed is no normal end
    }
    DestroyWindowSet();
    return exitCode;
}

} // namespace talvern
