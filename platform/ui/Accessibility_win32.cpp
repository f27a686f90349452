// On Windows a screen reader (Narrator, NVDA) speaks a UI Automation
// notification at once. Qt 6.4 has no event for an announcement, but raises
// such a notification for a value change that carries a text.
#include "platform/ui/Accessibility.h"
#include "platform/ui/AccessibilityBackend.h"

#include <QAccessible>
#include <QStatusBar>

namespace talvern {

QAccessibleInterface* announcementAccessible(QWidget*) {
    return nullptr;
}

void announce(QStatusBar* statusBar, const QString& text) {
    QAccessibleValueChangeEvent event(statusBar, text);
    QAccessible::updateAccessibility(&event);
}

} // namespace talvern
