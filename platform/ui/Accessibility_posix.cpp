// On Linux a screen reader (Orca) speaks a notification as soon as it is
// shown, and knows one that lies in a status bar as the status bar's news:
// so GTK programs say what their status bar says. Qt 6.4 has no event for
// an announcement; a notification of Qt's own accessible roles, a widget of
// no size in the status bar, shown anew with each text, is what AT-SPI
// carries.
#include "platform/ui/Accessibility.h"
#include "platform/ui/AccessibilityBackend.h"

#include <QAccessibleWidget>
#include <QStatusBar>

namespace talvern {

namespace {

const char* const kAnnouncement = "talvern_announcement";

} // namespace

QAccessibleInterface* announcementAccessible(QWidget* widget) {
    if (widget->objectName() != QLatin1String(kAnnouncement))
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Notification);
}

void announce(QStatusBar* statusBar, const QString& text) {
    auto* announcement =
        statusBar->findChild<QWidget*>(QLatin1String(kAnnouncement), Qt::FindDirectChildrenOnly);
    if (!announcement) {
        announcement = new QWidget(statusBar);
        announcement->setObjectName(QLatin1String(kAnnouncement));
        announcement->setGeometry(0, 0, 0, 0);
    }
    announcement->hide();
    announcement->setAccessibleName(text);
    announcement->show();
}

} // namespace talvern
