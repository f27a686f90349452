#include "platform/ui/Accessibility.h"

#include "platform/ui/AccessibilityBackend.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QShortcut>

namespace talvern {

namespace {

const char* const kDecoration = "talvern_decoration";
const char* const kActivation = "talvern_activation";

// Decoration: a picture, nameless and not shown to assistive technology,
// as an image with an empty alternative text is on the web.
class DecorationAccessible : public QAccessibleWidget {
public:
    explicit DecorationAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

// The label's work, by label.
QHash<QObject*, std::function<void()>>& activations() {
    static QHash<QObject*, std::function<void()>> byLabel;
    return byLabel;
}

// A label that can be activated: its text, its action and its key.
class ActivatableLabelAccessible : public QAccessibleWidget {
public:
    explicit ActivatableLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        const auto found = activations().constFind(object());
        if (action != pressAction() || found == activations().constEnd())
            return;
        // Afterwards: the screen reader that asked must not wait for the
        // answer while the file-open dialog is open.
        QMetaObject::invokeMethod(object(), *found, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action != pressAction())
            return {};
        return {label()
                    ->property(kActivation)
                    .value<QKeySequence>()
                    .toString(QKeySequence::NativeText)};
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto related = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy())
            related.append(
                {QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled});
        return related;
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

QAccessibleInterface* programsOwnKinds(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->property(kDecoration).toBool())
        return new DecorationAccessible(widget);
    if (auto* label = qobject_cast<QLabel*>(widget);
        label && label->property(kActivation).isValid())
        return new ActivatableLabelAccessible(label);
    return announcementAccessible(widget);
}

// A widget that became one of the program's own kinds after Qt made its
// accessible interface (a form's texts make it as they are set): Qt's
// interface goes, and the next one asked for is the program's.
void takeOwnKind(QWidget* widget) {
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<DecorationAccessible*>(made) &&
        !dynamic_cast<ActivatableLabelAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void installAccessibility() {
    QAccessible::installFactory(programsOwnKinds);
}

void markAsDecoration(QWidget* picture) {
    picture->setProperty(kDecoration, true);
    takeOwnKind(picture);
}

void makeActivatable(QLabel* label, const QKeySequence& key, std::function<void()> activate) {
    label->setProperty(kActivation, key);
    takeOwnKind(label);
    activations().insert(label, activate);
    QObject::connect(label, &QObject::destroyed, [](QObject* gone) { activations().remove(gone); });
    auto* shortcut = new QShortcut(key, label->window());
    QObject::connect(shortcut, &QShortcut::activated, label, [activate]() { activate(); });
}

} // namespace talvern
