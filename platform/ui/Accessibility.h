#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QLabel;
class QStatusBar;
class QWidget;

// What a screen reader needs beyond what Qt tells it of the controls by
// itself (names, roles, the labels of controls that have a buddy):
// pictures that only decorate, a label that can be activated, and a message
// that must be heard without being searched for.
namespace talvern {

// Once, before the windows are made: the program's own accessible kinds.
void installAccessibility();

// A picture that only decorates: it has no name and is not read.
void markAsDecoration(QWidget* picture);

// A label that does something when double-clicked: the key given does the
// same in its window, and screen readers learn of both as the label's
// action ("press"), which they can also invoke.
void makeActivatable(QLabel* label, const QKeySequence& key, std::function<void()> activate);

// Makes a screen reader speak the text at once, as the status bar's news:
// on Linux a notification in the status bar (AT-SPI), on Windows a UI
// Automation notification. Nothing changes on the screen.
void announce(QStatusBar* statusBar, const QString& text);

} // namespace talvern
