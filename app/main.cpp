#include "app/Application.h"
#include "forms/WindowSet.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The program reads none of its arguments, and Qt reads none either: its
    // own options (-reverse, -qwindowgeometry, -platform, ...) would change
    // the windows. Qt gets the program's name alone; what a desktop sets in
    // the environment (QT_SCALE_FACTOR and the like) still counts.
    static char fallbackName[] = "talvern-download";
    static int qtArgc = 1;
    static char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    QApplication application(qtArgc, qtArgv);
    talvern::prepareApplication();
    return talvern::RunApplication();
}
