#pragma once

#include "platform/ui/Boxes.h"
#include "platform/ui/Fonts.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace talvern {

// Labels size themselves to their texts: in a face wider than the designed
// one (where that is missing) a text grows to the right instead of being cut.
// A label never gets narrower than designed; one that wraps keeps its size.
inline void sizeLabelsToTheirTexts(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->wordWrap())
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) +
                           2 * (label->margin() + label->frameWidth());
        if (needed > label->width())
            label->resize(needed, label->height());
    }
}

// The window's texts in the face that stands in for the designed one where
// that is not drawn as designed (see Fonts.h): at a display scale other than
// 100 %, and at a size it has no strike for. Before its labels are sized.
inline void fontsAtDisplayScale(QWidget* window) {
    const qreal scale = displayScale();
    const auto drawnAsDesigned = [scale](QWidget* widget) {
        const QFont font = fontAtScale(widget->font(), scale);
        if (font != widget->font())
            widget->setFont(font);
    };
    drawnAsDesigned(window);
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->testAttribute(Qt::WA_SetFont))
            drawnAsDesigned(child);
}

// Every window stands where it was designed, with a fixed single border. Only
// a button designed as the default button is pressed by Enter from anywhere.
// The labels are sized later, when the window is first polished (shown or
// drawn): measuring texts loads fonts, which a window not yet shown does not
// need.
inline void placeAsDesigned(QWidget* window, int left, int top) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        button->setAutoDefault(button->isDefault());
    window->move(left, top);
    window->setFixedSize(window->size());
}

// Enter in a window without a default button: it presses the push button that
// has the focus, as Space does, and does nothing anywhere else. True when the
// key was Enter.
inline bool enterPressesTheFocusedButton(QWidget* window, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (auto* button = qobject_cast<QPushButton*>(window->focusWidget()))
        if (button->isEnabled())
            button->click();
    event->accept();
    return true;
}

// Binds a button's click to a handler of its form, inside the handler guard.
template <class Form>
void onClick(QAbstractButton* button, Form* form, void (Form::*handler)(QObject*)) {
    QObject::connect(button, &QAbstractButton::clicked, form,
                     [=]() { guarded([&]() { (form->*handler)(button); }); });
}

// A secondary window: created hidden, shown modally, hidden again when closed.
// None of them has a cancel button, so Escape closes none of them.
class TDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // Work that only a shown window needs, done once before it is first shown
    // or drawn; start-up stays free of it.
    virtual void prepareFirstShow() {}

    bool event(QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            prepareFirstShow();
            fontsAtDisplayScale(this);
            sizeLabelsToTheirTexts(this);
        }
        return QDialog::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->accept();
            return;
        }
        const bool hasDefaultButton = [this]() {
            for (QPushButton* button : findChildren<QPushButton*>())
                if (button->isDefault())
                    return true;
            return false;
        }();
        if (!hasDefaultButton && enterPressesTheFocusedButton(this, event))
            return;
        QDialog::keyPressEvent(event);
    }
};

} // namespace talvern
