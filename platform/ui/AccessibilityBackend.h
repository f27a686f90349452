#pragma once

class QAccessibleInterface;
class QWidget;

// What each platform's announce() needs of the accessibility factory.
namespace talvern {

// The accessible kind of the platform's announcement, where it has a widget
// of its own for it; nullptr for any other widget.
QAccessibleInterface* announcementAccessible(QWidget* widget);

} // namespace talvern
