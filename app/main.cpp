#include "app/Application.h"
#include "forms/WindowSet.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The program has no command-line options; Qt alone looks at its own.
    QApplication application(argc, argv);
    talvern::prepareApplication();
    return talvern::RunApplication();
}
